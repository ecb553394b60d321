#include "web/read_url.h"

#include "web/cookie_store.h"
#include "web/http_transfer.h"

#include <algorithm>

namespace velmora {

std::string ReadUrl(EventPump& pump, Text& url, AgentChoice agent)
{
    return ReadUrl(pump, url, agent, ReadUrlLimits {});
}

std::string ReadUrl(EventPump& pump, Text& url, AgentChoice agent, ReadUrlLimits const& limits)
{
    return ReadPage(pump, url, agent, limits).body;
}

PageRead ReadPage(EventPump& pump, Text& url, AgentChoice agent, ReadUrlLimits const& limits)
{
    std::ranges::replace(url, '\\', '/');
    if (url.empty())
        return {.failed = true};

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
    if (failure)
        pump.OnReadFailed({url, *failure});
    return {std::move(transfer.Body()), failure.has_value()};
}

}
