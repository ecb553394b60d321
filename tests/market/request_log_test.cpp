// The request log stays bounded under load: the last 10,000 requests, each body cut to 4 KiB.
#include "market/request_log.h"
#include "market/request_timeline.h"

#include <gtest/gtest.h>

#include <sstream>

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

// The timeline lists the requests in arrival order whatever order it is given them in, each with
// its time since the first request, its host and the port of its connection.
TEST(RequestTimeline, ListsRequestsInArrivalOrderWithTimeHostAndConnection)
{
    auto const start = std::chrono::steady_clock::now();
    auto const Request
        = [&](std::uint64_t sequence, int after_ms, MarketHost host, int port, std::string target) {
              RecordedRequest request;
              request.host = host;
              request.method = "GET";
              request.target = std::move(target);
              request.time = start + std::chrono::milliseconds(after_ms);
              request.sequence = sequence;
              request.client_port = port;
              return request;
          };
    std::vector<RecordedRequest> const by_host {
        Request(2, 104, MarketHost::Rating, 44950, "/user-rate-1.htm"),
        Request(3, 1250, MarketHost::Status, 33604, "/online.aw?uid=a"),
        Request(1, 0, MarketHost::ItemSearch, 59360, "/search?q=x"),
    };
    std::ostringstream out;
    WriteRequestTimeline(by_host, out);
    EXPECT_EQ(out.str(),
        "+0.000 s\tItemSearchHost\t59360\tGET /search?q=x\n"
        "+0.104 s\tRatingHost\t44950\tGET /user-rate-1.htm\n"
        "+1.250 s\tStatusHost\t33604\tGET /online.aw?uid=a\n");

    std::ostringstream nothing;
    WriteRequestTimeline({}, nothing);
    EXPECT_EQ(nothing.str(), "");
}

}
}
