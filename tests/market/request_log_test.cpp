// The request log stays bounded under load: the last 10,000 requests, each body cut to 4 KiB.
#include "market/request_log.h"

#include <gtest/gtest.h>

namespace velmora::market {
namespace {

TEST(RequestLog, KeepsTheLastRequestsWithTheirBodiesCut)
{
    constexpr std::size_t Kept = 10000;
    constexpr std::size_t LongestBody = 4096;
    constexpr std::size_t Sent = Kept + 50;
    RequestLog log;
    for (std::size_t i = 0; i < Sent; ++i) {
        RecordedRequest request;
        request.host = MarketHost::Rating;
        request.method = "POST";
        request.target = "/" + std::to_string(i + 1);
        request.body = std::string(i % 2 == 0 ? 2 * LongestBody : 10, 'b');
        log.Record(std::move(request));
    }
    auto const all = log.All();
    ASSERT_EQ(all.size(), Kept);
    EXPECT_EQ(all.front().target, "/" + std::to_string(Sent - Kept + 1));
    EXPECT_EQ(all.back().target, "/" + std::to_string(Sent));
    EXPECT_EQ(all.back().sequence, Sent);
    for (auto const& request : all)
        EXPECT_LE(request.body.size(), LongestBody);
    EXPECT_EQ(all[0].body, std::string(LongestBody, 'b')); // twice as long when it was sent
    EXPECT_EQ(all[1].body, std::string(10, 'b'));
    EXPECT_EQ(log.Of(MarketHost::Rating).size(), Kept);
}

}
}
