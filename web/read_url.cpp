/*
 * Reads a page on the calling thread. ReadPage rewrites the address, runs each attempt through
 * ReadWithRetries and reports only the final failure to the pump. Each attempt builds its request
 * with DirectReadRequest and runs it while the between-step pumps window events and checks the
 * read deadline, the idle limit and the cut-off. DirectReadOf then turns how the transfer ended
 * into a PageRead with its reason.
 */
#include "web/read_url.h"

#include "web/cookie_store.h"
#include "web/network_client.h"
#include "web/transfer.h"

#include <algorithm>

namespace velmora {

HttpRequest DirectReadRequest(Text const& url, AgentChoice agent, ReadUrlLimits const& limits)
{
    HttpRequest request;
    // The address goes out percent-escaped, so blanks and GBK bytes reach the request line as %XX.
    request.url = EscapeForRequestLine(url);
    request.user_agent = agent == AgentChoice::Second ? ReadUrlSecondAgent : ReadUrlAgent;
    request.proxy_route = ProxyRoute::System;
    request.cookies = CookieUse::SharedStore;
    request.protocols = "http,https";
    request.connect_limit = limits.connect;
    // With a chunk size set, the transfer pauses after every 2048 bytes, so window events run
    // during a long body.
    request.chunk_size = ReadUrlChunkSize;
    return request;
}

PageRead DirectReadOf(Transfer& transfer, TransferEnd end, CutShortBy cut_short, ReadUrlLimits const& limits,
    std::chrono::seconds read_limit)
{
    std::optional<std::string> failure;
    // The causes are tested in order: a transport failure, the three cut-short causes, then a
    // missing reply or an error status. A reply below 400 leaves failure empty, and a Stopped end
    // falls through to the status tests.
    if (end == TransferEnd::Failed)
        failure = transfer.FailureText();
    else if (end == TransferEnd::CutShort && cut_short == CutShortBy::ReadTimeLimit)
        failure = ReadTimeLimitReason(read_limit);
    else if (end == TransferEnd::CutShort && cut_short == CutShortBy::Silence)
        failure = "no byte within "
            + std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.idle).count()) + " seconds";
    else if (end == TransferEnd::CutShort)
        failure = std::string(CutOffReason);
    else if (transfer.Status() == 0)
        failure = "no reply";
    else
        failure = ErrorStatusReason(transfer.Status());
    // The body is moved out of the transfer, so the transfer's Body() is left moved-from.
    return {std::move(transfer.Body()), transfer.Status(), transfer.HeaderText(), std::move(failure)};
}

void UseForwardSlashes(Text& url)
{
    std::ranges::replace(url, '\\', '/');
}

namespace {

// One transfer of ReadPage, the pump not yet told of its failure; reset_before_reply tells
// whether the connection closed or broke before any reply.
PageRead ReadOnce(EventPump& pump, Text const& url, AgentChoice agent, ReadUrlLimits const& limits,
    bool& reset_before_reply)
{
    std::unique_ptr<Transfer> const made = MakeTransfer(DirectReadRequest(url, agent, limits));
    Transfer& transfer = *made;
    CutShortBy cut_short = CutShortBy::Nothing;
    std::chrono::seconds const read_limit = NetworkClient::Shared().Settings().read_time_limit;
    // The deadline counts from before the transfer starts, so connecting, redirects and the body
    // all share it. Each retry calls ReadOnce again and so gets a fresh deadline.
    auto const read_deadline = std::chrono::steady_clock::now() + read_limit;
    TransferEnd const end = transfer.Run(ReadUrlPollSlice, [&] {
        pump.RunPendingEvents();
        auto const now = std::chrono::steady_clock::now();
        // The deadline is tested first, so a read that is both late and silent is reported as over
        // time. The cause is kept in cut_short for DirectReadOf.
        cut_short = now >= read_deadline                   ? CutShortBy::ReadTimeLimit
            : now - transfer.LastActivity() >= limits.idle ? CutShortBy::Silence
            : pump.IsCuttingOffReads()                     ? CutShortBy::CutOff
                                                           : CutShortBy::Nothing;
        return cut_short == CutShortBy::Nothing;
    });
    if (transfer.SawSetCookie())
        CookieStore::Shared().Synchronise();
    reset_before_reply = transfer.WasResetBeforeReply();
    return DirectReadOf(transfer, end, cut_short, limits, read_limit);
}

}

std::string ReadUrl(
    EventPump& pump, Text& url, AgentChoice agent, ReadUrlLimits const& limits, RetryHooks const& retry)
{
    return ReadPage(pump, url, agent, limits, retry).body;
}

PageRead ReadPage(
    EventPump& pump, Text& url, AgentChoice agent, ReadUrlLimits const& limits, RetryHooks const& retry)
{
    UseForwardSlashes(url);
    // An empty address sends no request, and returning here keeps it from being reported to the
    // pump.
    if (url.empty())
        return {.failure = "no address"};

    PageRead read = ReadWithRetries(pump, url, retry, [&] {
        ReadAttempt tried;
        tried.read = ReadOnce(pump, url, agent, limits, tried.reset_before_reply);
        return tried;
    });
    // Only the outcome after all retries reaches the pump, not each failed attempt.
    if (read.failure)
        pump.OnReadFailed({url, *read.failure});
    return read;
}

}
