#include "web/read_url.h"

#include "web/cookie_store.h"
#include "web/network_client.h"
#include "web/transfer.h"

#include <algorithm>

namespace velmora {

namespace {

// One transfer of ReadPage, the pump not yet told of its failure; reset_before_reply tells
// whether the connection closed or broke before any reply.
PageRead ReadOnce(EventPump& pump, Text const& url, AgentChoice agent, ReadUrlLimits const& limits,
    bool& reset_before_reply)
{
    HttpRequest request;
    request.url = EscapeForRequestLine(url);
    request.user_agent = agent == AgentChoice::Second ? ReadUrlSecondAgent : ReadUrlAgent;
    request.proxy_route = ProxyRoute::System;
    request.cookies = CookieUse::SharedStore;
    request.protocols = "http,https";
    request.connect_limit = limits.connect;
    request.chunk_size = ReadUrlChunkSize;

    std::unique_ptr<Transfer> const made = MakeTransfer(request);
    Transfer& transfer = *made;
    bool went_idle = false;
    bool over_read_limit = false;
    std::chrono::seconds const read_limit = NetworkClient::Shared().Settings().read_time_limit;
    auto const read_deadline = std::chrono::steady_clock::now() + read_limit;
    TransferEnd const end = transfer.Run(ReadUrlPollSlice, [&] {
        pump.RunPendingEvents();
        auto const now = std::chrono::steady_clock::now();
        went_idle = now - transfer.LastActivity() >= limits.idle;
        over_read_limit = now >= read_deadline;
        return !went_idle && !over_read_limit && !pump.IsCuttingOffReads();
    });
    if (transfer.SawSetCookie())
        CookieStore::Shared().Synchronise();
    reset_before_reply = transfer.WasResetBeforeReply();
    std::optional<std::string> failure;
    if (end == TransferEnd::Failed)
        failure = transfer.FailureText();
    else if (end == TransferEnd::CutShort && over_read_limit)
        failure = ReadTimeLimitReason(read_limit);
    else if (end == TransferEnd::CutShort)
        failure = went_idle ? "no byte within "
                + std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.idle).count()) + " seconds"
                            : std::string("cut off");
    else if (transfer.Status() == 0)
        failure = "no reply";
    else
        failure = ErrorStatusReason(transfer.Status());
    return {std::move(transfer.Body()), transfer.Status(), transfer.HeaderText(), std::move(failure)};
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
    std::ranges::replace(url, '\\', '/');
    if (url.empty())
        return {.failure = "no address"};

    PageRead read = ReadWithRetries(pump, url, retry, [&] {
        ReadAttempt tried;
        tried.read = ReadOnce(pump, url, agent, limits, tried.reset_before_reply);
        return tried;
    });
    if (read.failure)
        pump.OnReadFailed({url, *read.failure});
    return read;
}

}
