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

TEST(RateLimit, RulesCountPerHostOrPerClientAndTightenAfterABurst)
{
    struct Request {
        MarketHost host;
        std::string client;
        std::chrono::milliseconds at;
    };
    struct Case {
        char const* name;
        RateLimitRule rule;
        std::vector<Request> requests;
        std::vector<bool> admitted;
    };
    Clock::time_point const start = Clock::time_point {} + 10s;
    std::vector<Case> const cases = {
        {"per host: two hosts count apart", {.per_second = 1},
            {{MarketHost::Status, "a", 0ms}, {MarketHost::Rating, "a", 10ms},
                {MarketHost::Status, "a", 20ms}},
            {true, true, false}},
        {"per client: every host counts for the one address",
            {.per_second = 1, .scope = RateLimitScope::PerClient},
            {{MarketHost::Status, "a", 0ms}, {MarketHost::Rating, "a", 10ms},
                {MarketHost::Rating, "b", 20ms}},
            {true, false, true}},
        // The third request of the first second passes the limit: for ten seconds one a
        // second is all that gets through.
        {"a burst tightens the limit for a while", {.per_second = 2, .tightened_per_second = 1},
            {{MarketHost::Status, "a", 0ms}, {MarketHost::Status, "a", 100ms},
                {MarketHost::Status, "a", 200ms}, {MarketHost::Status, "a", 1000ms},
                {MarketHost::Status, "a", 1100ms}, {MarketHost::Status, "a", 10300ms},
                {MarketHost::Status, "a", 10400ms}},
            {true, true, false, true, false, true, true}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RateLimit limit;
        std::vector<bool> admitted;
        for (Request const& request : c.requests)
            admitted.push_back(limit.Admit(c.rule, request.host, request.client, start + request.at));
        EXPECT_EQ(admitted, c.admitted);
    }
}

}
}
