// How a read answers a busy server: a reply 429 (too many requests) or 503 (unavailable)
// pauses every request to its host for the wait its Retry-After names (seconds or an HTTP
// date; without one, or with one that asks for no wait, 2 s, doubling each time; never less
// than a second nor more than 60 s), and the read is asked again after it, as long as the
// run's wait budget pays for the pause and for at most BusyRepliesPerRead busy replies.
// Events run during the wait, and a stop ends it: the read then counts as failed with the
// busy reply. Once the budget is spent, a read to a host paused beyond what it paid for fails
// at once. A connection that is closed or reset before any reply is tried once more at once.
// Every try takes its turn in the host's pace (network_client.h) first.
#pragma once

#include "web/event_pump.h"
#include "web/network_client.h"
#include "web/page_read.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// How much a run may wait for busy servers in all before a busy reply counts as a failed read.
constexpr std::chrono::seconds DefaultWaitBudget {300};
// The shortest pause of a busy host: a reply that asks for less still costs this much.
constexpr std::chrono::seconds ShortestBusyWait {1};
// A read answered busy this many times fails with the last reply, whatever budget is left.
constexpr int BusyRepliesPerRead = 10;

struct RetryPolicy {
    std::chrono::seconds wait_budget {DefaultWaitBudget}; // of a read whose hooks share no budget
    std::chrono::seconds first_wait {2}; // without a Retry-After; doubled for every later wait
    std::chrono::seconds longest_wait {60};
    // How long one second of waiting lasts; only tests shorten it.
    std::chrono::milliseconds second_length {std::chrono::seconds(1)};
};

// The waiting a run has left for busy servers, shared by all its reads on any thread.
class WaitBudget {
public:
    explicit WaitBudget(std::chrono::seconds budget)
        : m_left(std::chrono::milliseconds(budget).count())
    {
    }

    // Takes wait from what is left. When not that much is left the run can wait no more: all
    // that is left is taken, and false.
    bool Spend(std::chrono::milliseconds wait);
    bool IsSpent() const { return m_left.load() <= 0; }

private:
    std::atomic<long long> m_left; // milliseconds: a pause lengthened by a little costs that little
};

// What the reader's caller hears of the waits, and how it ends one.
struct RetryHooks {
    // Told before every pause the read begins, with its length in whole seconds.
    std::function<void(std::chrono::seconds)> on_wait;
    // Asked while waiting; true ends the wait and the read fails.
    std::function<bool()> stop_requested;
    RetryPolicy policy;
    // The run's budget; none: the read has policy.wait_budget of its own.
    std::shared_ptr<WaitBudget> budget;
};

// Whether a reply with this status is asked again after a wait.
bool IsBusyStatus(long status);

// The wait that a Retry-After line of the raw header text asks for, judged at now; none when
// there is no such line or its value is neither seconds nor a date. A date past gives zero.
std::optional<std::chrono::seconds> RetryAfter(
    std::string_view header_text, std::chrono::system_clock::time_point now);

// The wait before retry number retry (from 0) of a busy reply with this header text: what its
// Retry-After asks for when that is a wait at all, else the doubling wait.
std::chrono::seconds BusyWait(int retry, std::string_view header_text, RetryPolicy const& policy);

// One try of a read, and whether its connection closed or broke before any reply.
struct ReadAttempt {
    PageRead read;
    bool reset_before_reply {false};
};

// The rules above for the tries of one read, whoever drives them: after each try that had its
// turn in the host's pace, whether the read is over and with which read. Only the try whose
// busy reply begins a pause of the host tells the hooks of the wait: one notice per pause,
// however many requests it holds back. The budget pays for every pause once: in full by the
// reply that began it, and what a later busy reply adds to it by that reply.
class BusyRetries {
public:
    BusyRetries(std::string_view address, RetryHooks const& hooks);

    // The host whose pace the tries take their turns in.
    std::string const& Host() const { return m_host; }

    // While the host is paused until paused_until: why the read does not wait for it (a stop,
    // a spent budget that did not pay for all of the pause), or none to wait.
    std::optional<TurnWait> GivesUpPause(PaceClock::time_point paused_until) const;

    // The read when a try got no turn (given up in the host's pause, a cut-off): the last
    // busy reply when there was one.
    PageRead Refused(TurnWait turn);

    // After a try that had its turn (its turn is ended here): the read when it is the last,
    // none when the read is to be tried again.
    std::optional<PageRead> AfterTry(ReadAttempt tried);

private:
    std::string m_host;
    RetryHooks const& m_hooks;
    WaitBudget m_own_budget;
    WaitBudget& m_budget;
    int m_busy_replies {0};
    PaceClock::time_point m_paid_until {}; // the end of the host's pause as this read paid for it
    bool m_reset_retried {false};
    std::optional<PageRead> m_last_busy;
};

// Tries the read at address, each try in its turn of the host's pace, and again by the rules
// above, until it gives a reply that is not busy, the read gives up on a busy host or a stop
// ends a wait; the last try's read.
PageRead ReadWithRetries(EventPump& pump, std::string_view address, RetryHooks const& hooks,
    std::function<ReadAttempt()> const& attempt);

}
