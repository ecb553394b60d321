// The update button of the main window opens the update window, which checks the manifest.
#include "window_fixture.h"

#include "market/sample_market.h"
#include "update/qt/make_update_window.h"

#include <QPointer>

namespace velmora::testing {
namespace {

constexpr int CheckLimitMs = 60000;

class UpdateButton : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.Start());
        endpoints.UpdateServer = market.Endpoints().UpdateServer;
        endpoints.UpdatePublicKey = WithUpdateKey() ? market.Endpoints().UpdatePublicKey : Text();
        OpenWindow({EmbeddedBrowsers::None, MakeUpdateWindow});
    }

    virtual bool WithUpdateKey() const { return true; }

    market::SampleMarket market;
};

// A build without an update key, as the default build of the program is.
class UpdateButtonWithoutAKey : public UpdateButton {
protected:
    bool WithUpdateKey() const override { return false; }
};

TEST_F(UpdateButton, OpensTheUpdateWindowWhichChecksTheManifest)
{
    form().SetAlwaysOnTop(true);
    desktop.next_answer = MessageBoxAnswer::No;
    Click(Control::按钮更新);

    QPointer<QWidget> update = window->UpdateWindow();
    ASSERT_FALSE(update.isNull());
    EXPECT_EQ(update->windowTitle(), QString("自动更新"));
    EXPECT_EQ(update->parentWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.message_boxes.empty(); }, CheckLimitMs));
    EXPECT_EQ(desktop.message_boxes[0].caption, "发现新版"_gbk);
    EXPECT_EQ(market.Requests(market::MarketHost::Update).at(0).target, "/update/update.txt");
    EXPECT_FALSE(form().IsAlwaysOnTop());

    // "No" closes the update window and brings the main window back (it was minimised for the
    // question); the program goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return update.isNull(); }, CheckLimitMs));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
}
TEST_F(UpdateButtonWithoutAKey, SaysUpdatesAreNotAvailableAndReadsNothing)
{
    Click(Control::按钮更新);
    QPointer<QWidget> update = window->UpdateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.message_boxes.empty(); }, CheckLimitMs));
    EXPECT_EQ(GbkToUtf8(desktop.message_boxes[0].text), "本版本不支持自动升级。");
    EXPECT_EQ(desktop.message_boxes[0].caption, "自动升级"_gbk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return update.isNull(); }, CheckLimitMs));
    EXPECT_TRUE(market.Requests(market::MarketHost::Update).empty());
    EXPECT_TRUE(window->isVisible());
}

}
}
