// Lookups run ahead, results in order: every seller mode lists the same rows, logs the same
// lines and makes the same requests with one connection per host and with the default.
#include "seller_run_harness.h"

#include "collect/busy_server_line.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace velmora {
namespace {

bool IsRequestTo(market::MarketHost host, std::string const& request)
{
    return request.starts_with(std::to_string(static_cast<int>(host)) + " ");
}

class ParallelLookups : public testing::SellerRunTest {
protected:
    struct Outcome {
        std::vector<std::vector<Text>> rows;
        std::vector<Text> log;
        std::vector<std::string> requests; // host and target of every request, sorted
        std::vector<std::string> failures; // the reasons of the reads that gave no page
    };

    Outcome Run(int connections, std::function<void()> const& set_controls,
        std::function<void(testing::ScriptedPump&, Session&)> const& script,
        std::function<void(market::Scenario&)> const& fault = {},
        std::chrono::seconds read_time_limit = DefaultReadTimeLimit)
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
        run.network.connections_per_host = connections;
        run.network.read_time_limit_seconds = static_cast<int>(read_time_limit.count());
        if (script)
            script(run_pump, run);
        OnClick(run, Control::按钮搜索卖家);
        EXPECT_TRUE(run_pump.AllDone());

        Outcome outcome {Rows(), LogLines(), {}, {}};
        for (auto const& failure : run_pump.failures)
            outcome.failures.push_back(failure.reason);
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

// Lines of the log that tell of a busy server, and the log without them.
std::vector<Text> BusyLines(std::vector<Text> const& log)
{
    std::vector<Text> lines;
    std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
        [](Text const& line) { return line.starts_with("服务器繁忙"_gbk); });
    return lines;
}

std::vector<Text> WithoutBusyLines(std::vector<Text> log)
{
    std::erase_if(log, [](Text const& line) { return line.starts_with("服务器繁忙"_gbk); });
    return log;
}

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
    auto const ten_a_second = [](market::Scenario& s) { s.rate_limit.per_second = 10; };
    // The next six status probes, whoever sends them, are asked to wait a second.
    auto const six_busy_probes = [](market::Scenario& s) {
        s.busy_replies[market::MarketHost::Status] = {.count = 6, .status = 429, .retry_after_seconds = 1};
    };
    auto const host_asks_for_a_day = [](market::MarketHost host) {
        return [host](market::Scenario& s) {
            s.busy_replies[host] = {.count = 1000, .status = 429, .retry_after_seconds = 100000};
        };
    };
    auto const stop_at_the_first_request_to = [this](market::MarketHost host) {
        return [this, host](testing::ScriptedPump& pump, Session& run) {
            pump.When([this, host] { return !market.Requests(host).empty(); },
                [&run] { OnClick(run, Control::按钮搜索卖家); });
        };
    };
    // Online sellers with their opening dates, without credit levels: each credit page follows
    // its seller's probe, and one that is not read leaves the row listed with an empty date.
    auto const online_items_with_dates = [&] { SetSellerControls(true, "连衣裙", false, true, true, false); };
    // The fourth credit page comes one byte every 100 ms: never silent, never done.
    std::string const fourth_credit_page_of_one
        = NthTarget(one_page_of_items_with_credit, market::MarketHost::Rating, 4);
    auto const dripping_credit_page = [&](market::Scenario& s) {
        s.paces[market::MarketHost::Rating]
            = {.chunk_pause = std::chrono::milliseconds(100), .chunk_bytes = 1};
        s.faults_only_for[market::MarketHost::Rating] = fourth_credit_page_of_one;
    };
    constexpr std::chrono::seconds ShortReadLimit {1};
    Outcome const unlimited = Run(1, one_page_of_items_with_credit, {});

    auto const same_lines_and_requests = [](Outcome const& one, Outcome const& parallel) {
        EXPECT_EQ(parallel.log, one.log);
        EXPECT_EQ(parallel.requests, one.requests);
        EXPECT_EQ(parallel.failures, one.failures);
    };
    // A busy host costs time, not rows: the rows stay those of the sequential run and of a run
    // without the limit. The busy lines and the requests may differ, as the runs meet the
    // limit at other moments.
    auto const rows_as_without_limit = [&](Outcome const& one, Outcome const& parallel) {
        EXPECT_EQ(one.rows, unlimited.rows);
        EXPECT_EQ(one.failures, std::vector<std::string> {});
        EXPECT_EQ(parallel.failures, std::vector<std::string> {});
        EXPECT_EQ(WithoutBusyLines(parallel.log), WithoutBusyLines(one.log));
    };
    // A pause holds back every request to its host: six busy probes one after another make
    // six pauses; sent at once, fewer, as the first pause holds back the others.
    auto const one_pause_for_six_busy_probes = [&](Outcome const& one, Outcome const& parallel) {
        rows_as_without_limit(one, parallel);
        EXPECT_EQ(BusyLines(one.log), std::vector<Text>(6, BusyServerLine(std::chrono::seconds(1))));
        EXPECT_LT(BusyLines(parallel.log).size(), BusyLines(one.log).size());
    };
    // The stop ends the wait (told once, at its longest) and the lookups queued behind the busy
    // host: the page ends without another request to the host than those sent before the
    // pause, and the run stops after it, long before the host's 100 000 s.
    auto const ended_by_the_stop = [&](market::MarketHost busy_host) {
        return [&, busy_host](Outcome const& one, Outcome const& parallel) {
            for (Outcome const* outcome : {&one, &parallel}) {
                ASSERT_FALSE(outcome->log.empty());
                EXPECT_EQ(outcome->log.back(), "已经停止采集。。。"_gbk);
                EXPECT_EQ(
                    BusyLines(outcome->log), std::vector<Text> {BusyServerLine(std::chrono::seconds(60))});
            }
            EXPECT_EQ(WithoutBusyLines(parallel.log), WithoutBusyLines(one.log));
            auto const to_busy_host
                = [busy_host](std::string const& request) { return IsRequestTo(busy_host, request); };
            EXPECT_EQ(std::count_if(one.requests.begin(), one.requests.end(), to_busy_host), 1);
            EXPECT_LE(std::count_if(parallel.requests.begin(), parallel.requests.end(), to_busy_host),
                DefaultConnectionsPerHost);
        };
    };
    auto const failed_at_the_read_limit = [&](Outcome const& one, Outcome const& parallel) {
        EXPECT_EQ(one.failures, std::vector<std::string> {ReadTimeLimitReason(ShortReadLimit)});
        same_lines_and_requests(one, parallel);
    };

    struct Case {
        std::string_view name;
        std::function<void()> set_controls;
        std::function<void(testing::ScriptedPump&, Session&)> script;
        std::function<void(market::Scenario&)> fault;
        std::vector<Text> busy_lines; // the waits the log tells of, in order
        // A result page the parallel run may read ahead and leave unused, as a stop does.
        std::optional<std::string> unused_read_ahead;
        // What else both runs share besides their rows and their failed reads.
        // none: the same lines, requests and failed reads, and the busy lines above.
        std::function<void(Outcome const& one, Outcome const& parallel)> also;
        std::chrono::seconds read_limit {DefaultReadTimeLimit};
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
        {"items, credit, every host allows 10 requests a second", one_page_of_items_with_credit, {},
            ten_a_second, {}, {}, rows_as_without_limit},
        {"items, credit, six probes answered 429 with Retry-After", one_page_of_items_with_credit, {},
            six_busy_probes, {}, {}, one_pause_for_six_busy_probes},
        {"items, credit, stopped while the status host asks to wait 100000 s", items_with_credit,
            stop_at_the_first_request_to(market::MarketHost::Status),
            host_asks_for_a_day(market::MarketHost::Status), {}, {},
            ended_by_the_stop(market::MarketHost::Status)},
        {"items, online only with dates, stopped while credit pages queue behind a rating host that asks "
         "to wait 100000 s",
            online_items_with_dates, stop_at_the_first_request_to(market::MarketHost::Rating),
            host_asks_for_a_day(market::MarketHost::Rating), {}, {},
            ended_by_the_stop(market::MarketHost::Rating)},
        {"items, credit, a credit page dripping past the read time limit", one_page_of_items_with_credit, {},
            dripping_credit_page, {}, {}, failed_at_the_read_limit, ShortReadLimit},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const one = Run(1, c.set_controls, c.script, c.fault, c.read_limit);
        Outcome const parallel
            = Run(DefaultConnectionsPerHost, c.set_controls, c.script, c.fault, c.read_limit);
        ASSERT_FALSE(one.rows.empty());
        EXPECT_EQ(parallel.rows, one.rows);
        if (c.also) {
            c.also(one, parallel);
            continue;
        }
        EXPECT_EQ(BusyLines(one.log), c.busy_lines);
        EXPECT_EQ(parallel.failures, one.failures);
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
