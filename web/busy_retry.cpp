#include "web/busy_retry.h"

#include "text/letter_case.h"
#include "text/spaces.h"
#include "web/http_date.h"
#include "web/network_client.h"
#include "web/request_headers.h"
#include "web/transfer.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace velmora {
namespace {

constexpr long TooManyRequests = 429;
constexpr long ServiceUnavailable = 503;
constexpr std::string_view RetryAfterName = "Retry-After:";
// The reason of a read that never went out because its host was paused and a stop came.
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
        std::optional<std::int64_t> const when = SecondsOfHttpDate(value);
        if (!when)
            return std::nullopt;
        // Counted in seconds: a date centuries ahead is more than the clock's nanoseconds hold.
        auto const seconds_now = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch());
        auto const left = std::chrono::seconds(*when) - seconds_now;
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

BusyRetries::BusyRetries(std::string_view address, RetryHooks const& hooks)
    : m_host(HostKey(address))
    , m_hooks(hooks)
    , m_own_budget(hooks.policy.wait_budget)
    , m_budget(hooks.budget ? *hooks.budget : m_own_budget)
{
}

PageRead BusyRetries::Refused(TurnWait turn)
{
    if (m_last_busy)
        return std::move(*m_last_busy);
    return {.failure = std::string(turn == TurnWait::CutOff ? CutOffReason : StoppedWhileBusyReason)};
}

std::optional<PageRead> BusyRetries::AfterTry(ReadAttempt tried)
{
    bool const busy = IsBusyStatus(tried.read.status);
    std::chrono::seconds const wait = busy ? BusyWait(m_busy_retries, tried.read.header_text, m_hooks.policy)
                                           : std::chrono::seconds::zero();
    bool const begins_pause = NetworkClient::Shared().EndTurn(
        m_host, busy ? ReplyKind::Busy : ReplyKind::NotBusy, wait.count() * m_hooks.policy.second_length);
    if (tried.reset_before_reply && !m_reset_retried) {
        m_reset_retried = true;
        return std::nullopt;
    }
    if (!busy)
        return std::move(tried.read);
    // The pause is the host's, counted once against the budget by the try that began it.
    if (begins_pause) {
        if (!m_budget.Spend(wait))
            return std::move(tried.read);
        if (m_hooks.on_wait)
            m_hooks.on_wait(wait);
    } else if (m_budget.IsSpent()) {
        return std::move(tried.read);
    }
    ++m_busy_retries;
    m_last_busy = std::move(tried.read);
    return std::nullopt;
}

PageRead ReadWithRetries(EventPump& pump, std::string_view address, RetryHooks const& hooks,
    std::function<ReadAttempt()> const& attempt)
{
    BusyRetries retries(address, hooks);
    for (;;) {
        TurnWait const turn = NetworkClient::Shared().AwaitTurn(pump, retries.Host(), hooks.stop_requested);
        if (turn != TurnWait::Taken)
            return retries.Refused(turn);
        if (auto read = retries.AfterTry(attempt()))
            return std::move(*read);
    }
}

}
