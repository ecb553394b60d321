// The server itself: endpoints, the request log, 404s, the fault switches, start failures
// and clean shutdown.
#include "market_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <set>
#include <thread>

namespace velmora::market {
namespace {

using testing::Fetch;
using testing::FetchBody;
using testing::HostOf;
using testing::TargetOf;

TEST(MarketServer, EveryHostIsItsOwnLoopbackPortAndNoneBeginsAnother)
{
    auto market = testing::StartedMarket();
    Endpoints const hosts = market->Endpoints();
    std::set<Text> seen;
    for (MarketHost host : AllMarketHosts) {
        // Every host must have its endpoint name in Endpoints; the value is read without a check.
        Text const value = *hosts.Get(EndpointName(host));
        EXPECT_EQ(value, "127.0.0.1:" + std::to_string(market->Port(host)));
        seen.insert(value);
        for (MarketHost other : AllMarketHosts) {
            if (other != host) {
                EXPECT_FALSE(hosts.Get(EndpointName(other))->starts_with(value));
            }
        }
    }
    // The set removes duplicates, so its size equals the host count only when every address
    // differs.
    EXPECT_EQ(seen.size(), AllMarketHosts.size());
    EXPECT_EQ(hosts.LoginScheme, "http://");
    EXPECT_FALSE(hosts.SupportContact.empty());
    // The derived addresses must be built on the host endpoints above, so they reach the same
    // local servers.
    EXPECT_TRUE(hosts.BannerPageUrl.starts_with("http://" + hosts.UpdateServer + "/"));
    EXPECT_TRUE(hosts.HelpPageUrl.starts_with("http://" + hosts.UpdateServer + "/"));
    EXPECT_TRUE(hosts.ExampleShopAddress.starts_with("http://" + hosts.HomeHost + "/"));
    EXPECT_TRUE(hosts.ExampleItemAddress.starts_with("http://" + hosts.ItemHost + "/item.htm?id="));
}

TEST(MarketServer, TheRequestLogKeepsWhatEachHostReceived)
{
    auto market = testing::StartedMarket();
    Endpoints const hosts = market->Endpoints();
    // The target holds percent escapes, a '+' and an incomplete escape at its end. The log must
    // keep it exactly as sent, without decoding it.
    std::string const odd_target = "/search?q=%C1%AC%D2%C2%C8%B9&s=40&x=a+b%2";
    ASSERT_TRUE(Fetch(hosts.ItemSearchHost, odd_target, {{"User-Agent", "zavi.vuv"}, {"Cookie", "t=1"}}));
    ASSERT_TRUE(Fetch(hosts.StatusHost, "/online.aw?uid=%61"));

    auto const searches = market->Requests(MarketHost::ItemSearch);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].method, "GET");
    EXPECT_EQ(searches[0].target, odd_target);
    // Header lookups ignore case, since the name is asked for in lower case and upper case.
    EXPECT_EQ(searches[0].Header("user-agent"), "zavi.vuv");
    EXPECT_EQ(searches[0].Header("COOKIE"), "t=1");
    EXPECT_FALSE(searches[0].HasHeader("REMOTE_ADDR"));
    // Requests can also be looked up by endpoint name. An unknown name gives an empty list rather
    // than an error.
    EXPECT_EQ(market->Requests("StatusHost").size(), 1u);
    EXPECT_TRUE(market->Requests("NoSuchHost").empty());
    auto const all = market->AllRequests();
    ASSERT_EQ(all.size(), 2u);
    // Sequence numbers rise in arrival order across hosts, and AllRequests lists the requests in
    // that order.
    EXPECT_LT(all[0].sequence, all[1].sequence);
    EXPECT_EQ(all[1].host, MarketHost::Status);

    // ClearRequests empties the log of every host at once.
    market->ClearRequests();
    EXPECT_TRUE(market->AllRequests().empty());
}

// A client that opens a request and then sends one header line a second, each within the read
// time limit, until it is released.
class SlowHeaderClient {
public:
    // A failed connect is only recorded, and the sender thread starts anyway. Its sends then fail
    // and are ignored.
    SlowHeaderClient(int port, std::atomic<bool> const& released)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // released is held by reference, so the flag must outlive this client. The test below
        // keeps it in scope until every client is destroyed.
        m_sender = std::thread([this, &released] {
            Send("GET /online.aw?uid=%61 HTTP/1.1\r\nHost: slow\r\n");
            while (!released) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                Send("X-Slow: 1\r\n");
            }
            // The final blank line completes the request, so the server can answer it before the
            // connection closes.
            Send("\r\n");
        });
    }
    // join waits until released is set, plus up to one more second of sleep. Destroying a client
    // that was never released would block forever.
    ~SlowHeaderClient()
    {
        m_sender.join();
        close(m_socket);
    }
    bool IsConnected() const { return m_connected; }

private:
    void Send(std::string_view bytes) { (void)send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    int m_socket = -1;
    bool m_connected = false;
    std::thread m_sender;
};

TEST(MarketServer, ClientsSendingTheirHeadersSlowlyDoNotHoldUpOthers)
{
    auto market = testing::StartedMarket();
    constexpr int SlowClients = 8;
    std::atomic<bool> released = false;
    std::vector<std::unique_ptr<SlowHeaderClient>> slow;
    // Released before the clients are joined, also when an assertion ends the test early.
    struct Release {
        std::atomic<bool>& released;
        ~Release() { released = true; }
    } const release {released};
    for (int i = 0; i < SlowClients; ++i) {
        // Eight connections to the status host stay open with requests that never finish while the
        // fetch below is made.
        slow.push_back(std::make_unique<SlowHeaderClient>(market->Port(MarketHost::Status), released));
        ASSERT_TRUE(slow.back()->IsConnected());
    }
    // The slow clients never finish on their own: without a thread of its own this request
    // would wait for them until its read time limit.
    auto const reply = Fetch(market->Endpoints().StatusHost, "/online.aw?uid=%61");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST(MarketServer, WhatAHostDoesNotServeIsNotFound)
{
    auto market = testing::StartedMarket();
    Endpoints const hosts = market->Endpoints();
    // Each target belongs to another host, or differs from a path that is served only in case or
    // in a detail. Each must give a 404 rather than a page.
    struct {
        Text host;
        char const* target;
    } const cases[] = {
        {hosts.ItemSearchHost, "/browse/shop_search.htm"},
        {hosts.ShopSearchHost, "/search?q=a"},
        {hosts.RatingHost, "/item.htm?id=12867574371"},
        {hosts.ImageHost, "/newrank/s_red_6.gif"},
        {hosts.ImageHost, "/newrank/S_RED_1.gif"},
        {hosts.StatusHost, "/"},
        {hosts.UpdateServer, "/update/other.txt"},
        {hosts.LoginHost, "/"},
        {hosts.MallHost, "/shop/33015/"},
    };
    for (auto const& c : cases) {
        auto reply = Fetch(c.host, c.target);
        ASSERT_TRUE(reply) << c.target;
        EXPECT_EQ(reply->status, 404) << c.host << c.target;
    }
}

TEST(MarketFaults, ARedirectLeadsToTheSamePage)
{
    auto market = testing::StartedMarket();
    Endpoints const hosts = market->Endpoints();
    Text const item = hosts.ExampleItemAddress;
    std::string const page = FetchBody(HostOf(item), TargetOf(item));
    market->Configure([](Scenario& s) {
        // A 302 on the item host sends the client to the same target with "/moved" put in front of
        // it. The extra cookie rides on both the redirect and the page it leads to.
        s.redirects[MarketHost::Item] = 302;
        s.extra_cookies[MarketHost::Item] = {"moved=1; Path=/"};
    });
    auto reply = Fetch(HostOf(item), TargetOf(item));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 302);
    Text const location = reply->get_header_value("Location");
    EXPECT_EQ(location, "http://" + hosts.ItemHost + "/moved" + TargetOf(item));
    EXPECT_EQ(reply->get_header_value("Set-Cookie"), "moved=1; Path=/");
    auto moved = Fetch(HostOf(location), TargetOf(location));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 200);
    // Following the redirect gives the page as it was before the switch was set.
    EXPECT_EQ(moved->body, page);
    EXPECT_EQ(moved->get_header_value("Set-Cookie"), "moved=1; Path=/");
}

TEST(MarketFaults, DamagedPages)
{
    auto market = testing::StartedMarket();
    Text const item = market->Endpoints().ExampleItemAddress;
    std::string const whole = FetchBody(HostOf(item), TargetOf(item));
    ASSERT_GT(whole.size(), 100u);

    market->Configure([](Scenario& s) { s.damage[MarketHost::Item] = PageDamage::CutShort; });
    std::string const cut = FetchBody(HostOf(item), TargetOf(item));
    // CutShort sends the first half of the page plus one trailing byte. A 1000-byte page arrives
    // as 501 bytes.
    EXPECT_EQ(cut.substr(0, cut.size() - 1), whole.substr(0, whole.size() / 2));
    EXPECT_EQ(cut.back(), '\xB0');

    market->Configure([](Scenario& s) { s.damage[MarketHost::Item] = PageDamage::Garbled; });
    std::string const garbled = FetchBody(HostOf(item), TargetOf(item));
    // A garbled page has no quotes or '<', so no markup can be found in it, yet it keeps more than
    // half its length.
    EXPECT_EQ(garbled.find_first_of("\"<"), std::string::npos);
    EXPECT_GT(garbled.size(), whole.size() / 2);

    market->Configure([](Scenario& s) { s.damage[MarketHost::Item] = PageDamage::ConnectionDropped; });
    auto dropped = Fetch(HostOf(item), TargetOf(item));
    // Unlike RawGet, the HTTP client returns no result at all when fewer bytes arrive than the
    // announced length.
    EXPECT_FALSE(dropped) << "the reply breaks off before its announced length";
}

TEST(MarketFaults, APacedReplyArrivesWholeInSmallChunks)
{
    auto market = testing::StartedMarket();
    Text const update = market->Endpoints().UpdateServer;
    std::string const whole = FetchBody(update, "/help.htm");
    market->Configure([](Scenario& s) {
        // The pace is set by position. Only the outcome is checked: the whole page, arriving in
        // more than one piece.
        s.paces[MarketHost::Update]
            = {std::chrono::milliseconds(20), false, std::chrono::milliseconds(2), 100};
    });
    httplib::Client client("http://" + update);
    std::vector<std::size_t> chunks;
    std::string received;
    auto reply = client.Get("/help.htm", [&](char const* data, std::size_t length) {
        chunks.push_back(length);
        received.append(data, length);
        return true;
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(received, whole);
    EXPECT_GT(chunks.size(), 1u);
}

TEST(MarketFaults, AHostThatNeverAnswersIsReleasedByStop)
{
    Scenario scenario;
    scenario.paces[MarketHost::Status].never_answers = true;
    // The request is held for ten minutes, and the client waits just as long. Only Stop can end
    // the exchange within the test's time.
    scenario.silent_hold = std::chrono::minutes(10);
    auto market = testing::StartedMarket(scenario);
    Text const status = market->Endpoints().StatusHost;
    auto pending = std::async(std::launch::async, [status] {
        httplib::Client client("http://" + status);
        client.set_read_timeout(std::chrono::minutes(10));
        auto reply = client.Get("/online.aw?uid=%61");
        return reply && reply->status == 200 && !reply->body.empty();
    });
    // Waits until the server has logged the request. Otherwise Stop could run before the request
    // arrives, and the test would prove nothing.
    ASSERT_TRUE(market->WaitForRequests(MarketHost::Status, 1, std::chrono::seconds(30)));
    market->Stop();
    // Anything but a 200 with a body counts as released without a reply, including a failed read.
    EXPECT_FALSE(pending.get()) << "a held request gets no reply";
    EXPECT_FALSE(market->IsRunning());
}

TEST(MarketLifecycle, APortInUseFailsTheStartAndNamesTheHost)
{
    auto first = testing::StartedMarket();
    // The second market is given the first market's item search port, so its Start must fail.
    SampleMarket second({}, MarketOptions {first->Port(MarketHost::ItemSearch)});
    auto const started = second.Start();
    EXPECT_FALSE(started);
    EXPECT_FALSE(second.IsRunning());
    // The failure message must name the host whose port was taken.
    EXPECT_NE(started.message.find("ItemSearchHost"), std::string::npos) << started.message;
    // The first market is unharmed.
    Text const item = first->Endpoints().ExampleItemAddress;
    EXPECT_FALSE(FetchBody(HostOf(item), TargetOf(item)).empty());
}

TEST(MarketLifecycle, AStoppedMarketClosesItsPortsAndCanStartAgain)
{
    auto market = testing::StartedMarket();
    Text const home = market->Endpoints().HomeHost;
    EXPECT_FALSE(FetchBody(home, "/").empty());
    market->Stop();
    // A second Stop on a stopped market must do no harm.
    market->Stop();
    EXPECT_FALSE(market->IsRunning());
    EXPECT_FALSE(Fetch(home, "/")) << "nothing listens after Stop";
    ASSERT_TRUE(market->Start());
    // The endpoints are read again after the restart rather than reusing home.
    Text const again = market->Endpoints().HomeHost;
    EXPECT_FALSE(FetchBody(again, "/").empty());
}

TEST(MarketLifecycle, RequestsDuringAChangeOfScenarioSeeOneScenarioOrTheOther)
{
    auto market = testing::StartedMarket();
    Text const search = market->Endpoints().ItemSearchHost;
    std::atomic<bool> done {false};
    // Flips the number of search pages between 1 and 2 as fast as it can while the requests below
    // run.
    std::thread changer([&] {
        for (int i = 0; !done; ++i)
            market->Configure([i](Scenario& s) { s.item_search_pages = 1 + i % 2; });
    });
    for (int i = 0; i < 20; ++i) {
        Text const page = RemoveSpaces(FetchBody(search, "/search?q=iPhone4"));
        long long const count = testing::PageCountAfter(page, FindMarker(page, "endlistview"));
        // Each page must report a count of 1 or 2, never a mixture of the two scenarios.
        EXPECT_TRUE(count == 1 || count == 2) << count;
    }
    // done stops the changer loop, and join must come before market and done go out of scope.
    done = true;
    changer.join();
}

} // namespace
} // namespace velmora::market
