// Connections as both page readers use them against the sample marketplace: kept alive from
// one read to the next, and a reset before any reply tried once more.
#include "fault_cases.h"

#include "market/sample_market.h"
#include "support/test_pump.h"
#include "web/fetch_page.h"
#include "web/read_url.h"

#include <gtest/gtest.h>
#include <set>

namespace velmora {
namespace {

using market::MarketHost;

enum class Reader { ReadPage, FetchPage };

PageRead Read(Reader reader, EventPump& pump, Text url)
{
    return reader == Reader::ReadPage ? ReadPage(pump, url) : FetchPage(pump, url);
}

class ConnectionFaults : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        auto started = market.Start();
        ASSERT_TRUE(started) << started.message;
    }

    Text HomePage() const { return "http://" + market.Endpoints().HomeHost + "/"; }

    std::set<int> ClientPorts(MarketHost host) const
    {
        std::set<int> ports;
        for (auto const& request : market.Requests(host))
            ports.insert(request.client_port);
        return ports;
    }

    market::SampleMarket market;
    testing::TestPump pump;
};

TEST_P(ConnectionFaults, ReadsOfOneHostGoOutOnOneKeptAliveConnection)
{
    constexpr int Reads = 4;
    for (int read = 0; read < Reads; ++read)
        EXPECT_FALSE(Read(GetParam(), pump, HomePage()).Failed());
    ASSERT_EQ(market.Requests(MarketHost::Home).size(), std::size_t {Reads});
    EXPECT_EQ(ClientPorts(MarketHost::Home).size(), 1u);
}

TEST_P(ConnectionFaults, AResetBeforeAnyReplyIsTriedOnceMore)
{
    struct Case {
        int resets;
        bool failed;
    };
    for (Case const& c : {Case {1, false}, Case {2, true}}) {
        // A market of its own, so that the first request opens a fresh connection.
        market::Scenario scenario;
        scenario.resets_before_reply[MarketHost::Home] = c.resets;
        market::SampleMarket resetting(scenario);
        auto started = resetting.Start();
        ASSERT_TRUE(started) << started.message;
        Text const home = "http://" + resetting.Endpoints().HomeHost + "/";
        PageRead const read = Read(GetParam(), pump, home);
        EXPECT_EQ(read.Failed(), c.failed) << c.resets;
        EXPECT_EQ(read.status, c.failed ? 0 : 200) << c.resets;
        EXPECT_EQ(resetting.Requests(MarketHost::Home).size(), 2u) << c.resets;
        // The next read finds the host as before.
        EXPECT_FALSE(Read(GetParam(), pump, home).Failed()) << c.resets;
    }
}

INSTANTIATE_TEST_SUITE_P(BothReaders, ConnectionFaults,
    ::testing::Values(Reader::ReadPage, Reader::FetchPage),
    [](auto const& info) { return info.param == Reader::ReadPage ? "ReadPage" : "FetchPage"; });

}
}
