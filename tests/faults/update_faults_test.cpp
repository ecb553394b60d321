// The update window against an update server that fails: the manifest check ends with the
// message box the reply deserves, and a download that does not arrive whole never replaces
// the program and leaves no file behind.
#include "fault_cases.h"
#include "limit_passing_pump.h"
#include "support/background_work.h"
#include "support/temporary_folder.h"

#include "market/sample_market.h"
#include "support/files.h"
#include "support/memory_update_window.h"
#include "support/recording_desktop.h"
#include "update/auto_update.h"
#include "update/replace_script.h"
#include "update/update_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using market::MarketHost;
using namespace std::chrono_literals;

// The program file before any update. ExpectProgramUntouched compares it byte for byte, so even a
// partial overwrite shows up.
constexpr std::string_view OldProgram = "#!/bin/sh\necho the program as it was\n";
// At this size, a download cut at half has done exactly 100000 bytes.
constexpr std::size_t NewProgramSize = 200000;
// How long a download test waits for the transfer to end before its assertion fails.
constexpr auto EndOfTransfer = 60s;

// Pseudo-random bytes that are the same on every run for a given size and seed, because
// std::mt19937's sequence is fixed by the standard. Any byte value from 0 to 255 can appear, so
// the result is not text in any encoding.
std::string Noise(std::size_t size, std::uint32_t seed)
{
    std::mt19937 noise(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(noise));
    return bytes;
}

class UpdateFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = market.Start();
        ASSERT_TRUE(started) << started.message;
        // The old program is written before any window exists, so there is a file for an update to
        // replace. Binary mode keeps the newlines as they are.
        std::ofstream(program.FullPath(), std::ios::binary) << OldProgram;
        // Seed 7 makes the update file; the garbage manifest uses seed 11, so the two never match.
        market.Configure([](market::Scenario& s) { s.update.program_file = Noise(NewProgramSize, 7); });
    }

    // Ends the update window while the market, folder and recorders it was built with still exist.
    void TearDown() override { m_update.reset(); }

    // Builds the window with the pump the test chooses. The manifest check runs inside
    // OnWindowCreated, so by the time this returns its message boxes are already recorded.
    AutoUpdate& CreateWindow(EventPump& pump)
    {
        m_update.emplace(window, host, desktop, pump, market.Endpoints(), program);
        m_update->OnWindowCreated();
        return *m_update;
    }

    // The check showed exactly one message box, with this text and caption (UTF-8).
    void ExpectOnlyBox(std::string const& text, std::string const& caption) const
    {
        // Asserting the count first keeps the index below from reading an empty list.
        ASSERT_EQ(desktop.message_boxes.size(), 1u);
        // The desktop records GBK, so the text is converted before it is compared with the UTF-8
        // literals.
        EXPECT_EQ(GbkToUtf8(desktop.message_boxes[0].text), text);
        EXPECT_EQ(GbkToUtf8(desktop.message_boxes[0].caption), caption);
    }

    void ExpectProgramUntouched() const
    {
        EXPECT_EQ(testing::FileBytes(program.FullPath()), std::string(OldProgram));
        // "TMP" is where the downloaded file lands; a completed download test finds the new
        // program there.
        EXPECT_FALSE(fs::exists(program.directory / "TMP"));
        EXPECT_FALSE(fs::exists(ReplaceScriptPath(NativeScriptKind(), program)));
        EXPECT_TRUE(host.started_scripts.empty());
    }

    market::SampleMarket market;
    testing::TemporaryFolder folder {"faults"};
    ProgramFile program {folder.Path(), "velmora"};
    testing::MemoryUpdateWindow window;
    testing::RecordingUpdateHost host;
    testing::RecordingDesktop desktop;
    // The default pump. The time-limit test passes a LimitPassingPump in its place.
    WindowlessEventPump pump;

private:
    // Optional so each test can build the window with its own pump after the fixture is set up.
    std::optional<AutoUpdate> m_update;
};

// The question a full manifest of the sample market asks.
std::string Question()
{
    // This must match the sample market's manifest text, with its CRLF line breaks.
    return "最新版本：20120105\r\n\r\n店铺搜索支持按类目翻页采集。\r\n修正宝贝评价页的昵称截取。\r\n\r\n是否"
           "现在开始更新？";
}

// Which message box the manifest check should end with under a given fault.
enum class Answer { ServerFailed, NothingNewer, NewVersion };

struct ManifestFault {
    testing::FaultCase fault;
    Answer answer;
};

void PrintTo(ManifestFault const& c, std::ostream* out)
{
    *out << c.fault.name;
}

class ManifestFaults : public UpdateFaults, public ::testing::WithParamInterface<ManifestFault> { };

TEST_P(ManifestFaults, CheckEndsWithTheBoxTheReplyDeserves)
{
    ManifestFault const& c = GetParam();
    market.Configure([&](market::Scenario& s) {
        c.fault.apply(s, MarketHost::Update);
        // Faults hit only paths under "/update/", the manifest check, so downloads are unaffected.
        s.faults_only_for[MarketHost::Update] = "/update/";
    });
    // Answering No means a found version is never downloaded; the check ends at its question.
    desktop.next_answer = MessageBoxAnswer::No;
    AutoUpdate& update = CreateWindow(pump);

    switch (c.answer) {
    case Answer::ServerFailed:
        ExpectOnlyBox("服务器连接失败，请稍候再试。", "自动升级");
        // The window stays for the user to close; the main window is back.
        EXPECT_FALSE(window.destroyed);
        EXPECT_EQ(host.main_window_shown, 1);
        // After a failed check the window is not destroyed, and a close request is allowed.
        EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
        break;
    case Answer::NothingNewer:
        ExpectOnlyBox("暂时还没有新版本！", "无需升级");
        EXPECT_TRUE(window.destroyed);
        EXPECT_EQ(host.main_window_shown, 1);
        break;
    case Answer::NewVersion:
        // Answered 否: the main window is back.
        ExpectOnlyBox(Question(), "发现新版");
        EXPECT_EQ(host.main_window_shown, 1);
        break;
    }
    // No case starts a transfer: the check either fails, finds nothing or is answered No.
    EXPECT_EQ(update.Transfer().State(), DownloadState::Idle);
    ExpectProgramUntouched();
}

testing::FaultCase GarbageManifest()
{
    // All of the bytes arrive, but they are noise; the cases below expect this to read as nothing
    // newer.
    return {"manifest_of_garbage",
        [](market::Scenario& s, MarketHost) { s.update.manifest_text = Noise(4096, 11); },
        testing::Arrival::Everything};
}

// Garbage and random bytes read as nothing newer, and a silent server or a redirect loop reads as
// a failed server. A slow trickle, a header block, odd Set-Cookie lines and invalid GBK still let
// the manifest through, so the question appears.
INSTANTIATE_TEST_SUITE_P(Manifest, ManifestFaults,
    ::testing::Values(ManifestFault {GarbageManifest(), Answer::NothingNewer},
        ManifestFault {
            testing::Damage("random_bytes", market::PageDamage::RandomBytes, testing::Arrival::Nothing),
            Answer::NothingNewer},
        ManifestFault {testing::NeverAnswers(), Answer::ServerFailed},
        ManifestFault {testing::RedirectLoop(), Answer::ServerFailed},
        ManifestFault {testing::TricklesAByteASecond(), Answer::NewVersion},
        ManifestFault {testing::HeaderBlock(), Answer::NewVersion},
        ManifestFault {testing::OddSetCookieLines(), Answer::NewVersion},
        ManifestFault {
            testing::Damage("invalid_gbk", market::PageDamage::InvalidGbk, testing::Arrival::Everything),
            Answer::NewVersion}),
    [](auto const& info) { return info.param.fault.name; });

TEST_F(UpdateFaults, ManifestWhoseTimeLimitRunsOutReadsAsAFailedServer)
{
    market.Configure([](market::Scenario& s) {
        // The server holds the manifest for 60s. The LimitPassingPump reports the fetch's time
        // limit as passed, so the test does not sit through the hold.
        s.paces[MarketHost::Update].never_answers = true;
        s.silent_hold = 60s;
    });
    testing::LimitPassingPump pump_without_events;
    CreateWindow(pump_without_events);
    ExpectOnlyBox("服务器连接失败，请稍候再试。", "自动升级");
    ExpectProgramUntouched();
}

struct DownloadFault {
    testing::FaultCase fault;
    // Whether the whole file is expected to arrive despite the fault.
    bool completes;
};

void PrintTo(DownloadFault const& c, std::ostream* out)
{
    *out << c.fault.name;
}

class DownloadFaults : public UpdateFaults, public ::testing::WithParamInterface<DownloadFault> { };

TEST_P(DownloadFaults, OnlyAWholeFileReplacesTheProgram)
{
    DownloadFault const& c = GetParam();
    market.Configure([&](market::Scenario& s) {
        c.fault.apply(s, MarketHost::Update);
        // Faults hit only "/download/", so the manifest arrives whole, the question appears and
        // the Yes below starts the download.
        s.faults_only_for[MarketHost::Update] = "/download/";
    });
    desktop.next_answer = MessageBoxAnswer::Yes;
    AutoUpdate& update = CreateWindow(pump);
    // The transfer ends on a worker thread; the outcome is handled only once the pending host
    // calls below run.
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(update.Transfer(), EndOfTransfer));
    // Runs the calls queued for the window's thread, where the finished or failed download is
    // acted on.
    host.calls.RunPending();

    if (c.completes) {
        // A completed download writes the file to "TMP", starts one replace script and asks the
        // program to end once.
        EXPECT_EQ(window.progress, 100);
        EXPECT_EQ(
            testing::FileBytes(program.directory / "TMP"), market.CurrentScenario().update.program_file);
        EXPECT_EQ(host.started_scripts.size(), 1u);
        EXPECT_EQ(host.end_requests, 1);
        return;
    }
    ExpectProgramUntouched();
    EXPECT_EQ(host.end_requests, 0);
    EXPECT_EQ(update.Transfer().State(), DownloadState::Failed);
    // The window says the download failed and puts the bar back to 0: the close ends the
    // program.
    EXPECT_EQ(window.progress, 0);
    // The boxes are the new-version question, then the failure box.
    ASSERT_EQ(desktop.message_boxes.size(), 2u);
    EXPECT_EQ(desktop.message_boxes[1].caption, "自动升级"_gbk);
    // After a failure, closing the window is what ends the program: end_requests goes from 0 to 1.
    EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
    EXPECT_EQ(host.end_requests, 1);
}

// Cut-off, reset, silent and redirect-loop transfers fail. A trickle or a header block still
// delivers the whole file.
INSTANTIATE_TEST_SUITE_P(ProgramFile, DownloadFaults,
    ::testing::Values(DownloadFault {testing::Damage("cut_off_at_half", market::PageDamage::ConnectionDropped,
                                         testing::Arrival::Beginning),
                          false},
        DownloadFault {
            testing::Damage("reset_at_half", market::PageDamage::ResetMidBody, testing::Arrival::Beginning),
            false},
        DownloadFault {testing::NeverAnswers(), false}, DownloadFault {testing::RedirectLoop(), false},
        DownloadFault {testing::TricklesAByteASecond(), true}, DownloadFault {testing::HeaderBlock(), true}),
    [](auto const& info) { return info.param.fault.name; });

TEST_F(UpdateFaults, DownloadCutOffAtHalfSaysSoAndTheWindowCloses)
{
    market.Configure([](market::Scenario& s) {
        s.damage[MarketHost::Update] = market::PageDamage::ConnectionDropped;
        s.faults_only_for[MarketHost::Update] = "/download/";
    });
    desktop.next_answer = MessageBoxAnswer::Yes;
    AutoUpdate& update = CreateWindow(pump);
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(update.Transfer(), EndOfTransfer));
    host.calls.RunPending();
    // Half the file arrived before the connection closed; the bar showed it, then the
    // window said the download failed and put the bar back to 0.
    EXPECT_EQ(update.Transfer().BytesDone(), static_cast<std::int64_t>(NewProgramSize / 2));
    ASSERT_FALSE(window.canvas_lines.empty());
    // The last progress text drawn is "50%", even though the bar itself is then reset to 0.
    EXPECT_EQ(window.canvas_lines.back(), "50%");
    EXPECT_EQ(window.progress, 0);
    ASSERT_EQ(desktop.message_boxes.size(), 2u);
    EXPECT_EQ(GbkToUtf8(desktop.message_boxes[1].text), "更新文件下载失败，程序没有更改。");
    EXPECT_EQ(desktop.message_boxes[1].caption, "自动升级"_gbk);
    EXPECT_EQ(update.OnCloseRequest(), CloseAnswer::Allow);
    ExpectProgramUntouched();
}

}
}
