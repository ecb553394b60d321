#include "loopback_files.h"
#include "support/background_work.h"
#include "support/files.h"
#include "support/memory_update_window.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "update/auto_update.h"
#include "update/replace_script.h"
#include "update_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto EndOfTransfer = 60s;
constexpr std::size_t FileSize = 100000;
constexpr std::string_view DownloadFailedMessage = "更新文件下载失败，程序没有更改。";

using testing::FileBytes;

// The update window with its download, in a program folder of its own.
class UpdateDownloadTest : public ::testing::Test {
protected:
    UpdateDownloadTest() { update.PrepareProgressCanvas(); }

    // Runs the events of the download on this thread until it has ended and all are done.
    void RunDownload()
    {
        ASSERT_TRUE(testing::WaitUntilDownloadEnded(update.Transfer(), EndOfTransfer));
        host.calls.RunPending();
    }

    std::vector<int> Percentages() const
    {
        std::vector<int> percentages;
        for (auto const& line : window.canvas_lines) {
            EXPECT_EQ(line.back(), '%') << line;
            percentages.push_back(std::stoi(line));
        }
        return percentages;
    }

    void ExpectOneRefusal(std::string_view message) const
    {
        ASSERT_EQ(desktop.message_boxes.size(), 1u);
        EXPECT_EQ(GbkToUtf8(desktop.message_boxes[0].text), message);
        EXPECT_EQ(desktop.message_boxes[0].caption, "自动升级"_gbk);
    }

    testing::LoopbackFiles server {std::string(FileSize, 'n')};
    testing::TemporaryFolder folder {"update"};
    ProgramFile program {folder.Path(), "velmora"};
    testing::MemoryUpdateWindow window;
    testing::RecordingUpdateHost host;
    testing::RecordingDesktop desktop;
    WindowlessEventPump pump;
    AutoUpdate update {window, host, desktop, pump, testing::SigningEndpoints(), program};
};

TEST_F(UpdateDownloadTest, FinishedDownloadShowsProgressAndHandsOverToTheScript)
{
    update.StartUpdateDownload("  " + server.Address("/file") + " ", testing::ServedRelease());
    RunDownload();

    EXPECT_EQ(window.caption, "正在更新"_gbk);
    EXPECT_EQ(window.progress, 100);
    std::vector<int> const percentages = Percentages();
    ASSERT_FALSE(percentages.empty());
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    EXPECT_EQ(percentages.back(), 100);
    // The bar runs from (-1, -1) to the percentage of the canvas width, its fraction dropped,
    // down to the canvas's height.
    ASSERT_EQ(window.rectangles.size(), percentages.size());
    for (std::size_t index = 0; index < percentages.size(); ++index) {
        int const right = static_cast<int>(-1 + 408 / 100.0 * percentages[index]);
        EXPECT_EQ(window.rectangles[index], (CanvasRectangle {-1, -1, right, 16}));
    }
    EXPECT_EQ(window.write_position, (testing::MemoryUpdateWindow::Point {408 / 2 - 5, 3}));

    fs::path const script = ReplaceScriptPath(NativeScriptKind(), program);
    EXPECT_EQ(FileBytes(program.directory / "TMP"), server.FileBytes());
    EXPECT_EQ(FileBytes(script), ReplaceScriptText(NativeScriptKind(), program, getpid()));
    EXPECT_EQ(host.started_scripts, std::vector<fs::path> {script});
    EXPECT_EQ(host.end_requests, 1);
}

// A reply without a length cannot be told from a cut one: nothing is installed.
TEST_F(UpdateDownloadTest, DownloadWithoutALengthIsRefused)
{
    update.StartUpdateDownload(server.Address("/unsized"), testing::ServedRelease());
    RunDownload();
    EXPECT_EQ(update.Transfer().State(), DownloadState::Failed);
    EXPECT_EQ(window.progress, 0);
    ExpectOneRefusal(DownloadFailedMessage);
    EXPECT_FALSE(fs::exists(program.directory / "TMP"));
    EXPECT_TRUE(host.started_scripts.empty());
    EXPECT_EQ(host.end_requests, 0);
}

// The reply announced the file's length, a part came and the connection closed: the window
// says the download failed, the bar goes back to 0 and the window can be closed.
TEST_F(UpdateDownloadTest, DownloadCutOffSaysSoAndTheWindowCanBeClosed)
{
    update.StartUpdateDownload(server.Address("/cut"), testing::ServedRelease());
    RunDownload();
    int const last_percent = testing::LoopbackFiles::CutOffAfter * 100 / static_cast<int>(FileSize);
    EXPECT_EQ(Percentages().back(), last_percent);
    EXPECT_EQ(window.progress, 0);
    ExpectOneRefusal(DownloadFailedMessage);
    EXPECT_TRUE(host.started_scripts.empty());
    EXPECT_FALSE(fs::exists(program.directory / "TMP"));
    EXPECT_FALSE(fs::exists(ReplaceScriptPath(NativeScriptKind(), program)));

    EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
    EXPECT_EQ(host.end_requests, 1);
}

TEST_F(UpdateDownloadTest, ErrorPageLeavesTheBarAtZeroAndCloseEndsTheProgram)
{
    update.StartUpdateDownload(server.Address("/missing"), testing::ServedRelease());
    RunDownload();
    EXPECT_EQ(window.progress, 0);
    EXPECT_EQ(window.caption, "自动更新"_gbk);
    EXPECT_TRUE(window.canvas_lines.empty());
    EXPECT_TRUE(host.started_scripts.empty());

    EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
    EXPECT_EQ(host.end_requests, 1);
}

TEST_F(UpdateDownloadTest, EmptyOrNonHttpAddressStartsNoDownload)
{
    for (Text address : {Text(""), Text("   "), Text("ftp://127.0.0.1/file"), Text("/update/new")}) {
        update.StartUpdateDownload(address, testing::ServedRelease());
        EXPECT_EQ(update.Transfer().State(), DownloadState::Idle) << address;
    }
    EXPECT_EQ(host.calls.RunPending(), 0);
    EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
}

TEST_F(UpdateDownloadTest, ScriptThatCannotBeStartedKeepsTheProgramRunning)
{
    host.script_starts = false;
    update.StartUpdateDownload(server.Address("/file"), testing::ServedRelease());
    RunDownload();
    EXPECT_EQ(host.started_scripts.size(), 1u);
    EXPECT_EQ(host.end_requests, 0);
    // Nothing is under way any more: the window may be closed.
    EXPECT_EQ(window.progress, 0);
}

// A program folder that is not absolute would put TMP and the script wherever the program
// was started from: the update refuses with a message and writes nothing.
TEST_F(UpdateDownloadTest, ProgramFolderThatIsNotAbsoluteIsRefused)
{
    testing::TemporaryFolder working("working");
    fs::path const previous = fs::current_path();
    fs::current_path(working.Path());
    for (ProgramFile const& relative :
        {ProgramFile {"", ""}, ProgramFile {"", "velmora"}, ProgramFile {"bin", "velmora"}}) {
        SCOPED_TRACE(relative.FullPath().string());
        AutoUpdate refused {window, host, desktop, pump, testing::SigningEndpoints(), relative};
        refused.StartUpdateDownload(server.Address("/file"), testing::ServedRelease());
        EXPECT_TRUE(testing::WaitUntilDownloadEnded(refused.Transfer(), EndOfTransfer));
        host.calls.RunPending();
        EXPECT_EQ(refused.Transfer().State(), DownloadState::Idle);
    }
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(working.Path()));
    EXPECT_TRUE(host.started_scripts.empty());
    ASSERT_EQ(desktop.message_boxes.size(), 3u);
    EXPECT_EQ(desktop.message_boxes[0].caption, "自动升级"_gbk);
}

// A program whose file was replaced or deleted while it ran has no file to update: the
// system names it "… (deleted)". The update refuses with a message and writes nothing.
TEST_F(UpdateDownloadTest, ProgramFileReplacedWhileRunningIsRefused)
{
    ProgramFile const deleted = ProgramFileFromExecutableLink(folder.Path() / "velmora (deleted)");
    AutoUpdate refused {window, host, desktop, pump, testing::SigningEndpoints(), deleted};
    refused.StartUpdateDownload(server.Address("/file"), testing::ServedRelease());
    EXPECT_TRUE(testing::WaitUntilDownloadEnded(refused.Transfer(), EndOfTransfer));
    host.calls.RunPending();
    EXPECT_EQ(refused.Transfer().State(), DownloadState::Idle);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_TRUE(host.started_scripts.empty());
    ASSERT_EQ(desktop.message_boxes.size(), 1u);
    EXPECT_EQ(desktop.message_boxes[0].caption, "自动升级"_gbk);
    // A name that only ends in the words is a name like any other.
    EXPECT_EQ(ProgramFileFromExecutableLink("/opt/velmora(deleted)").name, fs::path("velmora(deleted)"));
}

// Links planted in the program's folder under the names TMP and 5.sh lead nowhere: both
// files are made fresh (TMP readable by the owner only until it is complete, the script
// runnable by the owner only), the files the links pointed at stay as they were, and the
// new program gets the old program's mode.
TEST_F(UpdateDownloadTest, PlantedLinksAreReplacedByFreshFiles)
{
    testing::TemporaryFolder elsewhere("elsewhere");
    fs::path const victim_of_tmp = elsewhere / "victim one";
    fs::path const victim_of_script = elsewhere / "victim two";
    std::ofstream(victim_of_tmp) << "kept one";
    std::ofstream(victim_of_script) << "kept two";
    fs::path const script = ReplaceScriptPath(NativeScriptKind(), program);
    fs::create_symlink(victim_of_tmp, DownloadTargetPath(program));
    fs::create_symlink(victim_of_script, script);
    std::ofstream(program.FullPath()) << "old program";
    fs::perms const old_mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    fs::permissions(program.FullPath(), old_mode);

    // TMP as the download leaves it, before the program takes it over.
    fs::perms tmp_mode_while_downloading = fs::perms::unknown;
    update.StartUpdateDownload(server.Address("/file"), testing::ServedRelease());
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(update.Transfer(), EndOfTransfer));
    tmp_mode_while_downloading = fs::symlink_status(DownloadTargetPath(program)).permissions();
    host.calls.RunPending();

    EXPECT_EQ(FileBytes(victim_of_tmp), "kept one");
    EXPECT_EQ(FileBytes(victim_of_script), "kept two");
    EXPECT_EQ(tmp_mode_while_downloading, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(DownloadTargetPath(program))));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(script)));
    EXPECT_EQ(FileBytes(DownloadTargetPath(program)), server.FileBytes());
    EXPECT_EQ(fs::status(DownloadTargetPath(program)).permissions(), old_mode);
    EXPECT_EQ(fs::status(script).permissions(), fs::perms::owner_all);
    EXPECT_EQ(host.started_scripts, std::vector<fs::path> {script});
}

TEST_F(UpdateDownloadTest, TaskRecordHoldsStartValuesThenTheUpdateValues)
{
    TaskParam const fresh;
    EXPECT_EQ(fresh.address, "");
    EXPECT_EQ(fresh.target_file, "");
    EXPECT_EQ(fresh.connect_time_limit_ms, 20000);
    EXPECT_EQ(fresh.stall_time_limit_ms, 20000);
    EXPECT_FALSE(fresh.event_routine);

    update.StartUpdateDownload(" " + server.Address("/file") + "　"_gbk, testing::ServedRelease());
    TaskParam const& task = update.Task();
    EXPECT_EQ(task.address, server.Address("/file"));
    EXPECT_EQ(task.target_file, program.directory / "TMP");
    EXPECT_EQ(task.connect_time_limit_ms, 5000);
    EXPECT_EQ(task.stall_time_limit_ms, 10000);
    EXPECT_TRUE(task.event_routine);
    RunDownload();
}

// The window closed during a download: the download stops as its update goes, and what it
// reports then reaches nothing: no message, no use of the update that is gone.
TEST_F(UpdateDownloadTest, DownloadStoppedByClosingReportsToNothing)
{
    std::optional<AutoUpdate> closing;
    closing.emplace(window, host, desktop, pump, testing::SigningEndpoints(), program);
    closing->StartUpdateDownload(server.Address("/trickle"), testing::ServedRelease());
    closing.reset();
    EXPECT_GT(host.calls.RunPending(), 0);
    EXPECT_TRUE(desktop.message_boxes.empty());
    EXPECT_FALSE(fs::exists(program.directory / "TMP"));
}

// Whatever the failure (an error status, a broken transfer, after some progress or none),
// the window says so once and puts the bar back to 0.
TEST_F(UpdateDownloadTest, FailedDownloadEventSaysSoAndResetsTheBar)
{
    struct Case {
        char const* what;
        int progress_before;
        DownloadFailed failure;
    };
    Case const cases[] = {
        {"an error status", 0, DownloadFailed {DownloadFault::Status, 404, "HTTP 404", 0}},
        {"a reset after half", 50,
            DownloadFailed {DownloadFault::Incomplete, 0, "the reply ended after 1234 of 2468 bytes", 1234}},
        {"a time-out near the end", 99,
            DownloadFailed {DownloadFault::Transfer, 0, "no byte within 10 seconds", 99000}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.message_boxes.clear();
        window.progress = c.progress_before;
        update.OnDownloadEvent(c.failure);
        EXPECT_EQ(window.progress, 0);
        ExpectOneRefusal(DownloadFailedMessage);
    }
    EXPECT_EQ(host.end_requests, 0);
    EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
}

TEST(DownloadPercent, DropsTheFractionAndStaysInRange)
{
    struct Case {
        std::int64_t done;
        double total;
        int percent;
    };
    Case const cases[] = {
        {0, 1000, 0},
        {999, 1000, 99},
        {1000, 1000, 100},
        {1, 3, 33},
        {2, 3, 66},
        {500, 0, 0}, // unknown size
        {2000, 1000, 100},
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(DownloadPercent(test_case.done, test_case.total), test_case.percent)
            << test_case.done << "/" << test_case.total;
}

}
}
