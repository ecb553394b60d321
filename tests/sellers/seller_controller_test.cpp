// The start/stop button of the seller tab: the keyword check, the two modes, the credit
// level list, the stop click and one run at a time.
#include "seller_run_harness.h"

#include <gmock/gmock.h>

namespace velmora {
namespace {

using testing::DressQuery;

// The fixture adds nothing to SellerRunTest's market, form, pump, desktop and session.
class SellerController : public testing::SellerRunTest { };

TEST_F(SellerController, EmptyKeywordIsRefusedInItemSearchMode)
{
    // What an earlier run left stays as it was.
    form.InsertRow(SellerList, 0, "1");
    form.SetText(Control::编辑框提示, "earlier log");
    // Every piece of earlier state gets a value different from a fresh run's, so the checks below
    // show that the refusal leaves each one untouched.
    session->state.RowCounter = 2;
    session->state.SeenNames = "a/";
    session->state.CreditFilterList = "/3/";
    form.SetChecked(LevelBox(5), true);
    // The focus starts on another box, so the focus check shows that the refusal moves it to the
    // keyword box.
    form.SetFocus(Control::编辑框结束页);

    RunItemSearch("");

    ASSERT_EQ(desktop.message_boxes.size(), 1u);
    // The text is padded with one space on each side and shown with the OK style and a limit of
    // 5000 ms.
    EXPECT_EQ(desktop.message_boxes[0].text, " " + "请输入关键字！"_gbk + " ");
    EXPECT_EQ(desktop.message_boxes[0].caption, "提示"_gbk);
    EXPECT_EQ(desktop.message_boxes[0].style, StyleOk);
    EXPECT_EQ(desktop.message_boxes[0].limit_milliseconds, 5000);
    EXPECT_EQ(form.FocusedControl(), Control::编辑框关键字);
    EXPECT_EQ(form.GetText(Control::按钮搜索卖家), "开始"_gbk);
    EXPECT_EQ(form.RowCount(SellerList), 1);
    EXPECT_EQ(form.GetText(Control::编辑框提示), "earlier log");
    EXPECT_EQ(session->state.RowCounter, 2);
    EXPECT_EQ(session->state.SeenNames, "a/");
    EXPECT_EQ(session->state.CreditFilterList, "/3/");
    // The refusal neither takes the run gate nor sends any request.
    EXPECT_FALSE(session->run_gate.IsRunActive());
    EXPECT_TRUE(market.AllRequests().empty());
}

TEST_F(SellerController, ShopSearchModeStartsWithoutAKeyword)
{
    ChooseShopSearch();
    // With all three name boxes unchecked, the run checks all three again.
    for (Control box : {Control::选择框店铺名, Control::选择框掌柜名, Control::选择框宝贝名})
        form.SetChecked(box, false);
    form.SetChecked(LevelBox(2), true);
    RunItemSearch("");

    EXPECT_TRUE(desktop.message_boxes.empty());
    EXPECT_EQ(LogLines().front(), "开始采集数据 。。。"_gbk);
    EXPECT_EQ(session->state.CreditFilterList, "/2/");
    // None of the three name boxes checked at the start: all three are.
    EXPECT_TRUE(form.IsChecked(Control::选择框店铺名));
    EXPECT_TRUE(form.IsChecked(Control::选择框掌柜名));
    EXPECT_TRUE(form.IsChecked(Control::选择框宝贝名));
    // A shop search sends nothing to the item-search host.
    EXPECT_TRUE(SearchRequests().empty());
}

TEST_F(SellerController, ShopSearchKeepsTheNameBoxesWhenOneIsChecked)
{
    ChooseShopSearch();
    form.SetChecked(Control::选择框店铺名, false);
    form.SetChecked(Control::选择框掌柜名, true);
    form.SetChecked(Control::选择框宝贝名, false);
    RunItemSearch("茶");
    EXPECT_FALSE(form.IsChecked(Control::选择框店铺名));
    EXPECT_TRUE(form.IsChecked(Control::选择框掌柜名));
    EXPECT_FALSE(form.IsChecked(Control::选择框宝贝名));
}

TEST_F(SellerController, CreditFilterListAscendingWhateverTheClickOrder)
{
    market.Configure([](market::Scenario& s) {
        s.item_search_pages = 1;
        s.item_search_page_size = 1;
    });
    // The levels are ticked out of order (16, 1, 6), yet the list comes out ascending.
    for (int level : {16, 1, 6})
        form.SetChecked(LevelBox(level), true);
    // Box 21 is ticked too but adds no entry: the expected list holds only 1, 6 and 16.
    form.SetChecked(LevelBox(21), true); // 选择框0
    RunItemSearch("连衣裙");
    EXPECT_EQ(session->state.CreditFilterList, "/1/6/16/");
}

TEST_F(SellerController, StopDuringPageTwo)
{
    // The action runs in the middle of the run from the pump, so it records its findings in flags
    // that are checked once the run returns.
    bool disabled_after_stop = false;
    bool nothing_logged = false;
    bool start_refused = false;
    // While page 2 is listed.
    pump.When([&] { return ShowsPageLine(2); },
        [&] {
            // A snapshot of the log, so both clicks can be shown to log nothing.
            Text const log = form.GetText(Control::编辑框提示);
            ClickStart(); // the stop click
            // Right after the stop, the button shows 开始 but stays disabled and picture box 5 is
            // hidden while the collector finishes its page.
            disabled_after_stop = !form.IsEnabled(Control::按钮搜索卖家) && !form.IsVisible(Control::图片框5)
                && form.GetText(Control::按钮搜索卖家) == "开始"_gbk;
            nothing_logged = form.GetText(Control::编辑框提示) == log;
            // A start click while the stopped run finishes its page is ignored.
            ClickStart();
            start_refused = form.GetText(Control::编辑框提示) == log
                && form.GetText(Control::按钮搜索卖家) == "开始"_gbk && desktop.message_boxes.empty();
        });
    // Duplicate removal is off, and the rows below are expected to match every entry of pages 1
    // and 2 in order.
    form.SetChecked(Control::选择框去重复, false);
    RunItemSearch("连衣裙");
    ASSERT_TRUE(pump.AllDone());
    EXPECT_TRUE(disabled_after_stop);
    EXPECT_TRUE(nothing_logged);
    EXPECT_TRUE(start_refused);

    // Page 2 was finished; page 3, read ahead while page 2 was listed, was left unused.
    std::string const query(DressQuery);
    std::vector<std::string> read_in_turn {query, query + "&s=40"};
    std::vector<std::string> with_read_ahead {query, query + "&s=40", query + "&s=80"};
    // Page n is read at offset 40 × (n − 1). Page 3 (s=80) may or may not have been read ahead, so
    // both request lists are accepted.
    EXPECT_THAT(SearchTargets(), ::testing::AnyOf(read_in_turn, with_read_ahead));
    auto const entries = EntriesOf("连衣裙", 1, 2);
    auto const rows = Rows();
    ASSERT_EQ(rows.size(), entries.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], RowOf(entries[i], static_cast<int>(i) + 1)) << "row " << i;
    EXPECT_EQ(LogLines(),
        (std::vector<Text> {"开始采集数据 。。。"_gbk, "可以采集3页   每页40"_gbk, "正在采集第1页。。。"_gbk,
            "正在采集第2页。。。"_gbk, "已经停止采集。。。"_gbk}));
    // Two pages of 40 rows give 80 rows, and the counter holds the next number: 81.
    EXPECT_EQ(session->state.RowCounter, 81);

    // The collector has returned: the button works again, and a new run starts afresh.
    EXPECT_TRUE(form.IsEnabled(Control::按钮搜索卖家));
    EXPECT_FALSE(session->run_gate.IsRunActive());
    // One page of two entries, so the new run's row count of 2 shows that the 80 earlier rows were
    // not kept.
    market.Configure([](market::Scenario& s) {
        s.item_search_pages = 1;
        s.item_search_page_size = 2;
    });
    ClickStart();
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(SellerController, StopDuringTheLastPageEndsNormally)
{
    // Three entries per page keep the three-page run short.
    market.Configure([](market::Scenario& s) { s.item_search_page_size = 3; });
    pump.When([&] { return ShowsPageLine(3); }, [&] { ClickStart(); });
    RunItemSearch("连衣裙");
    ASSERT_TRUE(pump.AllDone());
    auto const lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    // A stop on the last page still logs the completion line, just before the last line, and sends
    // no fourth search request.
    EXPECT_EQ(lines[lines.size() - 2], "数据采集完毕 。。。"_gbk);
    EXPECT_EQ(form.GetText(Control::按钮搜索卖家), "开始"_gbk);
    EXPECT_EQ(SearchRequests().size(), 3u);
}

TEST_F(SellerController, NoStartWhileABuyerRunIsActive)
{
    // The gate is held for buyer button 1, as a buyer run would hold it.
    ASSERT_TRUE(session->run_gate.TryBegin(form, Control::按钮采集买家1));
    form.SetText(Control::编辑框提示, "buyer log");
    RunItemSearch("连衣裙");
    // The seller start is refused silently: the log, the button text and the gate's owner stay as
    // they were, and no request is sent.
    EXPECT_EQ(form.GetText(Control::编辑框提示), "buyer log");
    EXPECT_EQ(form.GetText(Control::按钮搜索卖家), "开始"_gbk);
    EXPECT_TRUE(market.AllRequests().empty());
    EXPECT_EQ(session->run_gate.ActiveButton(), Control::按钮采集买家1);
}

TEST_F(SellerController, OtherStartButtonsAreDisabledDuringTheRun)
{
    bool others_disabled = false;
    // The check runs at the first search request, while the run is under way.
    pump.When([&] { return !SearchRequests().empty(); },
        [&] {
            others_disabled = !form.IsEnabled(Control::按钮采集买家1)
                && !form.IsEnabled(Control::按钮采集买家2) && form.IsEnabled(Control::按钮搜索卖家)
                && form.GetText(Control::按钮搜索卖家) == "停止"_gbk && form.IsVisible(Control::图片框5)
                && form.IsVisible(Control::分组框提示);
        });
    // One page of one entry, so the run ends quickly and the buyer buttons can be seen enabled
    // again afterwards.
    market.Configure([](market::Scenario& s) {
        s.item_search_pages = 1;
        s.item_search_page_size = 1;
    });
    RunItemSearch("连衣裙");
    ASSERT_TRUE(pump.AllDone());
    EXPECT_TRUE(others_disabled);
    EXPECT_TRUE(form.IsEnabled(Control::按钮采集买家1));
    EXPECT_TRUE(form.IsEnabled(Control::按钮采集买家2));
}

}
}
