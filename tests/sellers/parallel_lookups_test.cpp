// Lookups run ahead, results in order: every seller mode lists the same rows, logs the same
// lines and makes the same requests with one connection per host and with the default.
#include "seller_run_harness.h"

#include <algorithm>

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
        std::function<void(testing::ScriptedPump&, Session&)> const& script)
    {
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
    auto const stop_during_page_two = [this](testing::ScriptedPump& pump, Session& run) {
        pump.When([this] { return market.Requests(market::MarketHost::ItemSearch).size() >= 2; },
            [&run] { OnClick(run, Control::按钮搜索卖家); });
    };
    // Controls are read when the pipeline uses them: a box ticked after the fifth row counts
    // from the next entry that reaches it, with its lookup made then.
    auto const credit_from_row_five = [this](testing::ScriptedPump& pump, Session&) {
        pump.When([this] { return form.RowCount(SellerList) >= 5; },
            [this] { form.SetChecked(Control::选择框显示信誉, true); });
    };
    struct Case {
        std::string_view name;
        std::function<void()> set_controls;
        std::function<void(testing::ScriptedPump&, Session&)> script;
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
            stop_during_page_two},
        {"items, credit ticked during page 1",
            [&] { SetSellerControls(true, "连衣裙", false, false, false, false); }, credit_from_row_five},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const one = Run(1, c.set_controls, c.script);
        Outcome const parallel = Run(DefaultConnectionsPerHost, c.set_controls, c.script);
        ASSERT_FALSE(one.rows.empty());
        EXPECT_EQ(parallel.rows, one.rows);
        EXPECT_EQ(parallel.log, one.log);
        EXPECT_EQ(parallel.requests, one.requests);
    }
}

}
}
