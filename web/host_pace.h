// The pace of one host: how many requests may be out at once, how far apart they start, and
// whether the host has asked every client to wait. It learns from the replies: a busy reply
// (429 or 503) halves the requests at once and spaces the starts a little wider than the rate
// the host allowed in the second before it; a run of replies that are not busy gives one more
// request at once and a shorter space, down to that rate, and below it only after a long run.
// Time is passed in, so the rules hold without a clock.
#pragma once

#include "web/connections_per_host.h"

#include <chrono>
#include <deque>
#include <optional>

namespace velmora {

using PaceClock = std::chrono::steady_clock;

// After this many replies in a row that are not busy the host gets one more request at once
// and a shorter space between starts.
constexpr int RaiseAfterReplies = 12;
// After this many raises at the rate a busy second showed, the pace tries a little faster.
constexpr int RaisesBeforeDoubt = 8;

struct PaceLimits {
    int connections {DefaultConnectionsPerHost}; // the most requests at once, never more
    int requests_per_second {0}; // the most starts in a second the user knows of; 0: not known
};

// How a request that had its turn ended.
enum class ReplyKind {
    NotBusy, // any reply but 429 or 503, or no reply at all
    Busy,
};

// What a busy reply did to its host's pause.
struct PauseChange {
    bool begun {false}; // the host was not paused: the reply began the pause
    PaceClock::duration lengthened {}; // how much later the pause ends than it did before
    PaceClock::time_point until {}; // when the pause ends
};

class HostPace {
public:
    explicit HostPace(PaceLimits limits);

    // Takes a turn when the host allows one at now: none then, and the request counts as
    // out until Ended. Otherwise the time to ask again (a paused host, a space not yet
    // passed); PaceClock::time_point::max() while every turn is out (ask again when one ends).
    std::optional<PaceClock::time_point> TryStart(PaceClock::time_point now);

    // A request that had its turn ended. pause, for a busy reply: how long the host asked
    // every client to wait. A busy reply begins a pause when the host was not paused already;
    // one during a pause may only lengthen it. Nothing changes for other replies.
    PauseChange Ended(ReplyKind reply, PaceClock::time_point now, PaceClock::duration pause = {});

    // Whether the host has asked to wait at now.
    bool IsPaused(PaceClock::time_point now) const { return now < m_paused_until; }

    int RequestsAtOnce() const { return m_at_once; }
    PaceClock::duration Space() const { return m_space; }
    int Out() const { return m_out; }

private:
    PaceLimits m_limits;
    int m_at_once;
    int m_out {0};
    int m_not_busy_in_a_row {0};
    PaceClock::duration m_space {}; // between two starts; zero: none
    PaceClock::duration m_least_space {}; // what the user's rate allows; zero without one
    // The space of the allowance the last busy second showed: raises stop there for a while.
    PaceClock::duration m_shown_space {};
    int m_raises_at_shown {0};
    PaceClock::time_point m_last_start {};
    PaceClock::time_point m_paused_until {};
    std::deque<PaceClock::time_point> m_starts; // the starts of the last second
    std::deque<PaceClock::time_point> m_busy_replies; // the busy replies of the last second
};

}
