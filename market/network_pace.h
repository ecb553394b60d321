// The sample marketplace as a network: the round trips a request costs, and a host that
// refuses requests beyond a rate.
#pragma once

#include "market/market_host.h"
#include "market/scenario.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace velmora::market {

// Tells, per request, how long the reply is held to make the round trips a real network
// would cost: one for the request and its reply, and one more for a fresh connection. A
// connection counts as fresh when its client port has not been seen on the host within
// the server's keep-alive time.
class RoundTrips {
public:
    explicit RoundTrips(std::chrono::seconds keep_alive)
        : m_keep_alive(keep_alive)
    {
    }

    std::chrono::milliseconds HoldFor(MarketHost host, int client_port, std::chrono::milliseconds latency,
        std::chrono::steady_clock::time_point now);

private:
    std::chrono::seconds m_keep_alive;
    std::mutex m_lock;
    std::map<std::pair<MarketHost, int>, std::chrono::steady_clock::time_point> m_last_seen;
};

// Counts the requests of each host, or of each client address, in the current second.
class RateLimit {
public:
    // Whether a request to host at now stays within limit requests a second (0: no limit).
    bool Admit(MarketHost host, int limit, std::chrono::steady_clock::time_point now);

    // Whether a request to host from client_address at now stays within the rule's limit,
    // counted by the rule's scope; a refused request beyond the limit tightens it when the
    // rule says so.
    bool Admit(RateLimitRule const& rule, MarketHost host, std::string const& client_address,
        std::chrono::steady_clock::time_point now);

private:
    struct Window {
        std::chrono::steady_clock::time_point start;
        int count {0};
        std::chrono::steady_clock::time_point tightened_until {};
    };
    std::mutex m_lock;
    std::map<std::string, Window> m_windows;
};

} // namespace velmora::market
