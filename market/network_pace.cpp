/*
 * Simulates network cost and per-second throttling for the sample market. RoundTrips remembers
 * when each host and client port was last seen, to decide whether a request also pays for a new
 * connection. RateLimit keeps a one-second counting window per key and can lower the limit for a
 * while after a refusal. Each class guards its own map with its own lock.
 */
#include "market/network_pace.h"

#include <algorithm>

namespace velmora::market {

namespace {

// A round trip is the latency there and back.
constexpr int WaysPerRoundTrip = 2;

} // namespace

std::chrono::milliseconds RoundTrips::HoldFor(MarketHost host, int client_port,
    std::chrono::milliseconds latency, std::chrono::steady_clock::time_point now)
{
    // A zero or negative latency means no hold, and m_last_seen is left untouched.
    if (latency.count() <= 0)
        return std::chrono::milliseconds::zero();
    int round_trips = 1;
    {
        std::lock_guard guard(m_lock);
        auto [seen, fresh] = m_last_seen.try_emplace({host, client_port}, now);
        // With a latency of 30 ms, a first request from port 5000 holds 30 × 2 × 2 = 120 ms;
        // another one within the keep-alive time holds 60 ms.
        if (fresh || now - seen->second > m_keep_alive)
            ++round_trips;
        seen->second = now;
    }
    return latency * WaysPerRoundTrip * round_trips;
}

bool RateLimit::Admit(MarketHost host, int limit, std::chrono::steady_clock::time_point now)
{
    return Admit(RateLimitRule {.per_second = limit}, host, {}, now);
}

bool RateLimit::Admit(RateLimitRule const& rule, MarketHost host, std::string const& client_address,
    std::chrono::steady_clock::time_point now)
{
    if (rule.per_second <= 0)
        return true;
    std::string const key = rule.scope == RateLimitScope::PerHost ? std::string(EndpointName(host))
                                                                  : "client " + client_address;
    std::lock_guard guard(m_lock);
    Window& window = m_windows[key];
    // The window restarts one second after its start, not on a fixed clock, and the count restarts
    // with it.
    if (now - window.start >= std::chrono::seconds(1)) {
        window.start = now;
        window.count = 0;
    }
    int const limit = rule.tightened_per_second > 0 && now < window.tightened_until
        ? std::min(rule.per_second, rule.tightened_per_second)
        : rule.per_second;
    if (++window.count <= limit)
        return true;
    // The tightening is only set when none is active, so refusals during a tightened span do not
    // extend it.
    if (rule.tightened_per_second > 0 && now >= window.tightened_until)
        window.tightened_until = now + TightenedSpan;
    return false;
}

} // namespace velmora::market
