#include "web/busy_retry.h"

#include "text/letter_case.h"
#include "text/spaces.h"
#include "web/request_headers.h"

#include <algorithm>
#include <charconv>
#include <curl/curl.h>
#include <string>

namespace velmora {
namespace {

constexpr long TooManyRequests = 429;
constexpr long ServiceUnavailable = 503;
constexpr std::string_view RetryAfterName = "Retry-After:";

}

bool IsBusyStatus(long status)
{
    return status == TooManyRequests || status == ServiceUnavailable;
}

std::optional<std::chrono::seconds> RetryAfter(
    std::string_view header_text, std::chrono::system_clock::time_point now)
{
    for (auto const& line : HeaderLines(header_text)) {
        if (!StartsWithIgnoringCase(line, RetryAfterName))
            continue;
        std::string const value = TrimSpaces(std::string_view(line).substr(RetryAfterName.size()));
        if (value.empty())
            return std::nullopt;
        long long seconds = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error == std::errc() && end == value.data() + value.size())
            return seconds < 0 ? std::nullopt : std::optional(std::chrono::seconds(seconds));
        time_t const when = curl_getdate(value.c_str(), nullptr);
        if (when == -1)
            return std::nullopt;
        // Counted in seconds: a date centuries ahead is more than the clock's nanoseconds hold.
        auto const seconds_now = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch());
        auto const left = std::chrono::seconds(when) - seconds_now;
        return std::max(left, std::chrono::seconds::zero());
    }
    return std::nullopt;
}

std::chrono::seconds BusyWait(int retry, std::string_view header_text, RetryPolicy const& policy)
{
    std::chrono::seconds wait = policy.first_wait;
    if (auto asked = RetryAfter(header_text, std::chrono::system_clock::now()))
        wait = *asked;
    else
        for (int doubled = 0; doubled < retry && wait < policy.longest_wait; ++doubled)
            wait *= 2;
    return std::min(wait, policy.longest_wait);
}

PageRead ReadWithRetries(
    EventPump& pump, RetryHooks const& hooks, std::function<ReadAttempt()> const& attempt)
{
    int busy_retries = 0;
    bool reset_retried = false;
    for (;;) {
        ReadAttempt tried = attempt();
        if (tried.reset_before_reply && !reset_retried) {
            reset_retried = true;
            continue;
        }
        if (!IsBusyStatus(tried.read.status) || busy_retries >= hooks.policy.most_retries)
            return std::move(tried.read);
        if (!WaitBeforeRetry(pump, BusyWait(busy_retries, tried.read.header_text, hooks.policy), hooks))
            return std::move(tried.read);
        ++busy_retries;
    }
}

bool WaitBeforeRetry(EventPump& pump, std::chrono::seconds wait, RetryHooks const& hooks)
{
    if (hooks.on_wait)
        hooks.on_wait(wait);
    auto const deadline = std::chrono::steady_clock::now() + wait.count() * hooks.policy.second_length;
    // Nothing sets it: the wait ends by an event or by its time.
    CompletionSignal never;
    for (;;) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return true;
        pump.WaitForSignalOrEvent(never, left);
        pump.RunPendingEvents();
        if (pump.IsCuttingOffReads() || (hooks.stop_requested && hooks.stop_requested()))
            return false;
    }
}

}
