// The window driven as a user drives it: mouse clicks and key presses sent at window
// positions to whatever the window shows there, against the sample marketplace.
#include "window_fixture.h"

#include "buyers/chat_link.h"
#include "export/qt/save_file_dialog.h"
#include "file_dialog_hands.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Slow enough pages that a second click lands while a run is under way.
constexpr auto PagePause = 300ms;
constexpr int WatchIntervalMs = 10;

class RealInput : public MarketWindowTest {
protected:
    // Clicks start at the surface, and clicks it again at the surface once the list holds
    // rows. True when the second click was made.
    bool StartThenStopOnceRowsArrive(Control start, Control list)
    {
        bool stop_clicked = false;
        QTimer watch;
        watch.setInterval(WatchIntervalMs);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!stop_clicked && form().RowCount(list) > 0 && form().GetText(start) == "停止"_gbk) {
                stop_clicked = true;
                ClickOnSurface(start);
            }
        });
        watch.start();
        ClickOnSurface(start);
        return stop_clicked;
    }

    void ExpectStoppedRun(Control start, Control list)
    {
        EXPECT_GT(form().RowCount(list), 0);
        EXPECT_TRUE(form().GetText(Control::编辑框提示).ends_with("已经停止采集。。。"_gbk + "\r\n"));
        EXPECT_EQ(form().GetText(start), "开始"_gbk);
        EXPECT_TRUE(form().IsEnabled(start));
    }
};

TEST_F(RealInput, SellerSearchTypedClickedStartedAndStopped)
{
    market.Configure(
        [](market::Scenario& scenario) { scenario.paces[market::MarketHost::ItemSearch].delay = PagePause; });
    ClickOnSurface(Control::单选框宝贝搜索);
    ASSERT_TRUE(form().IsChecked(Control::单选框宝贝搜索));
    TypeAt(*window, Centre(Control::编辑框关键字), QStringLiteral("连衣裙"));
    ASSERT_EQ(form().GetText(Control::编辑框关键字), "连衣裙"_gbk);

    ASSERT_TRUE(StartThenStopOnceRowsArrive(Control::按钮搜索卖家, Control::超级列表框店铺));
    ExpectStoppedRun(Control::按钮搜索卖家, Control::超级列表框店铺);
    auto const first_page = market.View().ItemSearchPage("连衣裙"_gbk, 1);
    ASSERT_FALSE(first_page.empty());
    EXPECT_EQ(form().Cell(Control::超级列表框店铺, 0, 1), first_page[0].nickname);
    EXPECT_LT(static_cast<int>(market.Requests(market::MarketHost::ItemSearch).size()),
        market.View().ItemSearchPageCount("连衣裙"_gbk));

    // The run showed the hint panel; its close button hides it.
    ASSERT_TRUE(widget(Control::分组框提示)->isVisible());
    ClickOnSurface(Control::按钮关闭);
    EXPECT_FALSE(widget(Control::分组框提示)->isVisible());
}

class RealInputBuyers : public RealInput, public ::testing::WithParamInterface<Control> { };

TEST_P(RealInputBuyers, BuyerRunStartedAndStoppedByMouse)
{
    market.Configure(
        [](market::Scenario& scenario) { scenario.paces[market::MarketHost::Rating].delay = PagePause; });
    ShowTab(1);
    ASSERT_EQ(form().CurrentTab(), 1);
    ASSERT_TRUE(StartThenStopOnceRowsArrive(GetParam(), Control::超级列表框1));
    ExpectStoppedRun(GetParam(), Control::超级列表框1);
}

INSTANTIATE_TEST_SUITE_P(BothButtons, RealInputBuyers,
    ::testing::Values(Control::按钮采集买家1, Control::按钮采集买家2),
    [](::testing::TestParamInfo<Control> const& info) { return info.index == 0 ? "Shop" : "Item"; });

TEST_F(RealInput, PanelsOpenAndCloseByMouse)
{
    ClickOnSurface(Control::选择框显示信誉);
    ASSERT_TRUE(form().IsEnabled(Control::按钮卖家信用));
    ClickOnSurface(Control::按钮卖家信用);
    ASSERT_TRUE(widget(Control::分组框5)->isVisible());
    ClickOnSurface(Control::选择框1);
    for (int level = 1; level <= 21; ++level)
        EXPECT_TRUE(form().IsChecked(LevelBox(level))) << level;
    ClickOnSurface(Control::选择框星3);
    EXPECT_FALSE(form().IsChecked(Control::选择框星3));

    // The time panel opens over the credit panel and takes the clicks there.
    ClickOnSurface(Control::选择框创店时间);
    ClickOnSurface(Control::按钮卖家时间);
    ASSERT_TRUE(widget(Control::分组框4)->isVisible());
    ClickOnSurface(Control::单选框介于);
    EXPECT_TRUE(form().IsChecked(Control::单选框介于));
    EXPECT_FALSE(form().IsChecked(Control::单选框所有时间));
    ClickOnSurface(Control::按钮1);
    EXPECT_FALSE(widget(Control::分组框4)->isVisible());

    // Shown again, the credit panel is the one on top.
    ClickOnSurface(Control::按钮卖家时间);
    ClickOnSurface(Control::按钮卖家信用);
    ClickOnSurface(Control::按钮2);
    EXPECT_FALSE(widget(Control::分组框5)->isVisible());
    EXPECT_TRUE(widget(Control::分组框4)->isVisible());
    ClickOnSurface(Control::按钮1);
    EXPECT_FALSE(widget(Control::分组框4)->isVisible());
}

TEST_F(RealInput, ExportButtonsSaveThroughTheSaveDialog)
{
    TemporaryFolder folder("velmora-real-input-");
    QtSaveFileChooser chooser(window.get());
    session().save_file_chooser = &chooser;

    form().InsertRow(Control::超级列表框店铺, 0, "1");
    for (int column = 1; column < 8; ++column)
        form().SetCell(Control::超级列表框店铺, 0, column, std::to_string(column));
    {
        SaveDialogHands hands(QString::fromStdString(folder.Path().string()), "sellers.txt");
        ClickOnSurface(Control::按钮提取卖家);
        EXPECT_EQ(hands.answered, 1);
    }
    EXPECT_EQ(FileBytes(folder.Path() / "sellers.txt"), std::string("1 2 3 4 5 6 7\r\n"));

    ShowTab(1);
    form().InsertRow(Control::超级列表框1, 0, "1");
    form().SetCell(Control::超级列表框1, 0, 1, "买家一"_gbk);
    {
        SaveDialogHands hands(QString::fromStdString(folder.Path().string()), "buyers");
        ClickOnSurface(Control::按钮提取买家);
        EXPECT_EQ(hands.answered, 1);
    }
    // The dialog adds the default extension to a name typed without one.
    EXPECT_EQ(FileBytes(folder.Path() / "buyers.txt"), "买家一"_gbk + "\r\n");
}

TEST_F(RealInput, DoubleClickOnARowOpensItsPage)
{
    form().InsertRow(Control::超级列表框店铺, 0, "1");
    form().SetCell(Control::超级列表框店铺, 0, 3, "127.0.0.1:9/shop/1");
    form().InsertRow(Control::超级列表框店铺, 1, "2");
    form().SetCell(Control::超级列表框店铺, 1, 3, "127.0.0.1:9/shop/2");
    DoubleClickAt(*window, RowCentre(Control::超级列表框店铺, 1));
    ASSERT_EQ(desktop.opened_urls.size(), 1u);
    EXPECT_EQ(desktop.opened_urls[0], "http://127.0.0.1:9/shop/2");

    ShowTab(1);
    form().InsertRow(Control::超级列表框1, 0, "1");
    form().SetCell(Control::超级列表框1, 0, 1, "ww123456");
    DoubleClickAt(*window, RowCentre(Control::超级列表框1, 0));
    ASSERT_EQ(desktop.opened_urls.size(), 2u);
    EXPECT_EQ(
        desktop.opened_urls[1], ChatLinkAddress(session().endpoints, session().state.Codec, "ww123456"));
}

}
}
