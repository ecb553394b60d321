/*
 * Drives UpdateWindowWidget on its own against a SampleMarket, with no main window. TestHost
 * stands in for the program around it: it records started scripts and requests to end, and it runs
 * posted calls at once. RecordingDesktop answers every message box with Yes, so Start goes
 * straight from the question into the download. The first test follows one download from the
 * question to its end. Along the way it checks the canvas, the bar, the title and the refused
 * close. The second test checks that a window with nothing to update asks once and deletes itself.
 */
#include "market/sample_market.h"
#include "screenshots.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "update/qt/progress_canvas.h"
#include "update/qt/update_window_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QThread>

#include <filesystem>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous bounds for a shared machine; not timing checks.
constexpr int DownloadLimitMs = 60000;

// The program around the window in a test: records what would end the program.
class TestHost final : public UpdateHost {
public:
    Text MainWindowCaption() const override { return "Velmora [2011-1226]"; }
    // The window-state calls do nothing here, because these tests have no main window to minimise
    // or show.
    void SetMainWindowAlwaysOnTop(bool) override { }
    void MinimiseMainWindow() override { }
    void ShowMainWindow() override { }
    // Records the script and reports success, so the window goes on to ask the host to end the
    // program. The first test expects exactly one script.
    bool StartScript(std::filesystem::path const& script) override
    {
        started_scripts.push_back(script);
        return true;
    }
    void EndProgram() override
    {
        // The download's last event reaches the window on the user-interface thread.
        ended_on_interface_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++end_requests;
    }
    // Runs the call synchronously on the caller's thread. EndProgram's thread check therefore sees
    // the thread the window itself called from.
    void PostToUserInterface(std::function<void()> call) override { call(); }

    // Stays false until EndProgram runs; it is only meaningful once end_requests is above 0.
    bool ended_on_interface_thread {false};

    std::vector<std::filesystem::path> started_scripts;
    // Counts EndProgram calls. The first test waits for it to rise above 0 as the sign that the
    // download has ended. It must stay 0 while the close is refused and when there is nothing to
    // update.
    int end_requests {0};
};

class UpdateWindowTest : public ::testing::Test {
protected:
    UpdateWindowTest()
    {
        // The market is configured before Start. A 64 KiB file in 2048-byte pieces arrives as
        // 65536 / 2048 = 32 pieces with a 30 ms pause between them. That keeps the download under
        // way long enough to catch a percentage between 10 and 100.
        market.Configure([](market::Scenario& scenario) {
            // A larger file in paced pieces, so that the window shows the download under way.
            scenario.update.program_file = std::string(64 * 1024, 'v');
            scenario.paces[market::MarketHost::Update].chunk_bytes = 2048;
            scenario.paces[market::MarketHost::Update].chunk_pause = 30ms;
        });
        EXPECT_TRUE(market.Start());
        desktop.next_answer = MessageBoxAnswer::Yes;
    }

    market::SampleMarket market;
    testing::TemporaryFolder folder {"window-update"};
    ProgramFile program {folder.Path(), "velmora"};
    TestHost host;
    testing::RecordingDesktop desktop;
    // The window is given this pump as its event pump.
    WindowlessEventPump pump;
};

QColor PixelAt(QImage const& image, QPoint point)
{
    return image.pixelColor(point);
}

TEST_F(UpdateWindowTest, CanvasShowsThePercentageAndTheBarDuringTheDownload)
{
    // The window is created with new and watched through a QPointer, because a window may delete
    // itself. This test deletes it at its end.
    auto* window = new UpdateWindowWidget(host, desktop, pump, market.Endpoints(), program);
    QPointer<UpdateWindowWidget> alive(window);
    EXPECT_EQ(window->windowTitle(), QString("自动更新"));
    // The bar lies at y 112, below the 76-pixel-high window, and it starts hidden. The progress is
    // drawn on the canvas.
    EXPECT_EQ(window->size(), QSize(428, 76));
    auto* canvas = window->findChild<ProgressCanvas*>("画板1");
    auto* bar = window->findChild<QProgressBar*>("下载进度条");
    ASSERT_TRUE(canvas && bar);
    EXPECT_EQ(canvas->geometry(), QRect(8, 18, 408, 16));
    EXPECT_EQ(bar->geometry(), QRect(8, 112, 408, 16));
    EXPECT_FALSE(bar->isVisible());

    // Start asks its question before it returns: exactly one message box is already recorded when
    // the next lines run.
    window->Start();
    ASSERT_TRUE(alive);
    ASSERT_EQ(desktop.message_boxes.size(), 1u);
    EXPECT_EQ(desktop.message_boxes[0].caption, "发现新版"_gbk);
    EXPECT_TRUE(window->isVisible());

    // Under way: some percentage above 0 and below 100 is on the canvas.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 10 && bar->value() < 100; }, DownloadLimitMs));
    int const percent = bar->value();
    EXPECT_EQ(canvas->LastLine(), QString::number(percent) + "%");
    EXPECT_EQ(window->windowTitle(), QString("正在更新"));
    QImage const shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(testing::ScreenshotPath(QStringLiteral("update_window.png"))));

    // The bar covers the canvas from its left edge up to the percentage.
    QImage const drawn = canvas->grab().toImage();
    // The canvas is 408 pixels wide, so p percent ends at -1 + 4.08·p. For p = 50 that is
    // int(203.0) = 203, and x = 201 must carry the bar colour. Because p is below 100, x = 406
    // must not.
    int const right = static_cast<int>(-1 + 408 / 100.0 * percent);
    EXPECT_EQ(PixelAt(drawn, {1, 1}), QColor::fromRgb(ProgressCanvas::BarColour));
    EXPECT_EQ(PixelAt(drawn, {right - 2, 14}), QColor::fromRgb(ProgressCanvas::BarColour));
    EXPECT_NE(PixelAt(drawn, {406, 14}), QColor::fromRgb(ProgressCanvas::BarColour));

    // While the download shows progress, the window refuses to close.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(host.end_requests, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return host.end_requests > 0; }, DownloadLimitMs));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(canvas->LastLine(), QString("100%"));
    EXPECT_EQ(host.started_scripts.size(), 1u);
    EXPECT_TRUE(host.ended_on_interface_thread);
    // The window is still alive here, because TestHost::EndProgram only counts and does not end
    // anything.
    delete window;
}

TEST_F(UpdateWindowTest, NoNewerVersionDestroysTheWindow)
{
    market.Configure([](market::Scenario& scenario) { scenario.update.newest_version = "2011-12-26"; });
    auto* window = new UpdateWindowWidget(host, desktop, pump, market.Endpoints(), program);
    QPointer<UpdateWindowWidget> alive(window);
    window->Start();
    ASSERT_EQ(desktop.message_boxes.size(), 1u);
    EXPECT_EQ(desktop.message_boxes[0].caption, "无需升级"_gbk);
    // After the 无需升级 box, the window deletes itself; the QPointer turns null and the host is never
    // asked to end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, DownloadLimitMs));
    EXPECT_EQ(host.end_requests, 0);
}

}
}
