// --wait-budget: how long a run may wait for busy hosts in all. A page read that is still
// answered busy once the budget is spent is a failed read, with its line; a budget that lasts
// through the busy replies costs time, not the page.
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli_process.h"
#include "collect/busy_server_line.h"
#include "market/sample_market.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::cli {
namespace {

// Lets through every request the test makes; the host answers busy far longer.
constexpr int BusyForever = 1000;
constexpr int RetryAfterSeconds = 1;

TEST(WaitBudget, ReadStillBusyWhenTheBudgetIsSpentFails)
{
    market::SampleMarket market;
    ASSERT_TRUE(market.Start());
    struct {
        char const* budget;
        int busy_replies; // of page 2
        int retry_after; // the wait each asks for, in seconds
        int expected_status;
        std::size_t expected_page_two_requests;
        std::size_t expected_busy_lines;
    } const cases[] = {
        // Nothing to wait with: the first busy reply fails the read.
        {"0", BusyForever, RetryAfterSeconds, ExitReadsFailed, 1, 0},
        // A reply that asks for no wait is no free retry: it waits, from the budget, or fails.
        {"0", BusyForever, 0, ExitReadsFailed, 1, 0},
        // Two waits of 1 s fit in 2 s: the third try gets the page.
        {"2", 2, RetryAfterSeconds, ExitFinished, 3, 2},
        // The third busy reply would need a third second.
        {"2", BusyForever, RetryAfterSeconds, ExitReadsFailed, 3, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string("--wait-budget ") + c.budget + ", busy replies "
            + std::to_string(c.busy_replies) + ", Retry-After " + std::to_string(c.retry_after));
        market.Configure([&](market::Scenario& s) {
            s = market::Scenario {};
            s.item_search_pages = 2;
            s.busy_replies[market::MarketHost::ItemSearch]
                = {.count = c.busy_replies, .status = 429, .retry_after_seconds = c.retry_after};
            s.faults_only_for[market::MarketHost::ItemSearch] = "&s=40";
        });
        market.ClearRequests();
        Output const run = RunCli(Concatenated(
            {"items", "--keyword", "连衣裙", "--end-page", "2", "--no-journal", "--wait-budget", c.budget},
            EndpointOptions(market.Endpoints())));
        EXPECT_EQ(run.status, c.expected_status) << run.err;

        auto const requests = market.Requests(market::MarketHost::ItemSearch);
        auto const page_two = std::ranges::count_if(
            requests, [](auto const& request) { return request.target.find("&s=40") != std::string::npos; });
        EXPECT_EQ(static_cast<std::size_t>(page_two), c.expected_page_two_requests);

        auto const log = Lines(run.err);
        std::string const busy_line = GbkToUtf8(BusyServerLine(std::chrono::seconds(RetryAfterSeconds)));
        EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(log, busy_line)), c.expected_busy_lines)
            << run.err;
        std::vector<std::string> notices;
        std::ranges::copy_if(log, std::back_inserter(notices),
            [](std::string const& line) { return line.starts_with("velmora-cli: "); });
        if (c.expected_status == ExitFinished) {
            EXPECT_TRUE(notices.empty()) << run.err;
            continue;
        }
        // The failed read names page 2's address and the busy status, and the end counts it.
        ASSERT_EQ(notices.size(), 2u) << run.err;
        EXPECT_TRUE(
            notices[0].starts_with("velmora-cli: cannot read http://" + market.Endpoints().ItemSearchHost))
            << notices[0];
        EXPECT_NE(notices[0].find("&s=40"), std::string::npos) << notices[0];
        EXPECT_TRUE(notices[0].ends_with(": HTTP 429")) << notices[0];
        EXPECT_EQ(notices[1], "velmora-cli: 1 page read failed");
    }
}

}
}
