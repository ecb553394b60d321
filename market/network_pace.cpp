#include "market/network_pace.h"

namespace velmora::market {

namespace {

// A round trip is the latency there and back.
constexpr int WaysPerRoundTrip = 2;

} // namespace

std::chrono::milliseconds RoundTrips::HoldFor(MarketHost host, int client_port,
    std::chrono::milliseconds latency, std::chrono::steady_clock::time_point now)
{
    if (latency.count() <= 0)
        return std::chrono::milliseconds::zero();
    int round_trips = 1;
    {
        std::lock_guard guard(m_lock);
        auto [seen, fresh] = m_last_seen.try_emplace({host, client_port}, now);
        if (fresh || now - seen->second > m_keep_alive)
            ++round_trips;
        seen->second = now;
    }
    return latency * WaysPerRoundTrip * round_trips;
}

bool RateLimit::Admit(MarketHost host, int limit, std::chrono::steady_clock::time_point now)
{
    if (limit <= 0)
        return true;
    std::lock_guard guard(m_lock);
    Window& window = m_windows[host];
    if (now - window.start >= std::chrono::seconds(1)) {
        window.start = now;
        window.count = 0;
    }
    return ++window.count <= limit;
}

} // namespace velmora::market
