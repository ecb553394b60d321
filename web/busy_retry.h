// How a read answers a busy server: a reply 429 (too many requests) or 503 (unavailable) is
// asked again after the wait its Retry-After names (seconds or an HTTP date; without one 2 s,
// doubling each time), at most 3 times and never after more than 60 s. Events run during the
// wait, and a stop ends it: the read then counts as failed with the busy reply. A connection
// that is closed or reset before any reply is tried once more at once.
#pragma once

#include "web/event_pump.h"
#include "web/page_read.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace velmora {

struct RetryPolicy {
    int most_retries {3};
    std::chrono::seconds first_wait {2}; // without a Retry-After; doubled for every later wait
    std::chrono::seconds longest_wait {60};
    // How long one second of waiting lasts; only tests shorten it.
    std::chrono::milliseconds second_length {std::chrono::seconds(1)};
};

// What the reader's caller hears of the waits, and how it ends one.
struct RetryHooks {
    // Told before every wait, with its length in whole seconds.
    std::function<void(std::chrono::seconds)> on_wait;
    // Asked while waiting; true ends the wait and the read fails.
    std::function<bool()> stop_requested;
    RetryPolicy policy;
};

// Whether a reply with this status is asked again after a wait.
bool IsBusyStatus(long status);

// The wait that a Retry-After line of the raw header text asks for, judged at now; none when
// there is no such line or its value is neither seconds nor a date. A date past gives zero.
std::optional<std::chrono::seconds> RetryAfter(
    std::string_view header_text, std::chrono::system_clock::time_point now);

// The wait before retry number retry (from 0) of a busy reply with this header text.
std::chrono::seconds BusyWait(int retry, std::string_view header_text, RetryPolicy const& policy);

// One try of a read, and whether its connection closed or broke before any reply.
struct ReadAttempt {
    PageRead read;
    bool reset_before_reply {false};
};

// Tries the read, and again by the rules above, until it gives a reply that is not busy, the
// retries are used up or a stop ends a wait; the last try's read.
PageRead ReadWithRetries(
    EventPump& pump, RetryHooks const& hooks, std::function<ReadAttempt()> const& attempt);

// Tells the hooks of the wait and waits it out with events running; false when a stop
// request or a cut-off of reads ended it early.
bool WaitBeforeRetry(EventPump& pump, std::chrono::seconds wait, RetryHooks const& hooks);

}
