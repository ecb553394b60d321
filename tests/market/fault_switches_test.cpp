// The fault switches of the market as a client sees them on the wire: resets, noise, stray
// lead bytes, padding, header blocks, redirect loops, trickles, and faults kept to one page.
#include "market/damaged_body.h"
#include "market_test_support.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::market {
namespace {

using testing::Fetch;
using testing::FetchBody;
using testing::HostOf;
using testing::TargetOf;

// How a raw read of a reply ended.
enum class Ending { Closed, Reset, OtherError };

// Keeps everything received, headers included, because the tests below need the announced length
// and the header order, which an HTTP client would hide.
struct RawReply {
    std::string bytes; // status line, headers and body as received
    // Stays Closed when recv returned 0, so Closed means an orderly end of the connection.
    Ending ending {Ending::Closed};

    std::string Body() const
    {
        // Splits at the first blank line. A reply cut off before its headers end gives an empty
        // body, not part of the headers. For example, "HTTP/1.1 200 OK\r\n\r\nab" gives "ab".
        auto const end = bytes.find("\r\n\r\n");
        return end == std::string::npos ? std::string {} : bytes.substr(end + 4);
    }
};

// One GET on a connection of its own, read until the server closes or resets it.
RawReply RawGet(int port, std::string const& target)
{
    RawReply reply;
    int const client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect returns no bytes and OtherError, so a test that expects Closed or Reset
    // fails instead of reading a socket that is not connected.
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        reply.ending = Ending::OtherError;
        return reply;
    }
    // Connection: close makes the server end the connection after this one reply, so the read loop
    // below can stop at the end of the stream rather than wait on a kept-alive connection.
    std::string const request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the test process. The result is not checked, because the read loop reports how the
    // exchange ended.
    send(client, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    for (;;) {
        // Bytes that arrived before a reset stay in reply.bytes. errno is read straight after the
        // failed recv, before any other call can change it.
        ssize_t const got = recv(client, buffer, sizeof buffer, 0);
        if (got > 0) {
            reply.bytes.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0)
            reply.ending = errno == ECONNRESET ? Ending::Reset : Ending::OtherError;
        break;
    }
    close(client);
    return reply;
}

// Each test gets a market of its own, and the intact item page is fetched before any switch is
// set, so whole is the reference that damaged replies are measured against.
class FaultSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        market = testing::StartedMarket();
        item = market->Endpoints().ExampleItemAddress;
        whole = FetchBody(HostOf(item), TargetOf(item));
        // Needs a page long enough that halving and padding it give distinct, checkable sizes.
        // Failing here ends the test before its body runs.
        ASSERT_GT(whole.size(), 500u);
    }

    // Goes around the HTTP client so that a reply cut short still yields its bytes and the way its
    // connection ended.
    RawReply RawItemPage() const { return RawGet(market->Port(MarketHost::Item), TargetOf(item)); }

    std::unique_ptr<SampleMarket> market;
    Text item;
    std::string whole;
};

TEST_F(FaultSwitches, ResetAndDropBothSendHalfButEndTheConnectionDifferently)
{
    struct Case {
        PageDamage damage;
        Ending ending;
    };
    // Both cases run on the same market. Each Configure replaces the item host's damage, so the
    // second case does not inherit the first.
    for (Case const c : {Case {PageDamage::ConnectionDropped, Ending::Closed},
             Case {PageDamage::ResetMidBody, Ending::Reset}}) {
        market->Configure([&](Scenario& s) { s.damage[MarketHost::Item] = c.damage; });
        RawReply const reply = RawItemPage();
        EXPECT_EQ(reply.ending, c.ending) << static_cast<int>(c.damage);
        // The whole length is announced; a reset may lose bytes still on their way.
        EXPECT_NE(reply.bytes.find("Content-Length: " + std::to_string(whole.size())), std::string::npos);
        // The body received must be a prefix of the intact page and no longer than half of it.
        // With a 1000-byte page, Content-Length announces 1000 and a dropped connection delivers
        // exactly 500 bytes. A reset may deliver fewer, so only the drop is held to the exact
        // half.
        std::string const body = reply.Body();
        EXPECT_LE(body.size(), whole.size() / 2);
        EXPECT_EQ(body, whole.substr(0, body.size()));
        if (c.damage == PageDamage::ConnectionDropped) {
            EXPECT_EQ(body.size(), whole.size() / 2);
        }
    }
}

TEST_F(FaultSwitches, DamageThatChangesTheBytes)
{
    // RandomBytes keeps the length, changes the content and gives the same bytes on every request.
    market->Configure([](Scenario& s) { s.damage[MarketHost::Item] = PageDamage::RandomBytes; });
    std::string const noise = FetchBody(HostOf(item), TargetOf(item));
    EXPECT_EQ(noise.size(), whole.size());
    EXPECT_NE(noise, whole);
    EXPECT_EQ(FetchBody(HostOf(item), TargetOf(item)), noise) << "the same noise every time";

    market->Configure([](Scenario& s) { s.damage[MarketHost::Item] = PageDamage::InvalidGbk; });
    // The invalid-encoding damage adds the same single byte before and after the page and leaves
    // the page itself unchanged.
    EXPECT_EQ(FetchBody(HostOf(item), TargetOf(item)), "\x81" + whole + "\x81");
}

TEST_F(FaultSwitches, ErrorStatusReplacesThePage)
{
    // A configured error status replaces the page. Fetch still returns a result, because a full
    // HTTP reply arrives.
    market->Configure([](Scenario& s) { s.error_statuses[MarketHost::Item] = 500; });
    auto const result = Fetch(HostOf(item), TargetOf(item));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    EXPECT_EQ(result->body, "<html><body>error 500</body></html>");
}

TEST_F(FaultSwitches, PaddingFollowsThePageUpToItsSize)
{
    constexpr std::size_t Padded = 5'000'003; // not a whole number of filler lines
    market->Configure([](Scenario& s) { s.padded_sizes[MarketHost::Item] = Padded; });
    std::string const padded = FetchBody(HostOf(item), TargetOf(item));
    ASSERT_EQ(padded.size(), Padded);
    EXPECT_EQ(padded.substr(0, whole.size()), whole);
    // Builds the expected filler by repeating PaddingLine until the gap is covered, then cutting
    // it. For a 25-byte gap and a 10-byte line, three lines give 30 bytes, which are cut to 25.
    std::string filler;
    while (filler.size() < Padded - whole.size())
        filler += PaddingLine;
    filler.resize(Padded - whole.size());
    EXPECT_TRUE(padded.compare(whole.size(), std::string::npos, filler) == 0);
    // No blank may appear after the page, so the filler itself contains none.
    EXPECT_EQ(padded.find(' ', whole.size()), std::string::npos);

    // A size below the page's leaves the page as it is.
    market->Configure([](Scenario& s) { s.padded_sizes[MarketHost::Item] = 10; });
    // 10 bytes is less than the page, so nothing is added and nothing is cut off.
    EXPECT_EQ(FetchBody(HostOf(item), TargetOf(item)), whole);
}

TEST_F(FaultSwitches, HeaderBlockComesBeforeTheCookies)
{
    constexpr std::size_t Block = 64 * 1024;
    market->Configure([](Scenario& s) {
        s.header_blocks[MarketHost::Item] = Block;
        s.extra_cookies[MarketHost::Item] = {"after_block=1"};
    });
    RawReply const reply = RawItemPage();
    // An orderly close shows that the whole reply, including the large header block, was
    // delivered.
    ASSERT_EQ(reply.ending, Ending::Closed);
    std::size_t const header_end = reply.bytes.find("\r\n\r\n");
    ASSERT_NE(header_end, std::string::npos);
    // The headers end at least Block bytes in. The 4 KiB margin leaves room for the status line,
    // the ordinary headers and the cookie.
    EXPECT_GE(header_end, Block);
    EXPECT_LT(header_end, Block + 4096);
    // The cookie must follow the last filler header, so a client that stops reading headers
    // partway through the block never sees it.
    EXPECT_GT(reply.bytes.find("Set-Cookie: after_block=1\r\n"), reply.bytes.rfind("Filler-"));
    EXPECT_EQ(reply.Body(), whole);
}

TEST_F(FaultSwitches, RedirectLoopPointsEveryRequestAtItself)
{
    market->Configure([](Scenario& s) { s.redirect_loops.insert(MarketHost::Item); });
    // Three requests in a row all get a 302 back to the very address asked for, so the server
    // keeps no count of hops.
    for (int hop = 0; hop < 3; ++hop) {
        auto reply = Fetch(HostOf(item), TargetOf(item));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 302);
        EXPECT_EQ(reply->get_header_value("Location"), item);
    }
}

TEST_F(FaultSwitches, TrickleWithAnEndSendsItsFirstBytesOneByOne)
{
    constexpr std::size_t Paced = 5;
    market->Configure([](Scenario& s) {
        // Only the first Paced bytes go out one at a time, with a 30 ms pause between them.
        s.paces[MarketHost::Item]
            = {.chunk_pause = std::chrono::milliseconds(30), .chunk_bytes = 1, .paced_bytes = Paced};
    });
    httplib::Client client("http://" + HostOf(item));
    std::vector<std::size_t> chunks;
    std::string received;
    // The receiver is called once for each piece the client reads, so chunks records how the body
    // was split on the wire.
    auto reply = client.Get(TargetOf(item), [&](char const* data, std::size_t length) {
        chunks.push_back(length);
        received.append(data, length);
        return true;
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(received, whole);
    // The paced bytes come one per piece; the rest in few large pieces.
    ASSERT_GT(chunks.size(), Paced);
    for (std::size_t i = 0; i < Paced; ++i)
        EXPECT_EQ(chunks[i], 1u) << "piece " << i;
    // For example, with a 1000-byte page there must be fewer than 505 pieces, which rules out
    // sending the rest byte by byte as well.
    EXPECT_LT(chunks.size(), Paced + whole.size() / 2);
}

TEST_F(FaultSwitches, FaultsKeptToOnePageLeaveTheOthersAlone)
{
    Text const shop = market->Endpoints().ExampleShopAddress;
    // Confirms the shop page is served before the switches are set.
    ASSERT_FALSE(FetchBody(HostOf(shop), TargetOf(shop)).empty());
    // Both hosts get every fault, but faults_only_for limits them to requests containing the given
    // text. No request contains the item host's text, while the shop request contains the home
    // host's text.
    market->Configure([&](Scenario& s) {
        for (MarketHost host : {MarketHost::Item, MarketHost::Home}) {
            s.damage[host] = PageDamage::RandomBytes;
            s.extra_cookies[host] = {"faulty=1"};
            s.redirect_loops.insert(host);
        }
        s.faults_only_for[MarketHost::Item] = "no request holds this";
        s.faults_only_for[MarketHost::Home] = TargetOf(shop);
    });
    auto untouched = Fetch(HostOf(item), TargetOf(item));
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->status, 200);
    EXPECT_EQ(untouched->body, whole);
    // With no Set-Cookie on the item reply, the extra cookies are held back as well, not only the
    // damage and the redirect.
    EXPECT_FALSE(untouched->has_header("Set-Cookie"));

    auto faulty = Fetch(HostOf(shop), TargetOf(shop));
    ASSERT_TRUE(faulty);
    // The redirect decides the status of the faulty reply, and its extra cookie comes with it.
    EXPECT_EQ(faulty->status, 302);
    EXPECT_EQ(faulty->get_header_value("Set-Cookie"), "faulty=1");
}

}
}
