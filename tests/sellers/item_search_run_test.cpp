// Whole item searches in the list layout against the sample marketplace.
#include "seller_run_harness.h"

#include "sellers/item_search_page.h"

namespace velmora {
namespace {

using testing::DressQuery;

class ItemSearchRun : public testing::SellerRunTest { };

TEST_F(ItemSearchRun, ThreePagesWithTheirRequestsRowsAndLogLines)
{
    // Duplicate removal is off, so each of the 97 entries gives a row and a status probe even
    // where the data set repeats a seller.
    form.SetChecked(Control::选择框去重复, false);
    RunItemSearch("连衣裙");

    // Page 1 without an offset; the fragment of later pages never reaches the server.
    std::string const query(DressQuery);
    // Offsets step by 40 per page, so page 2 asks for &s=40 and page 3 for &s=80.
    EXPECT_EQ(SearchTargets(), (std::vector<std::string> {query, query + "&s=40", query + "&s=80"}));
    for (auto const& request : SearchRequests())
        EXPECT_EQ(request.Header("User-Agent"), "zavi.vuv");

    auto const entries = EntriesOf("连衣裙", 1, 3);
    ASSERT_EQ(entries.size(), 97u);
    auto const rows = Rows();
    ASSERT_EQ(rows.size(), entries.size());
    // Row numbers start at 1 and run on across pages, so row i carries i + 1.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], RowOf(entries[i], static_cast<int>(i) + 1)) << "row " << i;
    // Every listed seller was probed once; no credit page was read.
    EXPECT_EQ(market.Requests(market::MarketHost::Status).size(), 97u);
    EXPECT_TRUE(market.Requests(market::MarketHost::Rating).empty());

    EXPECT_EQ(LogLines(),
        (std::vector<Text> {"开始采集数据 。。。"_gbk, "可以采集3页   每页40"_gbk, "正在采集第1页。。。"_gbk,
            "正在采集第2页。。。"_gbk, "正在采集第3页。。。"_gbk, "数据采集完毕 。。。"_gbk,
            "共采集到97条数据。"_gbk}));

    EXPECT_EQ(session->state.PageCount, 3);
    EXPECT_EQ(session->state.CurrentPage, 3);
    // RowCounter ends one past the last row number: 97 rows leave it at 98.
    EXPECT_EQ(session->state.RowCounter, 98);
    // CurrentUrl keeps the last page's full address, with the fragment that the request targets
    // lack.
    EXPECT_EQ(session->state.CurrentUrl,
        "http://" + session->endpoints.ItemSearchHost + query + "&s=80#J_FilterTabBar");
    // With no level box checked, the list is the lone slash.
    EXPECT_EQ(session->state.CreditFilterList, "/");

    // Back to idle: the hint panel stays, the busy picture goes, every start button works.
    EXPECT_EQ(form.GetText(Control::按钮搜索卖家), "开始"_gbk);
    EXPECT_FALSE(form.IsVisible(Control::图片框5));
    EXPECT_TRUE(form.IsVisible(Control::分组框提示));
    for (Control button : StartButtons)
        EXPECT_TRUE(form.IsEnabled(button));
    // The run gate is released once the last page is done.
    EXPECT_FALSE(session->run_gate.IsRunActive());
}

TEST_F(ItemSearchRun, EveryStartEmptiesTheListAndTheLog)
{
    // One page of three entries is enough. After the second run, the rows and the log hold one
    // run's worth, so nothing carries over from the first.
    market.Configure([](market::Scenario& s) {
        s.item_search_pages = 1;
        s.item_search_page_size = 3;
    });
    RunItemSearch("连衣裙");
    RunItemSearch("连衣裙");
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(LogLines().front(), "开始采集数据 。。。"_gbk);
    // Five lines make one run's log for a single page, as the three-page run gives seven.
    EXPECT_EQ(LogLines().size(), 5u);
}

// The market grows to six pages after the first status probe, that is, after page 1 was read. The
// run still stops at 3, so the page count comes from page 1 alone.
TEST_F(ItemSearchRun, PageCountIsReadOnce)
{
    // Once page 1 has been read and its sellers are probed, the market reports more pages.
    pump.When([&] { return !market.Requests(market::MarketHost::Status).empty(); },
        [&] { market.Configure([](market::Scenario& s) { s.item_search_pages = 6; }); });
    form.SetChecked(Control::选择框去重复, false);
    RunItemSearch("连衣裙");
    ASSERT_TRUE(pump.AllDone());

    EXPECT_EQ(SearchRequests().size(), 3u);
    auto const lines = LogLines();
    // The line with the original figures appears once, and no other line with the same opening
    // follows.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "可以采集3页   每页40"_gbk), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](Text const& line) { return line.starts_with("可以采集"_gbk); }),
        1);
    EXPECT_EQ(session->state.PageCount, 3);
}

// Pages read are the smaller of the page count and the end page, and an unusable end page counts
// as 1. For example, 100 pages with end page 10 read 10 pages, the last at &s=360.
TEST_F(ItemSearchRun, LastPageIsTheSmallerOfPageCountAndEndPage)
{
    struct Case {
        int pages;
        std::string_view end_page;
        int pages_read;
    };
    constexpr Case cases[] = {
        {3, "10", 3},
        {100, "10", 10},
        {100, "2", 2},
        {3, "3", 3},
        {3, "1", 1},
        // An end page that is no number, or below 1, ends the run after page 1.
        {3, "0", 1},
        {3, "", 1},
        {3, "abc", 1},
        {3, "-4", 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pages << " pages, end page " << c.end_page);
        // Requests are cleared per case, so SearchTargets holds this run's pages only.
        market.ClearRequests();
        market.Configure([&](market::Scenario& s) {
            s.item_search_pages = c.pages;
            // Two entries per page make the row total 2 × pages read, for example 20 for ten
            // pages.
            s.item_search_page_size = 2;
        });
        form.SetText(Control::编辑框结束页, Text(c.end_page));
        form.SetChecked(Control::选择框去重复, false);
        RunItemSearch("连衣裙");

        auto const targets = SearchTargets();
        ASSERT_EQ(targets.size(), static_cast<std::size_t>(c.pages_read));
        EXPECT_EQ(targets.back(),
            c.pages_read == 1 ? std::string(DressQuery)
                              : std::string(DressQuery) + "&s=" + std::to_string(40 * (c.pages_read - 1)));
        EXPECT_EQ(Rows().size(), static_cast<std::size_t>(2 * c.pages_read));
        EXPECT_EQ(LogLines().back(), "共采集到"_gbk + DecimalText(2 * c.pages_read) + "条数据。"_gbk);
    }
}

// End page 1 with start page 3 still asks for page 1 without an offset: the run begins at page 1
// whatever the start box holds.
TEST_F(ItemSearchRun, StartPageHasNoEffect)
{
    form.SetText(Control::编辑框起始页, "3");
    form.SetText(Control::编辑框结束页, "1");
    RunItemSearch("连衣裙");
    EXPECT_EQ(SearchTargets(), std::vector<std::string> {std::string(DressQuery)});
}

// A 45-entry page yields 40 rows, the 40th taken from entry 39, and only those 40 sellers are
// probed; the last five are never reached.
TEST_F(ItemSearchRun, AtMostFortyEntriesAPage)
{
    market.Configure([](market::Scenario& s) {
        s.item_search_pages = 2;
        s.item_search_page_size = 45;
    });
    form.SetText(Control::编辑框结束页, "1");
    form.SetChecked(Control::选择框去重复, false);
    RunItemSearch("连衣裙");
    auto const entries = EntriesOf("连衣裙", 1, 1);
    ASSERT_EQ(entries.size(), 45u);
    ASSERT_EQ(Rows().size(), 40u);
    EXPECT_EQ(Rows().back(), RowOf(entries[39], 40));
    EXPECT_EQ(market.Requests(market::MarketHost::Status).size(), 40u);
}

TEST_F(ItemSearchRun, DuplicatesAcrossPagesOnAndOff)
{
    auto const entries = EntriesOf("连衣裙", 1, 3);
    std::vector<Text> unique;
    // seen_names follows the SeenNames format: each nickname, on first meeting, followed by a
    // slash, in order of appearance.
    Text seen_names;
    for (auto const& entry : entries) {
        if (std::find(unique.begin(), unique.end(), entry.nickname) == unique.end()) {
            unique.push_back(entry.nickname);
            seen_names += entry.nickname + "/";
        }
    }
    // The data set repeats sellers, also across pages.
    ASSERT_LT(unique.size(), entries.size());

    form.SetChecked(Control::选择框去重复, true);
    RunItemSearch("连衣裙");
    EXPECT_EQ(Nicknames(), unique);
    EXPECT_EQ(session->state.SeenNames, seen_names);
    // A seller met again costs no probe.
    EXPECT_EQ(market.Requests(market::MarketHost::Status).size(), unique.size());

    market.ClearRequests();
    form.SetChecked(Control::选择框去重复, false);
    RunItemSearch("连衣裙");
    EXPECT_EQ(Rows().size(), entries.size());
    // The earlier run's names are gone, so with duplicates off SeenNames starts empty and stays
    // so.
    EXPECT_EQ(session->state.SeenNames, "");
}

// The expected list mirrors the run. A nickname counts as seen on first meeting whether or not it
// is listed, so an offline seller from page 1 who is met again later stays out even though the
// online filter is off by then. dropped_seller_met_again makes sure the data holds such a case.
TEST_F(ItemSearchRun, SellerDroppedByAFilterStaysRemembered)
{
    // Only online sellers on page 1; from page 2 on every state is listed.
    form.SetChecked(Control::选择框去重复, true);
    form.SetChecked(Control::选择框仅在线, true);
    // The filter is switched off when the page-2 log line appears, so it governs page 1 alone.
    pump.When([&] { return ShowsPageLine(2); }, [&] { form.SetChecked(Control::选择框仅在线, false); });
    RunItemSearch("连衣裙");
    ASSERT_TRUE(pump.AllDone());

    auto const view = market.View();
    std::vector<Text> expected;
    std::vector<Text> seen;
    bool dropped_seller_met_again = false;
    for (int page = 1; page <= 3; ++page) {
        for (auto const& entry : EntriesOf("连衣裙", page, page)) {
            if (std::find(seen.begin(), seen.end(), entry.nickname) != seen.end()) {
                bool was_dropped
                    = std::find(expected.begin(), expected.end(), entry.nickname) == expected.end();
                dropped_seller_met_again = dropped_seller_met_again || (page > 1 && was_dropped);
                continue;
            }
            seen.push_back(entry.nickname);
            if (page == 1 && view.StateOf(entry.nickname) != market::OnlineState::Online)
                continue;
            expected.push_back(entry.nickname);
        }
    }
    ASSERT_TRUE(dropped_seller_met_again);
    EXPECT_EQ(Nicknames(), expected);
}

TEST_F(ItemSearchRun, OnlineOnly)
{
    form.SetChecked(Control::选择框去重复, false);
    form.SetChecked(Control::选择框仅在线, true);
    RunItemSearch("连衣裙");

    auto const entries = EntriesOf("连衣裙", 1, 3);
    std::vector<std::vector<Text>> expected;
    for (auto const& entry : entries) {
        if (StatusOf(entry) == "在线"_gbk)
            expected.push_back(RowOf(entry, static_cast<int>(expected.size()) + 1));
    }
    ASSERT_FALSE(expected.empty());
    // Both checks make the case meaningful: some entries are online and some are not.
    ASSERT_LT(expected.size(), entries.size());
    EXPECT_EQ(Rows(), expected);
    // The probe is made for every entry, listed or not.
    EXPECT_EQ(market.Requests(market::MarketHost::Status).size(), entries.size());
}

// A zero count of the 采集失败 line, and the same User-Agent on each request, show the run kept one
// parser for all three pages.
TEST_F(ItemSearchRun, EnlargedLayoutOnLaterPagesDoesNotSwitch)
{
    // 羽绒服: page 1 in the list layout, page 2 enlarged; the list parser reads both.
    form.SetChecked(Control::选择框去重复, false);
    RunItemSearch("羽绒服");
    auto const lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "采集失败，更换方法。。。"_gbk), 0);
    auto const requests = SearchRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (auto const& request : requests)
        EXPECT_EQ(request.Header("User-Agent"), "zavi.vuv");

    // The enlarged page's entries carry no place element: the location is empty there.
    auto const page_one = EntriesOf("羽绒服", 1, 1);
    auto const page_two = EntriesOf("羽绒服", 2, 2);
    auto const rows = Rows();
    ASSERT_EQ(rows.size(), 85u);
    EXPECT_EQ(rows[0], RowOf(page_one[0], 1));
    // Row index 40 is page 2's first entry, numbered 41. Index 4 of its expected row is cleared to
    // match the empty location.
    std::vector<Text> expected_second = RowOf(page_two[0], 41);
    expected_second[4] = "";
    EXPECT_EQ(rows[40], expected_second);
}

TEST_F(ItemSearchRun, UnreadablePageListsNothingAndEndsAfterPageOne)
{
    // With the search host never answering, page 1 gives no page count and no entries. The log
    // shows 0 pages, the run ends after page 1, and the button returns to its idle text.
    market.Configure([](market::Scenario& s) {
        s.paces[market::MarketHost::ItemSearch].never_answers = true;
        s.silent_hold = std::chrono::milliseconds(100);
    });
    RunItemSearch("连衣裙");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(LogLines(),
        (std::vector<Text> {"开始采集数据 。。。"_gbk, "可以采集0页   每页40"_gbk, "正在采集第1页。。。"_gbk,
            "数据采集完毕 。。。"_gbk, "共采集到0条数据。"_gbk}));
    EXPECT_EQ(form.GetText(Control::按钮搜索卖家), "开始"_gbk);
}

// A keyword without results reads only page 1 and logs a zero total.
TEST_F(ItemSearchRun, KeywordWithoutResults)
{
    RunItemSearch("没有这种东西");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(SearchRequests().size(), 1u);
    EXPECT_EQ(LogLines().back(), "共采集到0条数据。"_gbk);
}

}
}
