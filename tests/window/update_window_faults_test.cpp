// The update window inside the whole program: closing a window while the check waits for
// the manifest, closing the main window during a download, a second click on 按钮更新.
// The closing cases run the program's whole life in a child process, so that a crash, or a
// program that does not end, fails the test instead of ending the test program.
#include "window_fixture.h"

#include "support/temporary_folder.h"

#include "app/qt/velmora_application.h"
#include "update/qt/make_update_window.h"
#include "update/qt/update_window_widget.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A program that never ends is stopped after this bound, so that the test fails instead of
// hanging; it is no measure of time.
constexpr int HangGuardMs = 120000;
constexpr int StepIntervalMs = 20;
constexpr int CheckLimitMs = 60000;

enum ProgramEnd : int {
    EndedClean = 0,
    DownloadFileLeft = 3,
    NeverEnded = 4,
};

class UpdateWindowProgram : public ::testing::Test {
protected:
    UpdateWindowProgram() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    void SetUp() override { ASSERT_TRUE(market.Start()); }

    // The program on the market, with step called again and again while its message loop
    // runs (also inside the loops of its waits and boxes). Leaves the process when the loop
    // has ended: EndedClean when no download file is left behind.
    [[noreturn]] void RunProgramAndExit(std::function<void(VelmoraApplication&)> step)
    {
        int end = EndedClean;
        {
            VelmoraApplication application(
                market.Endpoints(), {EmbeddedBrowsers::None, UpdateWindowFactoryFor(program)});
            QTimer steps;
            steps.setInterval(StepIntervalMs);
            QObject::connect(&steps, &QTimer::timeout, [&] { step(application); });
            steps.start();
            QTimer::singleShot(HangGuardMs, [] { std::_Exit(NeverEnded); });
            application.Run();
            steps.stop();
        }
        if (fs::exists(program.directory / "TMP"))
            end = DownloadFileLeft;
        fs::remove_all(program.directory);
        std::_Exit(end);
    }

    static UpdateWindowWidget* UpdateWindowOf(VelmoraApplication& application)
    {
        return qobject_cast<UpdateWindowWidget*>(application.Window().UpdateWindow());
    }

    static void ClickUpdateButton(VelmoraApplication& application)
    {
        MainWindow& window = application.Window();
        ClickAt(window, CentreInWindow(*window.Widget(Control::按钮更新)));
    }

    // Answers the question of a newer version with 是.
    static void AnswerYesToTheQuestion()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection);
        }
    }

    market::SampleMarket market;
    testing::TemporaryFolder m_program_folder {"update-program"};
    ProgramFile program {m_program_folder.Path(), "velmora"};
};

enum class ClosedWindow { Update, Main };

class ClosingDuringTheCheck : public UpdateWindowProgram,
                              public ::testing::WithParamInterface<ClosedWindow> { };

TEST_P(ClosingDuringTheCheck, EndsTheProgramWithoutACrash)
{
    // The manifest comes late: the check is still waiting when the window is closed.
    market.Configure(
        [](market::Scenario& scenario) { scenario.paces[market::MarketHost::Update].delay = 5s; });
    ClosedWindow const closed = GetParam();
    EXPECT_EXIT(RunProgramAndExit([&, clicked = false, closing = false](
                                      VelmoraApplication& application) mutable {
        if (!clicked) {
            clicked = true;
            ClickUpdateButton(application);
            return;
        }
        UpdateWindowWidget* update = UpdateWindowOf(application);
        if (closing || !update || !update->isVisible() || market.Requests(market::MarketHost::Update).empty())
            return;
        closing = true;
        if (closed == ClosedWindow::Update)
            update->close();
        else
            application.Window().close();
    }),
        ::testing::ExitedWithCode(EndedClean), "");
}

INSTANTIATE_TEST_SUITE_P(BothWindows, ClosingDuringTheCheck,
    ::testing::Values(ClosedWindow::Update, ClosedWindow::Main),
    [](auto const& info) { return info.param == ClosedWindow::Update ? "UpdateWindow" : "MainWindow"; });

enum class DownloadAtClose { UnderWay, CutOffAtHalf };

class ClosingTheMainWindowDuringTheDownload : public UpdateWindowProgram,
                                              public ::testing::WithParamInterface<DownloadAtClose> { };

TEST_P(ClosingTheMainWindowDuringTheDownload, EndsTheProgramAndRemovesTheDownloadFile)
{
    DownloadAtClose const at_close = GetParam();
    market.Configure([at_close](market::Scenario& scenario) {
        scenario.update.program_file = std::string(256 * 1024, 'v');
        if (at_close == DownloadAtClose::UnderWay) {
            // Paced pieces: the download is far from its end when the window closes.
            scenario.paces[market::MarketHost::Update].chunk_bytes = 2048;
            scenario.paces[market::MarketHost::Update].chunk_pause = 50ms;
        } else {
            scenario.damage[market::MarketHost::Update] = market::PageDamage::ConnectionDropped;
        }
        scenario.faults_only_for[market::MarketHost::Update] = "/download/";
    });
    EXPECT_EXIT(
        RunProgramAndExit([&, clicked = false, closing = false](VelmoraApplication& application) mutable {
            if (!clicked) {
                clicked = true;
                ClickUpdateButton(application);
                return;
            }
            AnswerYesToTheQuestion();
            UpdateWindowWidget* update = UpdateWindowOf(application);
            if (closing || !update)
                return;
            auto* bar = update->findChild<QProgressBar*>(QStringLiteral("下载进度条"));
            if (at_close == DownloadAtClose::UnderWay) {
                if (bar->value() == 0)
                    return;
                closing = true;
                // The update window refuses its own close while it shows progress.
                update->close();
                if (!update->isVisible())
                    std::_Exit(EndedClean + 1);
                application.Window().close();
                return;
            }
            // Cut off: the window says the download failed; once that is answered the bar is
            // back at 0, and the update window's own close ends the program.
            if (update->Update().Transfer().State() != DownloadState::Failed)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
                return;
            }
            if (bar->value() != 0)
                return;
            closing = true;
            update->close();
        }),
        ::testing::ExitedWithCode(EndedClean), "");
}

INSTANTIATE_TEST_SUITE_P(UnderWayAndCutOff, ClosingTheMainWindowDuringTheDownload,
    ::testing::Values(DownloadAtClose::UnderWay, DownloadAtClose::CutOffAtHalf),
    [](auto const& info) { return info.param == DownloadAtClose::UnderWay ? "UnderWay" : "CutOffAtHalf"; });

// A click on 按钮更新 after a failed check makes a new check; one update window at a time.
class UpdateButtonAgain : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.Start());
        market.Configure([](market::Scenario& scenario) { scenario.update.manifest_text = ""; });
        endpoints.UpdateServer = market.Endpoints().UpdateServer;
        endpoints.UpdatePublicKey = market.Endpoints().UpdatePublicKey;
        OpenWindow({EmbeddedBrowsers::None, UpdateWindowFactoryFor(program)});
    }

    int ShownUpdateWindows() const
    {
        int shown = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            shown += qobject_cast<UpdateWindowWidget*>(top) && top->isVisible() ? 1 : 0;
        return shown;
    }

    market::SampleMarket market;
    testing::TemporaryFolder m_program_folder {"update-button-again"};
    ProgramFile program {m_program_folder.Path(), "velmora"};
};

TEST_F(UpdateButtonAgain, EachClickMakesANewCheck)
{
    for (std::size_t click = 1; click <= 2; ++click) {
        ClickOnSurface(Control::按钮更新);
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.message_boxes.size() == click; }, CheckLimitMs));
        EXPECT_EQ(desktop.message_boxes.back().text, "服务器连接失败，请稍候再试。"_gbk);
        EXPECT_EQ(market.Requests(market::MarketHost::Update).size(), click);
        // The failed check leaves its window open.
        QTest::qWait(StepIntervalMs);
        EXPECT_EQ(ShownUpdateWindows(), 1);
    }
}

}
}
