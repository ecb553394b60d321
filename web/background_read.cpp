/*
 * Runs one page read on the network client's thread while the caller goes on. BackgroundRead only
 * forwards to a BackgroundJob, which the client's thread drives through Step: take the host's
 * turn, start the transfer, watch its limits, hand each try to BusyRetries, then finish or wait
 * for another turn. A mutex guards what both threads touch (phase, cut-off flag, finished read,
 * collected waits, transfer and stop); the retry state belongs to the client's thread alone. The
 * caller waits on Done, then calls Take, which tells the waits and the failure on its own thread.
 */
#include "web/background_read.h"

#include "web/cookie_store.h"
#include "web/fetch_page.h"
#include "web/fetch_worker.h"
#include "web/http_transfer.h"
#include "web/network_client.h"
#include "web/read_url.h"
#include "web/transfer_multi.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora {

namespace {

// A job that could not be handed to the client's thread.
constexpr std::string_view NoThreadReason = "the network client's thread could not be started";

}

// The read as the client's thread drives it, and what its caller sees of it.
class BackgroundJob final : public WorkerJob {
public:
    // BusyRetries calls the wait hook on the client's thread, so it only records each wait for
    // Take to pass to the caller's hooks. The stop hook reads the flag PassOnStop sets. m_retries
    // keeps a reference to m_hooks, so m_hooks must stay declared before it.
    BackgroundJob(PageReader reader, Text address, RetryHooks const& retry,
        std::function<void(PageRead const&)> on_done)
        : m_reader(reader)
        , m_address(std::move(address))
        , m_on_done(std::move(on_done))
        , m_hooks {.on_wait =
                       [this](std::chrono::seconds wait) {
                           std::lock_guard lock(m_mutex);
                           m_waits.push_back(wait);
                       },
              .stop_requested = [this] { return m_stop_requested.load(); },
              .policy = retry.policy,
              .budget = retry.budget}
        , m_retries(m_address, m_hooks)
    {
    }

    // The caller's side.
    CompletionSignal& Done() { return m_done; }
    void PassOnStop() { m_stop_requested = true; }

    // Only a read in Waiting (before its first try or between tries, no request out) can be
    // dropped. Waking the worker lets the next Step see Over with no transfer and return true.
    bool DropIfWaiting()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_phase != Phase::Waiting)
                return false;
            m_phase = Phase::Over;
        }
        m_done.Set();
        WakeWorker();
        return true;
    }

    // Waiting ends at once. Sent with a stop in place stops the transfer, and Conclude then
    // finishes with no read. Sent before the stop exists only sets m_cut_off, which TakeTurn
    // checks once it stores the stop.
    void CutOff()
    {
        bool set_done = false;
        {
            std::lock_guard lock(m_mutex);
            m_cut_off = true;
            if (m_phase == Phase::Waiting) {
                m_phase = Phase::Over;
                set_done = true;
            } else if (m_phase == Phase::Sent && m_stop) {
                m_stop->Stop();
            }
        }
        if (set_done)
            m_done.Set();
        WakeWorker();
    }

    // Over without a read, after the client's thread refused it.
    void Refuse(std::string_view reason)
    {
        {
            // Kept as a read with a failure, so IsEmpty is false and Take tells the reason to the
            // pump like any failed read.
            std::lock_guard lock(m_mutex);
            m_phase = Phase::Over;
            m_read = PageRead {.failure = std::string(reason)};
        }
        m_done.Set();
    }

    bool IsEmpty() const
    {
        std::lock_guard lock(m_mutex);
        return !m_read;
    }

    // Swapping the read and waits out under the lock makes Take once only: a later call, like a
    // dropped or cut-off read, returns the cut-off failure and tells no waits or failure.
    PageRead Take(EventPump& pump, RetryHooks const& hooks)
    {
        std::optional<PageRead> read;
        std::vector<std::chrono::seconds> waits;
        bool synchronise = false;
        {
            std::lock_guard lock(m_mutex);
            read.swap(m_read);
            waits.swap(m_waits);
            synchronise = m_stored_cookies;
        }
        // The store's observers hear of the read's cookies on the thread that takes it.
        if (synchronise)
            CookieStore::Shared().Synchronise();
        if (!read)
            return {.failure = std::string(CutOffReason)};
        if (hooks.on_wait) {
            for (auto const wait : waits)
                hooks.on_wait(wait);
        }
        if (read->failure)
            pump.OnReadFailed({m_address, *read->failure});
        return std::move(*read);
    }

    // The client's thread.
    bool Step(TransferMulti& multi) override
    {
        // Each call starts from the one-second slice, which TakeTurn may shorten. False means call
        // again after NextStep; true means over with no transfer out. After a taken turn or a try
        // that did not end the read, the loop goes round, so a retry asks for its next turn at
        // once.
        m_next_step = LimitLookSlice;
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_phase == Phase::Over && !m_transfer)
                    return true;
            }
            if (!m_transfer) {
                if (!TakeTurn(multi))
                    return false;
                continue;
            }
            std::optional<TransferEnd> const end = EndOfTransfer();
            if (!end)
                return false;
            if (Conclude(multi, *end))
                return true;
        }
    }

    std::chrono::milliseconds NextStep() const override { return m_next_step; }

private:
    enum class Phase {
        Waiting, // for the host's turn; may still be dropped
        Sent, // a transfer is out
        Over,
    };

    // How long a step waits at most while a transfer is out: its limits are looked at then.
    static constexpr std::chrono::milliseconds LimitLookSlice {1000};

    // Takes the host's turn and starts the transfer; false while the turn is not there yet.
    bool TakeTurn(TransferMulti& multi)
    {
        NetworkClient& client = NetworkClient::Shared();
        // A paused host may be given up on (a stop, or a budget that did not pay for the whole
        // pause), finishing with the last busy reply or a reason. Otherwise the next step is put
        // at the turn's time, rounded up and kept between 1 ms and PaceLookSlice: a turn already
        // due is looked at after 1 ms.
        std::optional<NetworkClient::TurnLater> const later = client.TryTurn(m_retries.Host());
        if (later) {
            std::optional<TurnWait> const given_up
                = later->paused ? m_retries.GivesUpPause(later->again) : std::nullopt;
            if (given_up)
                Finish(m_retries.Refused(*given_up));
            else
                m_next_step = std::clamp(
                    std::chrono::ceil<std::chrono::milliseconds>(later->again - PaceClock::now()),
                    std::chrono::milliseconds(1), PaceLookSlice);
            return given_up.has_value();
        }
        {
            std::lock_guard lock(m_mutex);
            // Checked again under the lock, since a drop or cut-off may come after Step looked;
            // setting Sent is what keeps DropIfWaiting away from a read whose request goes out.
            if (m_phase == Phase::Over) {
                // Dropped or cut off while it waited: the turn goes back unused.
                client.EndTurn(m_retries.Host(), ReplyKind::NotBusy);
                return true;
            }
            m_phase = Phase::Sent;
        }
        std::optional<HttpRequest> request = Request();
        // Conclude records the no-connection failure and ends the turn through BusyRetries.
        if (!request) {
            Conclude(multi, std::nullopt);
            return true;
        }
        auto transfer = std::make_unique<HttpTransfer>(*request);
        auto stop = std::make_unique<TransferStop>();
        bool const started = transfer->Start(multi, stop.get());
        auto const now = std::chrono::steady_clock::now();
        // Limits are fixed per try: the read time limit is read from the settings now, and both
        // deadlines run from this start.
        m_read_limit = NetworkClient::Shared().Settings().read_time_limit;
        m_read_deadline = now + m_read_limit;
        m_reply_deadline = now + std::chrono::seconds(DefaultFetchTimeLimitSeconds);
        m_cut_short = CutShortBy::Nothing;
        {
            std::lock_guard lock(m_mutex);
            m_transfer = std::move(transfer);
            m_stop = std::move(stop);
            // A cut-off that came while the transfer was being made stops it now.
            if (m_cut_off)
                m_stop->Stop();
        }
        // A transfer that did not start is still stored, so the next look reports Failed and
        // Conclude finishes it like any other.
        if (!started)
            m_start_failed = true;
        return true;
    }

    // The transfer of the read; none when its address names nowhere to connect to.
    std::optional<HttpRequest> Request()
    {
        if (m_reader == PageReader::Direct) {
            HttpRequest request = DirectReadRequest(m_address, AgentChoice::Default, {});
            // The client's thread drives many transfers at once: no pauses between chunks.
            request.chunk_size = 0;
            return request;
        }
        return FetchTransferRequest(FetchPageRequest(m_address, {}), m_cookie_host);
    }

    // How the transfer ended, or none while it goes on within its limits.
    std::optional<TransferEnd> EndOfTransfer()
    {
        if (m_start_failed)
            return TransferEnd::Failed;
        if (auto end = m_transfer->End())
            return end;
        auto const now = std::chrono::steady_clock::now();
        // The read time limit is looked at first and named when both have passed. Direct measures
        // silence from the transfer's last activity, Fetch from the try's start. Limits are looked
        // at once per slice, so one may be noticed up to a slice late.
        if (now >= m_read_deadline)
            m_cut_short = CutShortBy::ReadTimeLimit;
        else if (m_reader == PageReader::Direct && now - m_transfer->LastActivity() >= ReadUrlIdleTimeLimit)
            m_cut_short = CutShortBy::Silence;
        else if (m_reader == PageReader::Fetch && now >= m_reply_deadline)
            m_cut_short = CutShortBy::Silence;
        if (m_cut_short != CutShortBy::Nothing)
            return TransferEnd::CutShort;
        return std::nullopt;
    }

    // Takes the ended transfer out and moves the read on: true when it is over. Without an
    // end, the address named nowhere to connect to.
    bool Conclude(TransferMulti& multi, std::optional<TransferEnd> end)
    {
        std::unique_ptr<HttpTransfer> transfer;
        {
            std::lock_guard lock(m_mutex);
            transfer = std::move(m_transfer);
        }
        ReadAttempt tried;
        bool cut_off = false;
        if (transfer) {
            TransferEnd const finished = transfer->Finish(multi, *end);
            cut_off = finished == TransferEnd::Stopped;
            tried = Attempt(*transfer, finished);
        } else {
            tried.read.failure = std::string(NoConnectionReadReason);
        }
        // The stop is dropped with the finished transfer, so a later CutOff does not reach it.
        m_start_failed = false;
        {
            std::lock_guard lock(m_mutex);
            m_stop.reset();
            cut_off = cut_off || m_cut_off;
        }
        // A cut-off try ends its turn as NotBusy: a busy reply it got starts no pause and spends
        // no budget, and no read is delivered.
        if (cut_off) {
            NetworkClient::Shared().EndTurn(m_retries.Host(), ReplyKind::NotBusy);
            Finish(std::nullopt);
            return true;
        }
        if (auto read = m_retries.AfterTry(std::move(tried))) {
            Finish(std::move(*read));
            return true;
        }
        // A retry returns to Waiting, where it can be dropped before its next turn.
        std::lock_guard lock(m_mutex);
        if (m_phase == Phase::Over)
            return true;
        m_phase = Phase::Waiting;
        return false;
    }

    // The Direct reader's transfer stores cookies itself, so only whether it saw a Set-Cookie is
    // noted, and DirectReadOf handles its cut-short reason. A Fetch try gets its cut-short reason
    // here, and its cookies are copied from the header text.
    ReadAttempt Attempt(HttpTransfer& transfer, TransferEnd end)
    {
        ReadAttempt tried;
        tried.reset_before_reply = transfer.WasResetBeforeReply();
        if (m_reader == PageReader::Direct) {
            SetStoredCookies(transfer.SawSetCookie());
            tried.read = DirectReadOf(transfer, end, m_cut_short, {}, m_read_limit);
            return tried;
        }
        if (end == TransferEnd::CutShort) {
            tried.read.failure = m_cut_short == CutShortBy::ReadTimeLimit
                ? ReadTimeLimitReason(m_read_limit)
                : "no reply within " + std::to_string(DefaultFetchTimeLimitSeconds) + " seconds";
            return tried;
        }
        PageReply reply {transfer.HeaderText(), std::move(transfer.Body()), transfer.Status(),
            transfer.FailureText(), false, tried.reset_before_reply};
        SetStoredCookies(CopyReplyCookies(reply.header_text, m_cookie_host));
        tried.read = FetchedRead(std::move(reply));
        return tried;
    }

    // Sticky across tries, so Take synchronises the store even when the last try stored none.
    void SetStoredCookies(bool stored)
    {
        std::lock_guard lock(m_mutex);
        m_stored_cookies = m_stored_cookies || stored;
    }

    // The read is over: with a read, or none when it was cut off.
    void Finish(std::optional<PageRead> read)
    {
        // A phase already Over means a drop or cut-off came first, and nothing is delivered.
        // on_done runs outside the lock before the read is stored and Done is set, so a caller
        // woken by Done finds both finished.
        bool deliver = false;
        {
            std::lock_guard lock(m_mutex);
            deliver = read && !m_cut_off && m_phase != Phase::Over;
            m_phase = Phase::Over;
        }
        if (deliver) {
            if (m_on_done)
                m_on_done(*read);
            std::lock_guard lock(m_mutex);
            m_read = std::move(read);
        }
        m_done.Set();
    }

    PageReader const m_reader;
    Text const m_address;
    std::function<void(PageRead const&)> const m_on_done;
    std::atomic<bool> m_stop_requested {false};
    CompletionSignal m_done;

    mutable std::mutex m_mutex;
    Phase m_phase {Phase::Waiting};
    bool m_cut_off {false};
    std::optional<PageRead> m_read;
    std::vector<std::chrono::seconds> m_waits;
    bool m_stored_cookies {false};
    std::unique_ptr<HttpTransfer> m_transfer;
    std::unique_ptr<TransferStop> m_stop;

    // Only the client's thread.
    RetryHooks const m_hooks;
    BusyRetries m_retries;
    Text m_cookie_host;
    bool m_start_failed {false};
    CutShortBy m_cut_short {CutShortBy::Nothing};
    std::chrono::seconds m_read_limit {DefaultReadTimeLimit};
    std::chrono::steady_clock::time_point m_read_deadline;
    std::chrono::steady_clock::time_point m_reply_deadline;
    std::chrono::milliseconds m_next_step {LimitLookSlice};
};

// A job the client's thread cannot take is over at once with a failure, so Done is still set.
BackgroundRead::BackgroundRead(
    PageReader reader, Text address, RetryHooks const& retry, std::function<void(PageRead const&)> on_done)
    : m_job(std::make_shared<BackgroundJob>(reader, std::move(address), retry, std::move(on_done)))
{
    if (!HandToWorker(m_job))
        m_job->Refuse(NoThreadReason);
}

// A moved-from object holds no job. The job's shared pointer was handed to the worker; cutting it
// off stops a transfer in progress and keeps on_done from running afterwards.
BackgroundRead::~BackgroundRead()
{
    if (m_job)
        m_job->CutOff();
}

BackgroundRead::BackgroundRead(BackgroundRead&&) noexcept = default;

CompletionSignal& BackgroundRead::Done()
{
    return m_job->Done();
}

void BackgroundRead::PassOnStop()
{
    m_job->PassOnStop();
}

bool BackgroundRead::DropIfWaiting()
{
    return m_job->DropIfWaiting();
}

void BackgroundRead::CutOff()
{
    m_job->CutOff();
}

bool BackgroundRead::IsEmpty() const
{
    return m_job->IsEmpty();
}

PageRead BackgroundRead::Take(EventPump& pump, RetryHooks const& hooks)
{
    return m_job->Take(pump, hooks);
}

}
