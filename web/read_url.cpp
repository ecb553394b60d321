#include "web/read_url.h"

#include "web/cookie_store.h"
#include "web/http_transfer.h"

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

    HttpTransfer transfer(request);
    bool went_idle = false;
    TransferEnd const end = transfer.Run(ReadUrlPollSlice, [&] {
        pump.RunPendingEvents();
        went_idle = std::chrono::steady_clock::now() - transfer.LastActivity() >= limits.idle;
        return !went_idle && !pump.IsCuttingOffReads();
    });
    if (transfer.SawSetCookie())
        CookieStore::Shared().Synchronise();
    reset_before_reply = transfer.WasResetBeforeReply();
    std::optional<std::string> failure;
    if (end == TransferEnd::Failed)
        failure = transfer.FailureText();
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

    PageRead read = ReadWithRetries(pump, retry, [&] {
        ReadAttempt tried;
        tried.read = ReadOnce(pump, url, agent, limits, tried.reset_before_reply);
        return tried;
    });
    if (read.failure)
        pump.OnReadFailed({url, *read.failure});
    return read;
}

}
