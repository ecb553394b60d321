#include "update/download.h"

#include "update/fresh_file.h"
#include "web/busy_retry.h"
#include "web/network_client.h"
#include "web/page_address.h"
#include "web/read_failure.h"
#include "web/request_headers.h"
#include "web/transfer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

namespace velmora {

namespace {

// The bytes go to the file in chunks of at most this many, each told by a progress event.
constexpr std::size_t DownloadChunkSize = std::size_t {64} << 10;
// While no byte arrives, the download looks this often at its limits and for a stop.
constexpr std::chrono::milliseconds DownloadPollSlice {50};

std::string StatusReason(long status)
{
    return "HTTP " + std::to_string(status);
}

// The length a reply's header text announces; none without a Content-Length that is a whole
// number.
std::optional<std::int64_t> AnnouncedLength(std::string_view header_text)
{
    std::optional<std::string> const value = HeaderValue(header_text, "Content-Length");
    if (!value)
        return std::nullopt;
    std::int64_t length = 0;
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
    if (error != std::errc {} || end != value->data() + value->size())
        return std::nullopt;
    return length;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The download thread's waits for its turn in the host's pace: there are no window events on
// that thread, and a stop of the task ends every wait.
class DownloadThreadPump final : public EventPump {
public:
    explicit DownloadThreadPump(std::atomic<bool> const& stop_requested)
        : m_stop_requested(stop_requested)
    {
    }

    void RunPendingEvents() override { }
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override
    {
        return signal.WaitFor(limit) ? WakeReason::Signalled : WakeReason::TimedOut;
    }
    bool IsCuttingOffReads() const override { return m_stop_requested.load(); }

private:
    std::atomic<bool> const& m_stop_requested;
};

}

struct Download::Progress {
    std::atomic<std::int64_t> bytes_done {0};
    std::atomic<bool> stop_requested {false};
    mutable std::mutex mutex;
    DownloadState state {DownloadState::Idle};
    TransferStop* transfer_stop {nullptr}; // of the try under way; none between tries

    void SetState(DownloadState new_state)
    {
        std::lock_guard lock(mutex);
        state = new_state;
    }

    // Asks the task to stop: the try under way ends at once, and no other begins.
    void RequestStop()
    {
        std::lock_guard lock(mutex);
        stop_requested = true;
        if (transfer_stop)
            transfer_stop->Stop();
    }

    void SetTransferStop(TransferStop* stop)
    {
        std::lock_guard lock(mutex);
        transfer_stop = stop;
        if (stop && stop_requested)
            stop->Stop();
    }
};

namespace {

// One task, run on the download thread: each try of its address is a request of the network
// client, in its turn of the host's pace; a busy reply is asked again after the wait the host
// asks for, as a page is.
class DownloadTask {
public:
    DownloadTask(TaskParam task, int number, std::shared_ptr<Download::Progress> progress)
        : m_task(std::move(task))
        , m_number(number)
        , m_progress(std::move(progress))
        , m_target(m_task.target_file)
    {
    }

    void Run()
    {
        DownloadThreadPump pump(m_progress->stop_requested);
        RetryHooks hooks;
        hooks.stop_requested = [progress = m_progress] { return progress->stop_requested.load(); };
        PageRead const read = ReadWithRetries(pump, m_task.address, hooks, [this] { return Try(); });
        if (m_file && std::fclose(m_file.release()) != 0 && m_complete) {
            m_complete = false;
            m_failure = {DownloadFault::Target, 0, "the file could not be written", m_bytes};
        }
        if (m_complete) {
            Raise(DownloadFinished {m_bytes});
            m_progress->SetState(DownloadState::Finished);
            return;
        }
        // A failed, cut-off or error reply leaves no file that could be taken for the update,
        // not even one left from an earlier attempt.
        std::error_code ignored;
        std::filesystem::remove(m_target, ignored);
        DownloadFailed failure = m_failure.value_or(
            DownloadFailed {DownloadFault::Transfer, read.status, read.failure.value_or(std::string())});
        if (m_progress->stop_requested)
            failure.fault = DownloadFault::Stopped;
        failure.bytes_done = m_bytes;
        Raise(failure);
        m_progress->SetState(DownloadState::Failed);
    }

private:
    // One request of the address, its bytes written to the target as they arrive.
    ReadAttempt Try()
    {
        m_file.reset();
        m_bytes = 0;
        m_announced = 0;
        m_failure.reset();
        m_complete = false;

        HttpRequest request;
        request.url = EscapeForRequestLine(m_task.address);
        request.proxy_route = ProxyRoute::System;
        request.protocols = "http,https";
        request.connect_limit = std::chrono::milliseconds(m_task.connect_time_limit_ms);
        // A program file may be far larger than a page: a reply that announces more is refused
        // before its first byte.
        request.body_limit = LargestDownload;
        request.chunk_size = DownloadChunkSize;
        std::unique_ptr<Transfer> const transfer = MakeTransfer(request);

        TransferStop stop;
        m_progress->SetTransferStop(&stop);
        auto const stall_limit = std::chrono::milliseconds(m_task.stall_time_limit_ms);
        std::chrono::seconds const read_limit = NetworkClient::Shared().Settings().read_time_limit;
        auto const read_deadline = std::chrono::steady_clock::now() + read_limit;
        bool stalled = false;
        bool over_read_limit = false;
        TransferEnd const end = transfer->Run(
            DownloadPollSlice,
            [&] {
                auto const now = std::chrono::steady_clock::now();
                stalled = now - transfer->LastActivity() >= stall_limit;
                over_read_limit = now >= read_deadline;
                return !stalled && !over_read_limit && TakeBytes(*transfer);
            },
            &stop);
        m_progress->SetTransferStop(nullptr);
        // The last bytes may come with the end of the transfer, also of one that broke off.
        if ((end == TransferEnd::Completed || end == TransferEnd::Failed) && !m_failure)
            TakeBytes(*transfer);

        if (!m_failure)
            m_failure = Judge(*transfer, end, stalled, over_read_limit, stall_limit, read_limit);
        m_complete = !m_failure;
        ReadAttempt tried;
        tried.reset_before_reply = transfer->WasResetBeforeReply();
        tried.read.status = transfer->Status();
        tried.read.header_text = transfer->HeaderText();
        if (m_failure)
            tried.read.failure = m_failure->reason;
        return tried;
    }

    // Why a try that took every byte it was given leaves no whole file; none when it does.
    std::optional<DownloadFailed> Judge(Transfer const& transfer, TransferEnd end, bool stalled,
        bool over_read_limit, std::chrono::milliseconds stall_limit, std::chrono::seconds read_limit) const
    {
        if (end == TransferEnd::Stopped)
            return DownloadFailed {DownloadFault::Stopped, 0, "stopped"};
        if (end == TransferEnd::CutShort && over_read_limit)
            return DownloadFailed {DownloadFault::Transfer, 0, ReadTimeLimitReason(read_limit)};
        if (end == TransferEnd::CutShort && stalled) {
            return DownloadFailed {DownloadFault::Transfer, 0,
                "no byte within "
                    + std::to_string(std::chrono::ceil<std::chrono::seconds>(stall_limit).count())
                    + " seconds"};
        }
        // Only a reply that announced its length, and brought exactly that, is complete.
        if (m_file && m_bytes != m_announced) {
            return DownloadFailed {DownloadFault::Incomplete, 0,
                "the reply ended after " + std::to_string(m_bytes) + " of " + std::to_string(m_announced)
                    + " bytes"};
        }
        if (end != TransferEnd::Completed)
            return DownloadFailed {DownloadFault::Transfer, 0, transfer.FailureText()};
        if (!IsSuccessStatus(transfer.Status()))
            return DownloadFailed {DownloadFault::Status, transfer.Status(), StatusReason(transfer.Status())};
        if (!m_file)
            return DownloadFailed {DownloadFault::Incomplete, 0, "the reply brought no bytes"};
        return std::nullopt;
    }

    // Writes the bytes that arrived to the target; false, with the failure, when the reply
    // cannot be the file or the file cannot take them.
    bool TakeBytes(Transfer& transfer)
    {
        std::string& bytes = transfer.Body();
        if (bytes.empty())
            return true;
        if (!m_file && !Begin(transfer))
            return false;
        auto const size = static_cast<std::int64_t>(bytes.size());
        if (m_bytes + size > m_announced) {
            m_failure = {DownloadFault::Incomplete, 0, "the reply brought more bytes than it announced"};
            return false;
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file.get()) != bytes.size()) {
            m_failure = {DownloadFault::Target, 0, "the file could not be written"};
            return false;
        }
        bytes.clear();
        m_bytes += size;
        m_progress->bytes_done = m_bytes;
        Raise(DownloadProgress {m_announced, m_bytes});
        return true;
    }

    // The first bytes of the reply: check it, make the target and announce the size.
    bool Begin(Transfer const& transfer)
    {
        long const status = transfer.Status();
        if (!IsSuccessStatus(status)) {
            m_failure = {DownloadFault::Status, status, StatusReason(status)};
            return false;
        }
        // Without a length the end of the file cannot be told from a cut connection.
        std::optional<std::int64_t> const length = AnnouncedLength(transfer.HeaderText());
        if (!length || *length <= 0 || *length > static_cast<std::int64_t>(LargestDownload)) {
            m_failure = {DownloadFault::Incomplete, 0, "the reply announces no length the file may have"};
            return false;
        }
        m_announced = *length;
        m_file.reset(CreateFreshFile(m_target, FreshFileMode::OwnerReadWrite));
        if (!m_file) {
            m_failure = {DownloadFault::Target, 0, "the file could not be made"};
            return false;
        }
        Raise(DownloadStarted {m_announced});
        return true;
    }

    void Raise(DownloadEvent const& event)
    {
        if (m_task.event_routine)
            m_task.event_routine(m_number, event);
    }

    TaskParam m_task;
    int m_number;
    std::shared_ptr<Download::Progress> m_progress;
    std::filesystem::path m_target;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::int64_t m_bytes {0};
    std::int64_t m_announced {0};
    // Of the last try: why it left no whole file, or that it did.
    std::optional<DownloadFailed> m_failure;
    bool m_complete {false};
};

}

bool IsDownloadAddress(std::string_view address)
{
    return IsWebAddress(address);
}

Download::Download()
    : m_progress(std::make_shared<Progress>())
{
}

Download::~Download()
{
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void Download::JoinEndedTask()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool Download::AddTask(TaskParam const& task)
{
    if (State() == DownloadState::Running || !IsDownloadAddress(task.address))
        return false;
    JoinEndedTask();
    m_progress->stop_requested = false;
    m_progress->bytes_done = 0;
    m_progress->SetState(DownloadState::Running);
    m_thread = std::thread(
        [download = DownloadTask(task, ++m_task_count, m_progress)]() mutable { download.Run(); });
    return true;
}

std::int64_t Download::BytesDone() const
{
    return m_progress->bytes_done;
}

DownloadState Download::State() const
{
    std::lock_guard lock(m_progress->mutex);
    return m_progress->state;
}

void Download::Stop()
{
    m_progress->RequestStop();
}

}
