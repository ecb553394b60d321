// The sample marketplace as a network: round trips per request and the rate limit, judged
// at chosen moments.
#include "market/network_pace.h"

#include <gtest/gtest.h>

namespace velmora::market {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RoundTrips, AFreshConnectionCostsTwoRoundTripsAKeptOneOne)
{
    RoundTrips trips(1s);
    Clock::time_point const start {};
    EXPECT_EQ(trips.HoldFor(MarketHost::Home, 5000, 25ms, start), 100ms);
    EXPECT_EQ(trips.HoldFor(MarketHost::Home, 5000, 25ms, start + 200ms), 50ms);
    // Another connection, and the same port on another host, are fresh.
    EXPECT_EQ(trips.HoldFor(MarketHost::Home, 5001, 25ms, start + 300ms), 100ms);
    EXPECT_EQ(trips.HoldFor(MarketHost::Status, 5000, 25ms, start + 300ms), 100ms);
    // Idle beyond the keep-alive time, the server has closed it: the port is a new connection.
    EXPECT_EQ(trips.HoldFor(MarketHost::Home, 5000, 25ms, start + 2s), 100ms);
    EXPECT_EQ(trips.HoldFor(MarketHost::Home, 5000, 0ms, start + 2s), 0ms);
}

TEST(RateLimit, RequestsBeyondTheLimitInOneSecondAreRefused)
{
    RateLimit limit;
    Clock::time_point const start = Clock::time_point {} + 10s;
    std::vector<bool> admitted;
    for (auto at : {0ms, 100ms, 200ms, 900ms, 1000ms, 1100ms})
        admitted.push_back(limit.Admit(MarketHost::Status, 2, start + at));
    EXPECT_EQ(admitted, (std::vector<bool> {true, true, false, false, true, true}));
    // Each host counts its own; no limit admits everything.
    EXPECT_TRUE(limit.Admit(MarketHost::Home, 2, start + 900ms));
    for (int request = 0; request < 100; ++request)
        EXPECT_TRUE(limit.Admit(MarketHost::Image, 0, start));
}

}
}
