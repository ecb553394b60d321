/*
 * Tests Download, which takes one TaskParam at a time, fetches its http or https address into the
 * target file, and reports DownloadStarted, DownloadProgress, then DownloadFinished or
 * DownloadFailed through the task's event routine. Each test gets a LoopbackFiles server holding
 * 100000 sample bytes behind several routes, an EventLog, and a temporary folder for the target. A
 * test adds a task and waits until the download has ended. It then checks State(), BytesDone(),
 * the order of event kinds and the target file, which must exist only after a complete transfer.
 */
#include "form/program_file.h"
#include "loopback_files.h"
#include "support/background_work.h"
#include "support/files.h"
#include "support/temporary_folder.h"
#include "update/download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits for a download in a test; generous, as machines are shared. Not a timing check.
constexpr auto EndOfTransfer = 60s;

// Byte i is i*7 mod 251; for example, index 36 gives 252 mod 251 = 1. As 251 is prime, the pattern
// repeats only every 251 bytes, so a chunk written at a wrong offset does not compare equal unless
// it is off by a multiple of 251. Index 0 gives a NUL byte, so the body is no C string.
std::string SampleBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<char>(index * 7 % 251);
    return bytes;
}

// The kind of an event, so that a test can state the order the events came in.
enum class EventKind { Started, Progress, Finished, Failed };

// Records every event a download sends. The mutex guards the list, as the routine may add events
// while the test reads them.
class EventLog {
public:
    // The routine holds this, so the log must outlive every download given it. Each test's
    // downloads are locals that end before the fixture's log does.
    DownloadEventRoutine Routine()
    {
        return [this](int, DownloadEvent const& event) {
            std::lock_guard lock(m_mutex);
            m_events.push_back(event);
        };
    }
    // A copy taken under the lock, so the caller can walk it while events still come in.
    std::vector<DownloadEvent> Events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // The kinds in order, a run of progress events counted once.
    std::vector<EventKind> Kinds() const
    {
        std::vector<EventKind> kinds;
        for (auto const& event : Events()) {
            // Relies on EventKind listing the kinds in the order of DownloadEvent's alternatives;
            // reordering either one makes the kinds wrong.
            auto const kind = static_cast<EventKind>(event.index());
            // Only a change of kind is kept: Started, Progress, Progress, Finished becomes
            // Started, Progress, Finished.
            if (kinds.empty() || kinds.back() != kind)
                kinds.push_back(kind);
        }
        return kinds;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<DownloadEvent> m_events;
};

// A loopback port that was free a moment ago: nothing listens there.
int ClosedPort()
{
    // Port 0, from the zeroed address, lets the system pick a free port, and getsockname reads
    // which one. Closing the socket leaves nothing listening, so a connection there is refused.
    int const socket_handle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(socket_handle, reinterpret_cast<sockaddr*>(&address), &length);
    close(socket_handle);
    return ntohs(address.sin_port);
}

class DownloadTest : public ::testing::Test {
protected:
    // A task for the fixture's target and log. Tests that run several cases swap in a per-case
    // log, so the cases' events do not mix.
    TaskParam Task(std::string const& address)
    {
        TaskParam task;
        task.address = address;
        task.target_file = Target();
        task.event_routine = log.Routine();
        return task;
    }
    fs::path Target() const { return m_folder / "TMP"; }
    std::optional<std::string> TargetBytes() const { return testing::FileBytes(Target()); }

    testing::LoopbackFiles server {SampleBytes(100000)};
    EventLog log;

private:
    testing::TemporaryFolder m_folder {"download"};
};

TEST_F(DownloadTest, WholeFileRaisesStartProgressAndFinish)
{
    struct Case {
        char const* path;
        std::int64_t announced;
    };
    // /moved must end as /file does, with the whole file and the same announced size.
    Case const cases[] = {
        {"/file", 100000},
        {"/moved", 100000},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.path);
        // A fresh log and Download for each case, so a case's kinds and BytesDone are its own.
        EventLog case_log;
        Download download;
        TaskParam task = Task(server.Address(test_case.path));
        task.event_routine = case_log.Routine();
        ASSERT_TRUE(download.AddTask(task));
        ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));

        EXPECT_EQ(download.State(), DownloadState::Finished);
        EXPECT_EQ(download.BytesDone(), 100000);
        EXPECT_EQ(TargetBytes(), server.FileBytes());
        auto const events = case_log.Events();
        EXPECT_EQ(case_log.Kinds(),
            (std::vector<EventKind> {EventKind::Started, EventKind::Progress, EventKind::Finished}));
        ASSERT_GE(events.size(), 3u);
        ASSERT_TRUE(std::holds_alternative<DownloadStarted>(events.front()));
        // The announced size is the file's length, 100000.
        EXPECT_EQ(std::get<DownloadStarted>(events.front()).total_size, test_case.announced);
        // Progress counts up to the whole file.
        std::int64_t previous = 0;
        // Every progress event must count more bytes than the one before, and the last must reach
        // 100000.
        for (auto const& event : events) {
            auto const* progress = std::get_if<DownloadProgress>(&event);
            if (!progress)
                continue;
            EXPECT_GT(progress->bytes_done, previous);
            previous = progress->bytes_done;
        }
        EXPECT_EQ(previous, 100000);
    }
}

TEST_F(DownloadTest, IncompleteOrErrorReplyNeverFinishesAndLeavesNoFile)
{
    // A reply without a length cannot be told from a cut one: it is refused too.
    char const* const paths[] = {"/missing", "/cut", "/empty", "/no-such-route", "/unsized"};
    for (char const* path : paths) {
        SCOPED_TRACE(path);
        // A stale file is planted under the target's name, so the check at the end proves that a
        // failure removes it, not only that it was never made.
        std::ofstream(Target()) << "left from before";
        EventLog case_log;
        Download download;
        TaskParam task = Task(server.Address(path));
        task.event_routine = case_log.Routine();
        ASSERT_TRUE(download.AddTask(task));
        ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));

        EXPECT_EQ(download.State(), DownloadState::Failed);
        auto const kinds = case_log.Kinds();
        // No Finished anywhere, even before the failure, and Failed comes last.
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EventKind::Finished), 0);
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.back(), EventKind::Failed);
        EXPECT_FALSE(fs::exists(Target()));
    }
}

// The target is made fresh for the owner alone: a link planted under its name is removed,
// not written through.
TEST_F(DownloadTest, TargetIsAFreshFileOfTheOwnerNeverALink)
{
    testing::TemporaryFolder elsewhere("elsewhere");
    // The victim lies outside the download's folder, and the link at the target points to it.
    fs::path const victim = elsewhere / "victim";
    std::ofstream(victim) << "kept";
    fs::create_symlink(victim, Target());
    Download download;
    ASSERT_TRUE(download.AddTask(Task(server.Address("/file"))));
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
    EXPECT_EQ(download.State(), DownloadState::Finished);
    // The victim keeps its text, so nothing was written through the link.
    EXPECT_EQ(testing::FileBytes(victim), "kept");
    // symlink_status does not follow links, so this fails if the link is still there. The target
    // must be a regular file that only its owner can read and write.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Target())));
    EXPECT_EQ(fs::status(Target()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(TargetBytes(), server.FileBytes());
}

TEST_F(DownloadTest, CutOffReplyReportsTheProgressItMade)
{
    Download download;
    ASSERT_TRUE(download.AddTask(Task(server.Address("/cut"))));
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
    // Started, progress, then Failed: the cut reply still announced 100000 bytes.
    EXPECT_EQ(
        log.Kinds(), (std::vector<EventKind> {EventKind::Started, EventKind::Progress, EventKind::Failed}));
    ASSERT_TRUE(std::holds_alternative<DownloadStarted>(log.Events().front()));
    EXPECT_EQ(std::get<DownloadStarted>(log.Events().front()).total_size, 100000);
    ASSERT_TRUE(std::holds_alternative<DownloadFailed>(log.Events().back()));
    // Both the failure event and BytesDone count exactly the bytes received before the cut.
    EXPECT_EQ(std::get<DownloadFailed>(log.Events().back()).bytes_done, testing::LoopbackFiles::CutOffAfter);
    EXPECT_EQ(download.BytesDone(), testing::LoopbackFiles::CutOffAfter);
}

TEST_F(DownloadTest, UnreachableServerFails)
{
    std::string const address = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/file";
    Download download;
    ASSERT_TRUE(download.AddTask(Task(address)));
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
    EXPECT_EQ(download.State(), DownloadState::Failed);
    // Only Failed: with no reply there is nothing to start.
    EXPECT_EQ(log.Kinds(), std::vector<EventKind> {EventKind::Failed});
}

TEST_F(DownloadTest, FailureSaysWhetherTheReplyStatusOrTheTransferRefusedIt)
{
    struct Case {
        std::string address;
        DownloadFault fault;
        long http_status;
    };
    // http_status is nonzero only for a Status fault. A refused connection is a Transfer fault,
    // and a cut or unsized body is Incomplete.
    Case const cases[] = {
        {server.Address("/missing"), DownloadFault::Status, 404},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/file", DownloadFault::Transfer, 0},
        {server.Address("/cut"), DownloadFault::Incomplete, 0},
        {server.Address("/unsized"), DownloadFault::Incomplete, 0},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.address);
        EventLog case_log;
        Download download;
        TaskParam task = Task(test_case.address);
        task.event_routine = case_log.Routine();
        ASSERT_TRUE(download.AddTask(task));
        ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
        auto const events = case_log.Events();
        ASSERT_FALSE(events.empty());
        auto const* failed = std::get_if<DownloadFailed>(&events.back());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->fault, test_case.fault);
        EXPECT_EQ(failed->http_status, test_case.http_status);
        // A person can read why.
        EXPECT_FALSE(failed->reason.empty());
    }
}

TEST_F(DownloadTest, SilentServerEndsTheTransferAfterTheStallLimit)
{
    Download download;
    TaskParam task = Task(server.Address("/silent"));
    // One second without bytes ends the transfer, and the only event is Failed, with no Started
    // before it.
    task.stall_time_limit_ms = 1000;
    ASSERT_TRUE(download.AddTask(task));
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
    EXPECT_EQ(download.State(), DownloadState::Failed);
    EXPECT_EQ(log.Kinds(), std::vector<EventKind> {EventKind::Failed});
}

TEST_F(DownloadTest, OnlyHttpAddressesAreFetched)
{
    // Empty and blank text, other schemes, a scheme without a host, and a host without a scheme
    // are all refused.
    char const* const refused[]
        = {"", "   ", "ftp://127.0.0.1/file", "file:///etc/passwd", "http://", "127.0.0.1/file"};
    for (char const* address : refused) {
        Download download;
        EXPECT_FALSE(download.AddTask(Task(address))) << address;
        // A refused task never starts: the state stays Idle and, as checked below, no event is
        // sent.
        EXPECT_EQ(download.State(), DownloadState::Idle);
    }
    // The scheme is matched in either case, and https is accepted as well as http.
    EXPECT_TRUE(IsDownloadAddress("HTTP://host/x"));
    EXPECT_TRUE(IsDownloadAddress("https://host/x"));
    EXPECT_TRUE(log.Events().empty());
}

TEST_F(DownloadTest, OneTaskAtATimeAndStopEndsItAsFailed)
{
    Download download;
    ASSERT_TRUE(download.AddTask(Task(server.Address("/trickle"))));
    // A second task while the first one runs is refused rather than queued.
    EXPECT_FALSE(download.AddTask(Task(server.Address("/file"))));
    download.Stop();
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
    EXPECT_EQ(download.State(), DownloadState::Failed);
    // A stopped task leaves no target file.
    EXPECT_FALSE(fs::exists(Target()));

    // The next task runs once the first has ended.
    ASSERT_TRUE(download.AddTask(Task(server.Address("/file"))));
    ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
    EXPECT_EQ(download.State(), DownloadState::Finished);
}

TEST_F(DownloadTest, DestroyingARunningDownloadStopsIt)
{
    {
        // The Download is destroyed with its task still running. Its end must still send Failed
        // into the log, which outlives it.
        Download download;
        ASSERT_TRUE(download.AddTask(Task(server.Address("/trickle"))));
    }
    EXPECT_EQ(log.Kinds().back(), EventKind::Failed);
}

}
}
