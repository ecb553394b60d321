// Lookups run ahead, results in order: every seller mode lists the same rows, logs the same
// lines and makes the same requests with one connection per host and with the default.
#include "seller_run_harness.h"

#include "collect/busy_server_line.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace velmora {
namespace {

class ParallelLookups : public testing::SellerRunTest {
protected:
    struct Outcome {
        std::vector<std::vector<Text>> rows;
        std::vector<Text> log;
        std::vector<std::string> requests; // host and target of every request, sorted
    };

    Outcome Run(int connections, std::function<void()> const& set_controls,
        std::function<void(testing::ScriptedPump&, Session&)> const& script,
        std::function<void(market::Scenario&)> const& fault = {})
    {
        // Every run meets the same faults: setting the scenario counts them again.
        market.Configure([&](market::Scenario& s) {
            s = base;
            if (fault)
                fault(s);
        });
        market.ClearRequests();
        set_controls();
        testing::ScriptedPump run_pump;
        Session run(form, run_pump, desktop, market.Endpoints());
        run.connections_per_host = connections;
        if (script)
            script(run_pump, run);
        OnClick(run, Control::按钮搜索卖家);
        EXPECT_TRUE(run_pump.AllDone());

        Outcome outcome {Rows(), LogLines(), {}};
        for (auto const& request : market.AllRequests())
            outcome.requests.push_back(std::to_string(static_cast<int>(request.host)) + " " + request.target);
        std::sort(outcome.requests.begin(), outcome.requests.end());
        return outcome;
    }

    // The target of the n-th request (from 1) that host had in a run of one connection
    // without faults: a request whose place in the run is known.
    std::string NthTarget(std::function<void()> const& set_controls, market::MarketHost host, std::size_t n)
    {
        Run(1, set_controls, {});
        auto const requests = market.Requests(host);
        EXPECT_GE(requests.size(), n);
        return requests.size() >= n ? requests[n - 1].target : std::string();
    }

    market::Scenario base;

    void SetSellerControls(bool item_search, std::string_view keyword, bool credit, bool date,
        bool online_only, bool filter_mall)
    {
        if (item_search)
            ChooseItemSearch();
        else
            ChooseShopSearch();
        form.SetText(Control::编辑框关键字, Utf8ToGbk(keyword));
        form.SetText(Control::编辑框结束页, "3");
        form.SetChecked(Control::选择框显示信誉, credit);
        form.SetChecked(Control::选择框创店时间, date);
        form.SetChecked(Control::选择框仅在线, online_only);
        form.SetChecked(Control::选择框过滤商城用户, filter_mall);
        form.SetChecked(Control::选择框去重复, true);
        // Item search: levels 1 to 10 pass the credit filter; shop search: every level.
        for (int level = 1; level <= 20; ++level)
            form.SetChecked(LevelBox(level), item_search && level <= 10);
    }
};

TEST_F(ParallelLookups, EveryModeGivesTheRowsLinesAndRequestsOfTheSequentialRun)
{
    market.Configure([](market::Scenario& s) {
        s.shop_search_pages = 3;
        s.shop_search_page_size = 6;
    });
    base = market.CurrentScenario();
    auto const stop_during_page_two = [this](testing::ScriptedPump& pump, Session& run) {
        pump.When([this] { return ShowsPageLine(2); }, [&run] { OnClick(run, Control::按钮搜索卖家); });
    };
    // Controls are read when the pipeline uses them: a box ticked after the fifth row counts
    // from the next entry that reaches it, with its lookup made then.
    auto const credit_from_row_five = [this](testing::ScriptedPump& pump, Session&) {
        pump.When([this] { return form.RowCount(SellerList) >= 5; },
            [this] { form.SetChecked(Control::选择框显示信誉, true); });
    };
    auto const items_with_credit = [&] { SetSellerControls(true, "连衣裙", true, false, false, false); };
    auto const one_page_of_items_with_credit = [&] {
        items_with_credit();
        form.SetText(Control::编辑框结束页, "1");
    };
    // A busy reply to one chosen lookup: the third status probe, the fourth credit page.
    std::string const third_probe = NthTarget(items_with_credit, market::MarketHost::Status, 3);
    std::string const fourth_credit_page = NthTarget(items_with_credit, market::MarketHost::Rating, 4);
    auto const busy_probe = [&](market::Scenario& s) {
        s.busy_replies[market::MarketHost::Status] = {.count = 1, .status = 429, .retry_after_seconds = 1};
        s.faults_only_for[market::MarketHost::Status] = third_probe;
    };
    auto const busy_credit_page = [&](market::Scenario& s) {
        s.busy_replies[market::MarketHost::Rating] = {.count = 1, .status = 503};
        s.faults_only_for[market::MarketHost::Rating] = fourth_credit_page;
    };
    auto const reset_probe = [&](market::Scenario& s) {
        s.resets_before_reply[market::MarketHost::Status] = 1;
        s.faults_only_for[market::MarketHost::Status] = third_probe;
    };
    // The third result page, read ahead while page 2 is listed.
    std::string const third_result_page = std::to_string(static_cast<int>(market::MarketHost::ItemSearch))
        + " " + NthTarget(items_with_credit, market::MarketHost::ItemSearch, 3);
    // A busy reply to a result page, which the parallel run reads ahead.
    auto const busy_result_page = [](std::string const& target) {
        return [target](market::Scenario& s) {
            s.busy_replies[market::MarketHost::ItemSearch]
                = {.count = 1, .status = 429, .retry_after_seconds = 1};
            s.faults_only_for[market::MarketHost::ItemSearch] = target;
        };
    };
    std::string const second_result_target = NthTarget(items_with_credit, market::MarketHost::ItemSearch, 2);
    std::string const third_result_target = NthTarget(items_with_credit, market::MarketHost::ItemSearch, 3);
    auto const network_of_25ms = [](market::Scenario& s) { s.latency = std::chrono::milliseconds(25); };

    struct Case {
        std::string_view name;
        std::function<void()> set_controls;
        std::function<void(testing::ScriptedPump&, Session&)> script;
        std::function<void(market::Scenario&)> fault;
        std::vector<Text> busy_lines; // the waits the log tells of, in order
        // A result page the parallel run may read ahead and leave unused, as a stop does.
        std::optional<std::string> unused_read_ahead;
    };
    Case const cases[] = {
        {"items, credit and dates", [&] { SetSellerControls(true, "连衣裙", true, true, false, false); }, {}},
        {"items, online only with credit",
            [&] { SetSellerControls(true, "连衣裙", true, false, true, false); }, {}},
        {"items, plain", [&] { SetSellerControls(true, "羽绒服", false, false, false, false); }, {}},
        {"enlarged layout, mall filter and dates",
            [&] { SetSellerControls(true, "铁观音", false, true, false, true); }, {}},
        {"shops, credit, dates and mall filter",
            [&] { SetSellerControls(false, "茶", true, true, false, true); }, {}},
        {"shops, online only with dates", [&] { SetSellerControls(false, "茶", false, true, true, false); },
            {}},
        {"items stopped during page 2", [&] { SetSellerControls(true, "连衣裙", true, true, false, false); },
            stop_during_page_two, {}, {}, third_result_page},
        {"items, credit ticked during page 1",
            [&] { SetSellerControls(true, "连衣裙", false, false, false, false); }, credit_from_row_five},
        {"items, credit, a probe answered 429 with Retry-After", items_with_credit, {}, busy_probe,
            {BusyServerLine(std::chrono::seconds(1))}},
        {"items, credit, a credit page answered 503 without Retry-After", items_with_credit, {},
            busy_credit_page, {BusyServerLine(std::chrono::seconds(2))}},
        {"items, credit, a probe's connection reset before its reply", items_with_credit, {}, reset_probe},
        {"items, credit, on a network of 25 ms each way", one_page_of_items_with_credit, {}, network_of_25ms},
        {"items, credit, page 2 answered 429 with Retry-After", items_with_credit, {},
            busy_result_page(second_result_target), {BusyServerLine(std::chrono::seconds(1))}},
        {"items stopped during page 2, page 3 answered 429", items_with_credit, stop_during_page_two,
            busy_result_page(third_result_target), {}, third_result_page},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const one = Run(1, c.set_controls, c.script, c.fault);
        Outcome const parallel = Run(DefaultConnectionsPerHost, c.set_controls, c.script, c.fault);
        ASSERT_FALSE(one.rows.empty());
        std::vector<Text> busy_lines;
        std::copy_if(one.log.begin(), one.log.end(), std::back_inserter(busy_lines),
            [](Text const& line) { return line.starts_with("服务器繁忙"_gbk); });
        EXPECT_EQ(busy_lines, c.busy_lines);
        EXPECT_EQ(parallel.rows, one.rows);
        EXPECT_EQ(parallel.log, one.log);
        std::vector<std::string> only_parallel;
        std::vector<std::string> only_one;
        std::set_difference(parallel.requests.begin(), parallel.requests.end(), one.requests.begin(),
            one.requests.end(), std::back_inserter(only_parallel));
        std::set_difference(one.requests.begin(), one.requests.end(), parallel.requests.begin(),
            parallel.requests.end(), std::back_inserter(only_one));
        EXPECT_EQ(only_one, std::vector<std::string>());
        if (!only_parallel.empty() && c.unused_read_ahead)
            EXPECT_EQ(only_parallel, std::vector<std::string> {*c.unused_read_ahead});
        else
            EXPECT_EQ(only_parallel, std::vector<std::string>());
    }
}

}
}
