/*
 * Runs one FetchPage read: PendingFetch keeps the address and options in a heap State, and Wait
 * runs the read once through ReadWithRetries. Each try calls Submit, which makes a fresh channel,
 * writes the request into it and hands it to the worker. WaitForReply then takes that channel and
 * pumps window events until the worker sets its Finished signal, a limit runs out or the front end
 * cuts reads off. Only the final read's failure reaches the pump's OnReadFailed.
 */
#include "web/fetch_page.h"

#include "text/letter_case.h"
#include "text/spaces.h"
#include "web/cookie_store.h"
#include "web/fetch_worker.h"
#include "web/network_client.h"
#include "web/page_channel.h"
#include "web/transfer.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// The reasons of the reads that end without a transfer's own message.
constexpr std::string_view NoWorkerReason = "no worker could be started";
// Given both for a second Wait and for a WaitForReply that finds no channel.
constexpr std::string_view WaitedBeforeReason = "the read was already taken";

HttpVerb NormalisedVerb(std::string_view verb)
{
    // Any other text, such as "PUT" or an empty verb, is sent as a GET.
    return EqualsIgnoringCase(verb, "POST") ? HttpVerb::Post : HttpVerb::Get;
}

}

struct PendingFetch::State {
    std::string url;
    FetchOptions options;
    SharedPageChannel channel; // the try in progress; none between tries
    // Whether the worker accepted the latest channel; when false, nothing will ever set its
    // Finished signal.
    bool handed {false};
    // Set by the first Wait, so that every later call fails at once.
    bool waited {false};
};

PendingFetch::PendingFetch(std::string_view url, FetchOptions const& options)
    : m_state(std::make_unique<State>(State {std::string(url), options, nullptr}))
{
}

PendingFetch::PendingFetch(PendingFetch&&) noexcept = default;
PendingFetch& PendingFetch::operator=(PendingFetch&&) noexcept = default;

PendingFetch::~PendingFetch()
{
    // A moved-from object has no State, hence the first check.
    if (m_state && m_state->channel)
        m_state->channel->CutOff();
}

PageRequest FetchPageRequest(std::string_view url, FetchOptions const& options)
{
    return {
        .url = Text(url),
        .verb = NormalisedVerb(options.verb),
        .proxy = options.proxy,
        .user_name = options.user_name,
        .password = options.password,
        .extra_headers = options.extra_headers,
        .post_data = options.post_data,
        .cookie_text = options.cookie_text,
    };
}

PageRead FetchedRead(PageReply reply)
{
    PageRead read {std::move(reply.body), reply.status, std::move(reply.header_text), std::nullopt};
    // The transfer's own failure text wins over one derived from the status.
    if (!reply.failure_text.empty())
        read.failure = reply.failure_text;
    else
        read.failure = ErrorStatusReason(reply.status);
    return read;
}

void PendingFetch::Submit()
{
    auto channel = std::make_shared<PageChannel>();
    channel->WriteRequest(FetchPageRequest(m_state->url, m_state->options));
    // Recorded before the channel is stored, so WaitForReply can refuse to wait on a channel no
    // worker holds.
    m_state->handed = FetchWorker(channel);
    m_state->channel = std::move(channel);
}

PageRead PendingFetch::Wait(EventPump& pump)
{
    FetchOptions const& options = m_state->options;
    if (m_state->waited)
        return {.failure = std::string(WaitedBeforeReason)};
    // Set before any try, so even a Wait whose tries all fail cannot be repeated.
    m_state->waited = true;
    // Each try is handed to the worker when the host's pace gives it its turn.
    PageRead read = ReadWithRetries(pump, m_state->url, options.retry, [&] {
        Submit();
        std::optional<PageReply> reply;
        PageRead tried = WaitForReply(pump, reply);
        // The second field lets ReadWithRetries ask again at once after a connection reset before
        // any reply.
        return ReadAttempt {std::move(tried), reply && reply->reset_before_reply};
    });
    if (read.failure)
        pump.OnReadFailed({m_state->url, *read.failure});
    return read;
}

PageRead PendingFetch::WaitForReply(EventPump& pump, std::optional<PageReply>& reply)
{
    // Moving the channel out leaves the State without one until the next Submit.
    SharedPageChannel channel = std::move(m_state->channel);
    if (!channel)
        return {.failure = std::string(WaitedBeforeReason)};
    if (!m_state->handed)
        return {.failure = std::string(NoWorkerReason)};

    FetchOptions const& options = m_state->options;
    // A value of 0 or below gives 90 seconds, so the limit becomes 90000 ms.
    int limit_seconds
        = options.time_limit_seconds > 0 ? options.time_limit_seconds : DefaultFetchTimeLimitSeconds;
    std::chrono::milliseconds limit = std::chrono::seconds(limit_seconds);
    std::chrono::seconds const read_limit = NetworkClient::Shared().Settings().read_time_limit;
    // Fixed once per try: unlike limit, window events do not restart it.
    auto const read_deadline = std::chrono::steady_clock::now() + read_limit;
    bool timed_out = false;
    bool over_read_limit = false;
    bool cut_off = false;
    for (;;) {
        auto const read_left
            = std::chrono::ceil<std::chrono::milliseconds>(read_deadline - std::chrono::steady_clock::now());
        // Whichever limit is nearer bounds this wait, and names the failure when it runs out.
        bool const read_limit_nearer = read_left <= limit;
        WakeReason reason = pump.WaitForSignalOrEvent(channel->Finished(),
            read_limit_nearer ? std::max(std::chrono::milliseconds::zero(), read_left) : limit);
        pump.RunPendingEvents();
        if (reason == WakeReason::Signalled)
            break;
        // Checked before the plain time-out, so a time-out of the nearer read limit is reported as
        // one.
        if (std::chrono::steady_clock::now() >= read_deadline
            || (reason == WakeReason::TimedOut && read_limit_nearer)) {
            over_read_limit = true;
            break;
        }
        if (reason == WakeReason::TimedOut) {
            timed_out = true;
            break;
        }
        // EventArrived falls through to here and loops, which restarts the full limit.
        if (pump.IsCuttingOffReads()) {
            cut_off = true;
            break;
        }
    }

    // The worker holds its own reference to the channel: a cut-off transfer is stopped and
    // dropped by the worker, whatever it writes after this being thrown away.
    if (timed_out || over_read_limit || cut_off)
        channel->CutOff();
    else
        reply = channel->TakeReply();
    // With no cut-off and no time-out, a missing reply means the worker ended the transfer without
    // writing one.
    if (!reply) {
        return {.failure = cut_off ? std::string(CutOffReason)
                : over_read_limit  ? ReadTimeLimitReason(read_limit)
                : timed_out        ? "no reply within " + std::to_string(limit_seconds) + " seconds"
                                   : std::string(NoConnectionReadReason)};
    }
    // Observers hear of stored cookies only at Synchronise, so it runs whenever cookies were
    // stored or sent.
    if (reply->stored_cookies || !TrimSpaces(options.cookie_text).empty())
        CookieStore::Shared().Synchronise();
    return FetchedRead(std::move(*reply));
}

PendingFetch StartFetch(std::string_view url, FetchOptions const& options)
{
    return PendingFetch(url, options);
}

PageRead FetchPage(EventPump& pump, std::string_view url, FetchOptions const& options)
{
    return StartFetch(url, options).Wait(pump);
}

}
