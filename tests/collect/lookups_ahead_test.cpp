// Lookups named ahead follow the settings: a box ticked or unticked while a page is listed
// drops what was named ahead and not started, so the requests equal those of one connection.
#include "app/collector_table.h"
#include "app/window_run.h"
#include "collect/entry_pipeline.h"
#include "collect/page_lookups.h"
#include "form/memory_form.h"
#include "support/loopback_server.h"
#include "support/recording_desktop.h"
#include "support/test_pump.h"
#include "web/fetch_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace velmora {
namespace {

// A status image the probe reads as online, and one it reads as offline (by their sizes).
constexpr std::size_t OnlineImageBytes = 4270;
constexpr std::size_t OfflineImageBytes = 1142;
constexpr int ParallelConnections = 6;
// How often the test pump hears a window event while a read waits, as a user moving the mouse.
constexpr std::chrono::milliseconds EventEvery {20};

// The sellers of a page: one entry per name; names that begin with "off" are offline. Each
// entry's lookup after the probe is its credit page on the same server, while credit shows.
class NameEntry final : public PipelineEntry {
public:
    NameEntry(Text name, std::string credit_address)
        : m_name(std::move(name))
        , m_credit_address(std::move(credit_address))
    {
    }

    Text const& Nickname() const override { return m_name; }

    std::optional<LookupPlan> LookupAfterProbe(Run const& run) const override
    {
        if (!run.settings.ShowCredit())
            return std::nullopt;
        return CreditPlan(run);
    }

    std::optional<std::vector<Text>> RowCells(Run& run, Text status) const override
    {
        std::vector<Text> cells {m_name, std::move(status)};
        if (run.settings.ShowCredit())
            cells.push_back(RunLookup<Text>(run, CreditPlan(run)));
        return cells;
    }

private:
    LookupPlan CreditPlan(Run const& run) const
    {
        return AddressLookup(
            "credit", m_credit_address, m_credit_address, [](PageRead const& read) { return read.body; });
    }

    Text m_name;
    std::string m_credit_address;
};

struct Controls {
    bool credit {false};
    bool online_only {false};
    bool skip_duplicates {false};
};

// Serves status images and credit pages; every request waits at the gate, which the test
// opens once the run has changed its controls.
void ServeHeldPages(testing::LoopbackServer& server)
{
    auto const hold_then_answer
        = [&server](httplib::Request const& request, httplib::Response& response, std::size_t bytes) {
              server.Remember(request);
              server.HoldUntilReleased();
              response.set_content(std::string(bytes, 'x'), "image/gif");
          };
    server.Routes().Get("/online.aw", [hold_then_answer](auto const& request, auto& response) {
        bool const offline = request.get_param_value("uid").starts_with("off");
        hold_then_answer(request, response, offline ? OfflineImageBytes : OnlineImageBytes);
    });
    server.Routes().Get(R"(/credit/(\w+))",
        [hold_then_answer](auto const& request, auto& response) { hold_then_answer(request, response, 1); });
    server.Start();
}

// The requests of a run over one page of these names, sorted. The first round of events,
// while the first entry's probe is held, sets the controls `during_page`; the second opens
// the gate.
std::vector<std::string> Requests(
    std::string_view names, int connections, Controls const& at_start, std::optional<Controls> during_page)
{
    testing::LoopbackServer server;
    ServeHeldPages(server);
    MemoryForm form;
    testing::RecordingDesktop desktop;
    testing::TestPump pump;
    pump.SetEventEvery(EventEvery);
    Endpoints endpoints = Endpoints::Marketplace();
    endpoints.StatusHost = server.Host();
    Session session(form, pump, desktop, endpoints);
    session.network.connections_per_host = connections;
    auto const set = [&form](Controls const& controls) {
        form.SetChecked(Control::选择框显示信誉, controls.credit);
        form.SetChecked(Control::选择框仅在线, controls.online_only);
        form.SetChecked(Control::选择框去重复, controls.skip_duplicates);
    };
    set(at_start);
    if (during_page)
        pump.OnCall(1, [&] { set(*during_page); });
    pump.OnCall(2, [&server] { server.Release(); });

    WindowRun run(session, CollectorOf(CollectorId::ItemSearch));
    EntryWalk const walk = [&server](Run&, std::string_view text, EntryTake const& take) {
        std::istringstream words {std::string(text)};
        for (std::string name; words >> name;)
            take(NameEntry(name, server.Url("/credit/" + name)));
        return PageScan::LastPage;
    };
    ListPageEntries(run.Get(), names, walk, DuplicateTest::WhileChosen);

    std::vector<std::string> targets;
    for (auto const& request : server.Requests())
        targets.push_back(request.target);
    std::sort(targets.begin(), targets.end());
    return targets;
}

TEST(LookupsAhead, AControlChangedDuringAPageGivesTheRequestsOfOneConnection)
{
    struct Case {
        std::string_view name;
        std::string_view names; // the page's entries
        Controls at_start;
        Controls during_page; // set while the first entry's probe is read
    };
    Case const cases[] = {
        {"credit unticked, online only (credit pages wait for the status)", "a b c d e f g h",
            {.credit = true, .online_only = true}, {.credit = false, .online_only = true}},
        {"online only ticked with credit shown", "a b c offa offb offc offd offe", {.credit = true},
            {.credit = true, .online_only = true}},
        {"skip duplicates ticked", "a b c d e f a b g a b", {}, {.skip_duplicates = true}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const unchanged = Requests(c.names, ParallelConnections, c.at_start, std::nullopt);
        auto const one = Requests(c.names, 1, c.at_start, c.during_page);
        auto const parallel = Requests(c.names, ParallelConnections, c.at_start, c.during_page);
        // The change must spare requests, or the case shows nothing.
        EXPECT_LT(one.size(), unchanged.size());
        EXPECT_EQ(parallel, one);
    }
}

}
}
