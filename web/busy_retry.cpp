#include "web/busy_retry.h"

#include "text/letter_case.h"
#include "text/spaces.h"
#include "web/network_client.h"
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
// The reasons of a read that never went out because its host was paused.
constexpr std::string_view CutOffReason = "cut off";
constexpr std::string_view StoppedWhileBusyReason = "stopped while the server asked to wait";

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

bool WaitBudget::Spend(std::chrono::seconds wait)
{
    long long left = m_left.load();
    do {
        if (left < wait.count())
            return false;
    } while (!m_left.compare_exchange_weak(left, left - wait.count()));
    return true;
}

PageRead ReadWithRetries(EventPump& pump, std::string_view address, RetryHooks const& hooks,
    std::function<ReadAttempt()> const& attempt)
{
    NetworkClient& client = NetworkClient::Shared();
    std::string const host = HostKey(address);
    WaitBudget own_budget(hooks.policy.wait_budget);
    WaitBudget& budget = hooks.budget ? *hooks.budget : own_budget;
    int busy_retries = 0;
    bool reset_retried = false;
    std::optional<PageRead> last_busy;
    for (;;) {
        TurnWait const turn = client.AwaitTurn(pump, host, hooks.stop_requested);
        if (turn != TurnWait::Taken) {
            if (last_busy)
                return std::move(*last_busy);
            return {.failure = std::string(turn == TurnWait::CutOff ? CutOffReason : StoppedWhileBusyReason)};
        }
        ReadAttempt tried = attempt();
        bool const busy = IsBusyStatus(tried.read.status);
        std::chrono::seconds const wait = busy ? BusyWait(busy_retries, tried.read.header_text, hooks.policy)
                                               : std::chrono::seconds::zero();
        bool const begins_pause = client.EndTurn(
            host, busy ? ReplyKind::Busy : ReplyKind::NotBusy, wait.count() * hooks.policy.second_length);
        if (tried.reset_before_reply && !reset_retried) {
            reset_retried = true;
            continue;
        }
        if (!busy)
            return std::move(tried.read);
        // The pause is the host's, counted once against the budget by the try that began it.
        if (begins_pause) {
            if (!budget.Spend(wait))
                return std::move(tried.read);
            if (hooks.on_wait)
                hooks.on_wait(wait);
        } else if (budget.IsSpent()) {
            return std::move(tried.read);
        }
        ++busy_retries;
        last_busy = std::move(tried.read);
    }
}

}
