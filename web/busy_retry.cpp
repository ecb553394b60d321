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
constexpr std::string_view BudgetSpentReason = "the server asked to wait and the wait budget is spent";

// A span of a host's pause in the budget's time, where a second lasts second_length; rounded up.
std::chrono::milliseconds BudgetTime(PaceClock::duration span, std::chrono::milliseconds second_length)
{
    using Seconds = std::chrono::duration<double>;
    double const seconds = Seconds(span) / Seconds(second_length);
    return std::chrono::ceil<std::chrono::milliseconds>(Seconds(seconds));
}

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
    // A Retry-After of nothing or of a time past is no wait: asking again at once is what
    // the server has just refused.
    std::optional<std::chrono::seconds> const asked
        = RetryAfter(header_text, std::chrono::system_clock::now());
    if (asked && *asked > std::chrono::seconds::zero())
        wait = *asked;
    else
        for (int doubled = 0; doubled < retry && wait < policy.longest_wait; ++doubled)
            wait *= 2;
    return std::max(std::min(wait, policy.longest_wait), ShortestBusyWait);
}

bool WaitBudget::Spend(std::chrono::milliseconds wait)
{
    long long left = m_left.load();
    bool fits = false;
    do {
        fits = left >= wait.count();
    } while (!m_left.compare_exchange_weak(left, fits ? left - wait.count() : 0));
    return fits;
}

BusyRetries::BusyRetries(std::string_view address, RetryHooks const& hooks)
    : m_host(HostKey(address))
    , m_hooks(hooks)
    , m_own_budget(hooks.policy.wait_budget)
    , m_budget(hooks.budget ? *hooks.budget : m_own_budget)
{
}

std::optional<TurnWait> BusyRetries::GivesUpPause(PaceClock::time_point paused_until) const
{
    if (m_hooks.stop_requested && m_hooks.stop_requested())
        return TurnWait::StoppedInPause;
    if (m_budget.IsSpent() && paused_until > m_paid_until)
        return TurnWait::BudgetSpent;
    return std::nullopt;
}

PageRead BusyRetries::Refused(TurnWait turn)
{
    if (m_last_busy)
        return std::move(*m_last_busy);
    std::string_view const reason = turn == TurnWait::CutOff ? CutOffReason
        : turn == TurnWait::BudgetSpent                      ? BudgetSpentReason
                                                             : StoppedWhileBusyReason;
    return {.failure = std::string(reason)};
}

std::optional<PageRead> BusyRetries::AfterTry(ReadAttempt tried)
{
    bool const busy = IsBusyStatus(tried.read.status);
    std::chrono::seconds const wait = busy ? BusyWait(m_busy_replies, tried.read.header_text, m_hooks.policy)
                                           : std::chrono::seconds::zero();
    PauseChange const pause = NetworkClient::Shared().EndTurn(
        m_host, busy ? ReplyKind::Busy : ReplyKind::NotBusy, wait.count() * m_hooks.policy.second_length);
    if (tried.reset_before_reply && !m_reset_retried) {
        m_reset_retried = true;
        return std::nullopt;
    }
    if (!busy)
        return std::move(tried.read);
    // A host that keeps answering busy is not asked again.
    if (++m_busy_replies >= BusyRepliesPerRead)
        return std::move(tried.read);
    // The pause is the host's and paid for once: in full by the reply that began it, and what
    // a later reply adds by that reply. A pause the budget cannot pay for spends it.
    std::chrono::milliseconds const cost
        = pause.begun ? wait : BudgetTime(pause.lengthened, m_hooks.policy.second_length);
    if (m_budget.IsSpent() || !m_budget.Spend(cost))
        return std::move(tried.read);
    m_paid_until = pause.until;
    if (pause.begun && m_hooks.on_wait)
        m_hooks.on_wait(wait);
    m_last_busy = std::move(tried.read);
    return std::nullopt;
}

PageRead ReadWithRetries(EventPump& pump, std::string_view address, RetryHooks const& hooks,
    std::function<ReadAttempt()> const& attempt)
{
    BusyRetries retries(address, hooks);
    for (;;) {
        TurnWait const turn = NetworkClient::Shared().AwaitTurn(pump, retries.Host(),
            [&retries](PaceClock::time_point paused_until) { return retries.GivesUpPause(paused_until); });
        if (turn != TurnWait::Taken)
            return retries.Refused(turn);
        if (auto read = retries.AfterTry(attempt()))
            return std::move(*read);
    }
}

}
