#include "web/host_pace.h"

#include <algorithm>

namespace velmora {
namespace {

// The span in which the host's allowance is counted.
constexpr PaceClock::duration CountingSpan = std::chrono::seconds(1);
// Starts are spaced this much wider than the allowance a busy reply showed.
constexpr double SpaceMargin = 1.05;
// Each raise shortens the space by this factor, down to the allowance the host showed.
constexpr double SpaceRaise = 0.9;
// Raises stop this much above the allowance the host showed, so that a host that counts its
// seconds from another moment than ours still sees no more than it allows.
constexpr double ShownMargin = 1.02;
// A raise at the shown allowance after RaisesBeforeDoubt others doubts it: the host may allow
// more than one busy second showed, so the space goes below it by a step.
constexpr double DoubtStep = 0.95;
// A busy reply spaces the starts only when the host let at least this many through in the
// second before it: one busy reply after a lone request tells nothing of a rate.
constexpr long LeastAllowanceShown = 2;

void DropOlderThanASecond(std::deque<PaceClock::time_point>& times, PaceClock::time_point now)
{
    while (!times.empty() && now - times.front() >= CountingSpan)
        times.pop_front();
}

}

HostPace::HostPace(PaceLimits limits)
    : m_limits(limits)
    , m_at_once(std::max(1, limits.connections))
{
    if (limits.requests_per_second > 0)
        m_least_space = m_space = CountingSpan / limits.requests_per_second;
}

std::optional<PaceClock::time_point> HostPace::TryStart(PaceClock::time_point now)
{
    if (IsPaused(now))
        return m_paused_until;
    if (m_out >= m_at_once)
        return PaceClock::time_point::max();
    if (m_space > PaceClock::duration::zero() && m_last_start != PaceClock::time_point {}
        && now < m_last_start + m_space)
        return m_last_start + m_space;
    ++m_out;
    m_last_start = now;
    m_starts.push_back(now);
    return std::nullopt;
}

PauseChange HostPace::Ended(ReplyKind reply, PaceClock::time_point now, PaceClock::duration pause)
{
    m_out = std::max(0, m_out - 1);
    if (reply == ReplyKind::NotBusy) {
        if (++m_not_busy_in_a_row >= RaiseAfterReplies) {
            m_not_busy_in_a_row = 0;
            m_at_once = std::min(std::max(1, m_limits.connections), m_at_once + 1);
            if (m_space <= m_shown_space && ++m_raises_at_shown >= RaisesBeforeDoubt) {
                m_raises_at_shown = 0;
                m_shown_space = std::chrono::duration_cast<PaceClock::duration>(m_shown_space * DoubtStep);
            }
            m_space = std::max({m_least_space, m_shown_space,
                std::chrono::duration_cast<PaceClock::duration>(m_space * SpaceRaise)});
        }
        return {};
    }

    m_not_busy_in_a_row = 0;
    DropOlderThanASecond(m_starts, now);
    DropOlderThanASecond(m_busy_replies, now);
    m_busy_replies.push_back(now);
    // What the host let through in the last second: the starts it did not answer busy.
    long const allowed = static_cast<long>(m_starts.size()) - static_cast<long>(m_busy_replies.size());
    PaceClock::duration const exact
        = allowed < LeastAllowanceShown ? PaceClock::duration::zero() : CountingSpan / allowed;
    auto const learned = std::chrono::duration_cast<PaceClock::duration>(exact * SpaceMargin);
    auto const shown = std::chrono::duration_cast<PaceClock::duration>(exact * ShownMargin);

    bool const begins_pause = !IsPaused(now);
    if (begins_pause) {
        m_at_once = std::max(1, m_at_once / 2);
        m_space = std::max({m_least_space, learned, m_space});
        m_shown_space = shown;
        m_raises_at_shown = 0;
    } else {
        // Later busy replies of the same pause show the allowance more closely.
        m_space = std::max(m_space, learned);
        m_shown_space = std::max(m_shown_space, shown);
    }
    PaceClock::time_point const ended_before = std::max(m_paused_until, now);
    m_paused_until = std::max(m_paused_until, now + pause);
    return {begins_pause, m_paused_until - ended_before, m_paused_until};
}

}
