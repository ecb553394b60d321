/*
 * Drives AutoUpdate's update check against a sample marketplace server. The UpdateCheck fixture
 * starts a SampleMarket; each test configures the market's update scenario, creates the window
 * through CreateWindow, and checks three records: the message boxes kept by RecordingDesktop, the
 * calls kept by RecordingUpdateHost and the requests the market received. RecordingDesktop answers
 * a question box with next_answer, so a test sets it before creating the window. The fixture's
 * window, host and desktop live through the whole test, so looping tests reset the recorded boxes,
 * the window and the shown count before each case.
 */
#include "market/sample_market.h"
#include "support/background_work.h"
#include "support/memory_update_window.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "update/auto_update.h"
#include "update_host.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The style each box must carry: an OK box for notices, a yes/no box for the update question.
constexpr int OkBox = StyleOk | StyleInformation | StyleSystemModal;
constexpr int YesNoBox = StyleYesNo | StyleInformation | StyleSystemModal;

// The update window created against the sample marketplace's update server.
class UpdateCheck : public ::testing::Test {
protected:
    // A failed start is recorded, but the test goes on and then fails on its own checks.
    UpdateCheck() { EXPECT_TRUE(market.Start()); }

    // Creates the window with the update server at server (the market's by default) and
    // the market's update key, or the one given.
    AutoUpdate& CreateWindow(
        std::optional<Text> server = std::nullopt, std::optional<Text> key = std::nullopt)
    {
        // Starts from the market's endpoints and overrides only what is given; std::nullopt keeps
        // the market's value.
        Endpoints endpoints = market.Endpoints();
        if (server)
            endpoints.UpdateServer = *server;
        if (key)
            endpoints.UpdatePublicKey = *key;
        // emplace destroys any earlier AutoUpdate before building the new one, so a test can
        // create the window again in a loop. OnWindowCreated is what runs the check.
        m_update.emplace(window, host, desktop, pump, endpoints, program);
        m_update->OnWindowCreated();
        return *m_update;
    }

    void ExpectOneBox(Text const& text, Text const& caption, int style)
    {
        ASSERT_EQ(desktop.message_boxes.size(), 1u);
        // Both texts are converted from GBK to UTF-8 so that a mismatch prints readably.
        EXPECT_EQ(GbkToUtf8(desktop.message_boxes[0].text), GbkToUtf8(text));
        EXPECT_EQ(desktop.message_boxes[0].caption, caption);
        EXPECT_EQ(desktop.message_boxes[0].style, style);
    }

    market::SampleMarket market;
    testing::TemporaryFolder folder {"check"};
    ProgramFile program {folder.Path(), "velmora"};
    testing::MemoryUpdateWindow window;
    testing::RecordingUpdateHost host;
    testing::RecordingDesktop desktop;
    WindowlessEventPump pump;

private:
    std::optional<AutoUpdate> m_update;
};

// The question for the default scenario: the newest version, both release notes and the final
// question, separated by blank lines in CR LF.
Text DefaultQuestion()
{
    return "最新版本：20120105\r\n\r\n店铺搜索支持按类目翻页采集。\r\n修正宝贝评价页的昵称截取。\r\n\r\n是否现在开始更新？"_gbk;
}

TEST_F(UpdateCheck, CreationStepsAsideAndPreparesTheCanvas)
{
    // No keeps creation from starting a download.
    desktop.next_answer = MessageBoxAnswer::No;
    AutoUpdate& update = CreateWindow();
    EXPECT_FALSE(host.always_on_top);
    EXPECT_TRUE(host.minimised);
    EXPECT_TRUE(window.visible);
    // 408 / 2 - 5 = 199.
    EXPECT_EQ(update.Drawing().text_x, 408 / 2 - 5);
    EXPECT_EQ(update.Drawing().text_y, 3);
    EXPECT_EQ(update.Drawing().bar_left, -1);
    EXPECT_EQ(update.Drawing().bar_top, -1);
    EXPECT_EQ(update.Drawing().bar_bottom, 16);
    // Creation sends exactly one request to the update host: the manifest.
    auto const requests = market.Requests(market::MarketHost::Update);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/update/update.txt");
}

TEST_F(UpdateCheck, NewerVersionAnsweredNoClosesTheWindow)
{
    desktop.next_answer = MessageBoxAnswer::No;
    AutoUpdate& update = CreateWindow();
    ExpectOneBox(DefaultQuestion(), "发现新版"_gbk, YesNoBox);
    EXPECT_TRUE(window.destroyed);
    // Answering No leaves the transfer Idle and does not ask the program to end.
    EXPECT_EQ(update.Transfer().State(), DownloadState::Idle);
    // The main window, minimised for the question, is back.
    EXPECT_EQ(host.main_window_shown, 1);
    EXPECT_EQ(host.end_requests, 0);
}

TEST_F(UpdateCheck, NewerVersionAnsweredYesDownloadsTheProgramFile)
{
    desktop.next_answer = MessageBoxAnswer::Yes;
    AutoUpdate& update = CreateWindow();
    EXPECT_FALSE(window.destroyed);
    EXPECT_TRUE(window.visible);
    // Yes starts the download from the market's address. RunPending then runs the calls the
    // download posted to the user interface; these start one replace script and ask the program to
    // end once.
    EXPECT_EQ(update.Task().address, market.View().DownloadAddress());
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(update.Transfer(), 60s));
    host.calls.RunPending();
    EXPECT_EQ(window.progress, 100);
    EXPECT_EQ(host.started_scripts.size(), 1u);
    EXPECT_EQ(host.end_requests, 1);
}

TEST_F(UpdateCheck, ManifestsThatOfferNothingNewer)
{
    struct Case {
        char const* name;
        std::function<void(market::Scenario&)> change;
    };
    // The newest version is read as a number after dashes and dots are dropped. So "2011-12-26"
    // equals the running version, and "new" reads as 0. A manifest with no section for this
    // program offers nothing either.
    Case const cases[] = {
        {"the same version with dashes", [](auto& s) { s.update.newest_version = "2011-12-26"; }},
        {"the same version with dots", [](auto& s) { s.update.newest_version = "2011.12.26"; }},
        {"an older version", [](auto& s) { s.update.newest_version = "2011-06-01"; }},
        {"a version that reads as 0", [](auto& s) { s.update.newest_version = "new"; }},
        {"no section of the program",
            [](auto& s) { s.update.manifest_text = "软件名称：Other\r\n最新版本：2099\r\n"_gbk; }},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // The scenario is reset to its default before the case's change, so changes do not build
        // up from one case to the next.
        market.Configure([](auto& s) { s.update = {}; });
        market.Configure(test_case.change);
        desktop.message_boxes.clear();
        window = testing::MemoryUpdateWindow();
        host.main_window_shown = 0;
        CreateWindow();
        ExpectOneBox("暂时还没有新版本！"_gbk, "无需升级"_gbk, OkBox);
        EXPECT_EQ(host.main_window_shown, 1);
        EXPECT_TRUE(window.destroyed);
    }
}

TEST_F(UpdateCheck, QuestionShowsTheProgramsOwnSection)
{
    struct Case {
        char const* name;
        std::function<void(market::Scenario&)> change;
        Text question;
    };
    // With another product's section first, the question still shows this program's section. Notes
    // made only of blanks (ASCII spaces, a full-width space, an empty note) are dropped together
    // with the blank line that would have followed them.
    Case const cases[] = {
        {"another product's section first", [](auto& s) { s.update.other_product_first = true; },
            DefaultQuestion()},
        {"notes of blanks",
            [](auto& s) {
                s.update.release_notes = {"   ", "　"_gbk, ""};
            },
            "最新版本：20120105\r\n\r\n是否现在开始更新？"_gbk},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        market.Configure([](auto& s) { s.update = {}; });
        market.Configure(test_case.change);
        desktop.message_boxes.clear();
        desktop.next_answer = MessageBoxAnswer::No;
        CreateWindow();
        ExpectOneBox(test_case.question, "发现新版"_gbk, YesNoBox);
    }
}

TEST_F(UpdateCheck, UnreachableServerOrErrorPageLeavesTheWindowOpen)
{
    struct Case {
        char const* name;
        Text server;
    };
    // A market that is started and then stopped gives an address where nothing listens.
    market::SampleMarket stopped;
    ASSERT_TRUE(stopped.Start());
    Text const stopped_server = stopped.Endpoints().UpdateServer;
    stopped.Stop();
    Case const cases[] = {
        {"nothing listens", stopped_server},
        // The item search host has no manifest: its reply is an error page.
        {"an error page", market.Endpoints().ItemSearchHost},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        desktop.message_boxes.clear();
        window = testing::MemoryUpdateWindow();
        host.main_window_shown = 0;
        AutoUpdate& update = CreateWindow(test_case.server);
        ExpectOneBox("服务器连接失败，请稍候再试。"_gbk, "自动升级"_gbk, OkBox);
        // Unlike the "no newer version" case, a failed connection leaves the window open.
        EXPECT_FALSE(window.destroyed);
        EXPECT_EQ(host.main_window_shown, 1);
        // No download has started: closing the window ends the program.
        EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
    }
}
// A build without an update key (or with one that is no minisign key) offers no update: the
// check says so, reads nothing from the update server and downloads nothing.
TEST_F(UpdateCheck, BuildWithoutAnUpdateKeySaysSoAndReadsNothing)
{
    // An empty key, and a text that starts like a key but does not decode as one.
    for (Text const& key : {Text(""), Text("RWnot a key")}) {
        SCOPED_TRACE(key);
        desktop.message_boxes.clear();
        desktop.next_answer = MessageBoxAnswer::Yes;
        window = testing::MemoryUpdateWindow();
        host.main_window_shown = 0;
        AutoUpdate& update = CreateWindow(std::nullopt, key);
        ExpectOneBox("本版本不支持自动升级。"_gbk, "自动升级"_gbk, OkBox);
        EXPECT_EQ(host.main_window_shown, 1);
        EXPECT_TRUE(window.destroyed);
        EXPECT_EQ(update.Transfer().State(), DownloadState::Idle);

        // Asked to download all the same, it refuses with the same words.
        desktop.message_boxes.clear();
        // A direct call to StartUpdateDownload is refused too, and the transfer stays Idle.
        update.StartUpdateDownload(market.View().DownloadAddress(), {"20120105", "20111226"});
        EXPECT_EQ(update.Transfer().State(), DownloadState::Idle);
        ExpectOneBox("本版本不支持自动升级。"_gbk, "自动升级"_gbk, OkBox);
    }
    // Checked after both keys, so neither creation nor the direct download call reached the update
    // host.
    EXPECT_TRUE(market.Requests(market::MarketHost::Update).empty());
    // TMP is where a download would have been written.
    EXPECT_FALSE(fs::exists(program.directory / "TMP"));
}

}
}
