/*
 * Tests for FetchPage that run real HTTP requests against a loopback server. Routes registered
 * before each test echo the request, set cookies, redirect, fail, hang or trickle a body. The
 * server keeps the last request it saw, so each test calls FetchPage with a pump and options and
 * then checks both the returned PageRead and what arrived at the server. Two pumps wrap the wait:
 * RecordingPump logs each wake reason of the test pump, and BurstPump fakes a short run of window
 * events followed by quiet. Cookies pass through the shared CookieStore, which is cleared before
 * every test.
 */
#include "support/background_work.h"
#include "support/loopback_server.h"
#include "support/test_pump.h"
#include "web/cookie_store.h"
#include "web/fetch_page.h"
#include "web/fetch_worker.h"
#include "web/request_headers.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::RefusingPort;
using testing::SeenRequest;
using testing::TestPump;

// A pump that writes down why every wait ended, around the test pump.
class RecordingPump final : public EventPump {
public:
    void RunPendingEvents() override { m_inner.RunPendingEvents(); }
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override
    {
        // Reasons are kept in call order, so a test can tell whether the worker signalled before
        // any timeout or event.
        WakeReason reason = m_inner.WaitForSignalOrEvent(signal, limit);
        m_reasons.push_back(reason);
        return reason;
    }
    TestPump& Inner() { return m_inner; }
    std::vector<WakeReason> const& Reasons() const { return m_reasons; }

private:
    TestPump m_inner;
    std::vector<WakeReason> m_reasons;
};

// A pump whose window sees a few events at the start of a wait and then none, as when the
// user moves the mouse and then lets go.
class BurstPump final : public EventPump {
public:
    // Takes how many events to report and the gap between them. It runs no real events and only
    // counts how often RunPendingEvents is called.
    BurstPump(int events, std::chrono::milliseconds spacing)
        : m_events_left(events)
        , m_spacing(spacing)
    {
    }
    void RunPendingEvents() override { ++m_runs; }
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override
    {
        // While events remain, each wait lasts at most one spacing and reports EventArrived unless
        // the signal comes first. Once they run out, the full limit applies and the wait ends as
        // Signalled or TimedOut. With 3 events 200 ms apart, a silent server and a one-second
        // limit, the log reads three EventArrived and then TimedOut.
        m_reasons.push_back([&] {
            if (m_events_left == 0)
                return signal.WaitFor(limit) ? WakeReason::Signalled : WakeReason::TimedOut;
            --m_events_left;
            return signal.WaitFor(m_spacing) ? WakeReason::Signalled : WakeReason::EventArrived;
        }());
        return m_reasons.back();
    }
    int Runs() const { return m_runs; }
    std::vector<WakeReason> const& Reasons() const { return m_reasons; }

private:
    int m_events_left;
    std::chrono::milliseconds m_spacing;
    int m_runs {0};
    std::vector<WakeReason> m_reasons;
};

// Matches on name alone, whatever the cookie's domain or path.
bool HoldsCookie(std::string_view name)
{
    for (auto const& cookie : CookieStore::Shared().List()) {
        if (cookie.name == name)
            return true;
    }
    return false;
}

class FetchPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared store lives for the whole process, so emptying it keeps cookies from earlier
        // tests out of later Cookie headers, lists and counts.
        CookieStore::Shared().Clear();
        auto& routes = m_server.Routes();
        // Several routes share this handler; it records the request so LastRequest can report the
        // method, target, headers and body.
        auto echo = [this](httplib::Request const& request, httplib::Response& response) {
            m_server.Remember(request);
            response.set_content("echo body", "text/plain");
        };
        routes.Get("/echo", echo);
        routes.Post("/echo", echo);
        routes.Get("/", echo);
        routes.Get("/three-cookies", [](httplib::Request const&, httplib::Response& response) {
            // Three set_header calls with one name send three separate Set-Cookie lines, and
            // FetchPage stores each as its own cookie.
            response.set_header("Set-Cookie", "first=1; path=/");
            response.set_header("Set-Cookie", "second=2");
            response.set_header("Set-Cookie", "third=3; expires=Fri, 01 Jan 2100 00:00:00 GMT");
            response.set_content("three", "text/plain");
        });
        routes.Get("/long-headers", [](httplib::Request const&, httplib::Response& response) {
            // Puts a very long header before the Set-Cookie line, so the cookie can only be stored
            // if the header text is read past the padding.
            response.set_header("X-Padding", std::string(3000, 'p'));
            response.set_header("Set-Cookie", "after_padding=1");
            response.set_content("long", "text/plain");
        });
        routes.Get("/hop",
            [](httplib::Request const&, httplib::Response& response) { response.set_redirect("/final"); });
        routes.Get("/final", [](httplib::Request const&, httplib::Response& response) {
            response.set_content("final body", "text/plain");
        });
        routes.Get("/missing", [](httplib::Request const&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/html");
        });
        routes.Get("/silent", [this](httplib::Request const&, httplib::Response& response) {
            // Blocks the handler until Release is called, so no reply arrives before a short limit
            // runs out.
            m_server.HoldUntilReleased();
            response.set_content("too late", "text/plain");
        });
        routes.Get("/trickle", [this](httplib::Request const&, httplib::Response& response) {
            response.set_header("Set-Cookie", "cut_off=1");
            // The headers and the cookie go out at once. The body is chunked and ends only when
            // released, so the fetch is cut off partway through the body.
            response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                // One byte a tenth of a second until released or the client goes away.
                while (!m_server.HoldUntilReleased(100ms)) {
                    // A failed write means the client has closed the connection; returning false
                    // then stops the server from sending more.
                    if (!sink.write("x", 1))
                        return false;
                }
                sink.done();
                return true;
            });
        });
        m_server.Start();
    }

    LoopbackServer m_server;
};

TEST_F(FetchPageTest, RequestCarriesTheDefaultHeaders)
{
    TestPump pump;
    // The query contains a slash, so the target check shows that the path and query are sent
    // unchanged.
    std::string url = m_server.Url("/echo?q=a/b&n=1");
    PageRead read = FetchPage(pump, url);
    EXPECT_EQ(read.body, "echo body");

    SeenRequest seen = m_server.LastRequest();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.target, "/echo?q=a/b&n=1");
    EXPECT_EQ(seen.version, "HTTP/1.1");
    EXPECT_EQ(seen.Header("Host"), m_server.Host());
    EXPECT_EQ(seen.Header("User-Agent"), FetchAgent);
    EXPECT_EQ(seen.Header("Accept"), DefaultAcceptValue);
    // With no Referer given, the requested address itself is sent as the Referer.
    EXPECT_EQ(seen.Header("Referer"), url);
    // When the caller gives no Accept-Language, this fixed value is added exactly once.
    EXPECT_EQ(seen.Header("Accept-Language"), "zh-cn");
    EXPECT_EQ(seen.Count("Accept-Language"), 1u);
    EXPECT_EQ(seen.Count("Cookie"), 0u);
    EXPECT_EQ(seen.Count("Content-Type"), 0u);
    EXPECT_EQ(seen.Count("Authorization"), 0u);
    // header_text is the raw status line and headers, ending with the blank line that closes the
    // header block.
    EXPECT_TRUE(read.header_text.starts_with("HTTP/1.1 200 OK\r\n")) << read.header_text;
    EXPECT_TRUE(read.header_text.ends_with("\r\n\r\n")) << read.header_text;
}

// One request shape: the options to pass, the method and body the server must receive, and the
// headers whose count and value are checked.
struct RequestCase {
    std::string_view what;
    FetchOptions options;
    std::string method;
    std::map<std::string, std::optional<std::string>> headers; // none: the header must not arrive
    std::string body;
};

TEST_F(FetchPageTest, ArgumentsShapeTheRequestThatArrives)
{
    // The verb is matched without regard to case, since post, POST and Post all arrive as POST.
    // Any other verb falls back to GET and drops the post data.
    RequestCase const cases[] = {
        {"Accept-Language given in lower case is not added again",
            {.extra_headers = "accept-language: en-us\r\n"}, "GET", {{"Accept-Language", "en-us"}}, ""},
        {"own Accept and Referer", {.extra_headers = "Accept: text/html\r\nReferer: http://elsewhere/\r\n"},
            "GET", {{"Accept", "text/html"}, {"Referer", "http://elsewhere/"}}, ""},
        {"cookie text", {.cookie_text = "a=1; b=2"}, "GET", {{"Cookie", "a=1; b=2"}}, ""},
        {"blank cookie text sends no cookie", {.cookie_text = "   "}, "GET", {{"Cookie", std::nullopt}}, ""},
        {"POST with data", {.verb = "post", .post_data = "x=1&y=2"}, "POST",
            {{"Content-Type", "application/x-www-form-urlencoded"}, {"Content-Length", "7"},
                {"Expect", std::nullopt}},
            "x=1&y=2"},
        {"POST keeps its own Content-Type",
            {.verb = "POST", .post_data = "abc", .extra_headers = "Content-Type: text/plain\r\n"}, "POST",
            {{"Content-Type", "text/plain"}, {"Content-Length", "3"}}, "abc"},
        // Without data no Content-Type is added; the length 0 is HTTP/1.1's framing of a POST.
        {"POST without data", {.verb = "Post"}, "POST",
            {{"Content-Type", std::nullopt}, {"Content-Length", "0"}}, ""},
        {"any other verb is a GET", {.verb = "PUT", .post_data = "ignored"}, "GET",
            {{"Content-Type", std::nullopt}, {"Content-Length", std::nullopt}}, ""},
        {"login", {.user_name = "u", .password = "p"}, "GET", {{"Authorization", "Basic dTpw"}}, ""},
        {"blank login is no login", {.user_name = "  ", .password = " "}, "GET",
            {{"Authorization", std::nullopt}}, ""},
        {"extra headers go along", {.extra_headers = "X-Shop: 1\r\nX-Other: two\r\n"}, "GET",
            {{"X-Shop", "1"}, {"X-Other", "two"}}, ""},
    };
    // A fresh pump for each row. Rows run one after another, so LastRequest is always that row's
    // own request.
    for (auto const& test : cases) {
        TestPump pump;
        EXPECT_EQ(FetchPage(pump, m_server.Url("/echo"), test.options).body, "echo body") << test.what;
        SeenRequest seen = m_server.LastRequest();
        EXPECT_EQ(seen.method, test.method) << test.what;
        EXPECT_EQ(seen.body, test.body) << test.what;
        for (auto const& [name, value] : test.headers) {
            if (value) {
                EXPECT_EQ(seen.Count(name), 1u) << test.what << ": " << name;
                EXPECT_EQ(seen.Header(name), *value) << test.what << ": " << name;
            } else {
                EXPECT_EQ(seen.Count(name), 0u) << test.what << ": " << name;
            }
        }
    }
}

TEST_F(FetchPageTest, AddressWithoutPathRequestsTheRoot)
{
    TestPump pump;
    // An address that is only a host gets the target /.
    EXPECT_EQ(FetchPage(pump, "http://" + m_server.Host()).body, "echo body");
    EXPECT_EQ(m_server.LastRequest().target, "/");
    // Text before "http://" does not disturb the address.
    EXPECT_EQ(FetchPage(pump, " http://" + m_server.Host() + "/echo").body, "echo body");
    EXPECT_EQ(m_server.LastRequest().target, "/echo");
}

TEST_F(FetchPageTest, StoredCookiesGoAlongOnlyWithCookieText)
{
    // The cookie is stored for the server's host. It is sent only when the caller passes cookie
    // text, and then it comes first, joined to that text by a semicolon and a space.
    ASSERT_TRUE(SetCookie("http://127.0.0.1", "stored", "1"));
    TestPump pump;
    FetchPage(pump, m_server.Url("/echo"));
    EXPECT_EQ(m_server.LastRequest().Count("Cookie"), 0u);
    FetchPage(pump, m_server.Url("/echo"), {.cookie_text = "given=2"});
    EXPECT_EQ(m_server.LastRequest().Header("Cookie"), "stored=1; given=2");
}

TEST_F(FetchPageTest, ThreeSetCookieLinesGiveThreeStoredCookiesForTheHost)
{
    // Records each change with its thread, to show that the notices came on the calling thread and
    // not on a fetch worker.
    std::vector<std::pair<CookieChange, std::thread::id>> heard;
    auto observer = CookieStore::Shared().Observe(
        [&](CookieChange const& change) { heard.emplace_back(change, std::this_thread::get_id()); });
    TestPump pump;
    PageRead read = FetchPage(pump, m_server.Url("/three-cookies"));
    EXPECT_EQ(read.body, "three");
    // Stopped before listing, so heard, a local the callback refers to, receives nothing after
    // this point.
    CookieStore::Shared().StopObserving(observer);

    std::vector<Cookie> stored = CookieStore::Shared().List();
    ASSERT_EQ(stored.size(), 3u);
    std::map<std::string, Cookie> by_name;
    for (auto const& cookie : stored)
        by_name[cookie.name] = cookie;
    for (auto const& [name, value] : {std::pair {"first", "1"}, {"second", "2"}, {"third", "3"}}) {
        ASSERT_TRUE(by_name.contains(name)) << name;
        EXPECT_EQ(by_name[name].value, value);
        // Stored for "http://" + host: the host as domain, sub-domains included, path "/".
        EXPECT_EQ(by_name[name].domain, "127.0.0.1");
        EXPECT_TRUE(by_name[name].include_subdomains);
        EXPECT_EQ(by_name[name].path, "/");
    }
    EXPECT_FALSE(by_name["second"].expires.has_value());
    EXPECT_TRUE(by_name["third"].expires.has_value());
    // The raw header text keeps each Set-Cookie line as it was sent, not merged into one.
    EXPECT_NE(read.header_text.find("Set-Cookie: second=2\r\n"), std::string::npos) << read.header_text;

    // The observers heard of all three on the calling thread, before FetchPage returned.
    ASSERT_EQ(heard.size(), 3u);
    for (auto const& [change, thread] : heard) {
        EXPECT_EQ(change.kind, CookieChangeKind::Added);
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

TEST_F(FetchPageTest, ReplyCookiesAreStoredOnlyForAHostName)
{
    using namespace std::string_view_literals;
    // A header block the fuzzer found with the host "."; its cookies were stored for an empty
    // domain.
    constexpr std::string_view Found
        = "12/'htm\x94\xc4\xdf\xa1harse\x01\0t=gbk\r\nSet-Cookie: cooki0\0"
          "12/hte: c; charset=gbk\r\nSet-Cookie:char\r\nset=gbk\r\nSet-Cookie:charset=gbk\rt-Cookie: "
          "c; charset=gbk\r\nSet-Cookie:charset=gbk%gbk\r\nSet-Cookie: co\nk\rSoki"sv;
    // Empty, dot-only, leading-dot and doubled-dot hosts are each refused, both for the found
    // block and for a plain well-formed cookie line, and nothing is stored for any of them.
    for (std::string_view host : {""sv, "."sv, ".."sv, ".shop.example"sv, "shop..example"sv}) {
        EXPECT_FALSE(CopyReplyCookies(Found, host)) << host;
        EXPECT_FALSE(CopyReplyCookies("Set-Cookie: plain=1\r\n", host)) << host;
        EXPECT_TRUE(CookieStore::Shared().List().empty()) << host;
    }
    // With a proper host name the found block gives true, and every cookie it yields must have a
    // name, the host as its domain and the path /.
    EXPECT_TRUE(CopyReplyCookies(Found, "shop.example"));
    for (Cookie const& cookie : CookieStore::Shared().List()) {
        EXPECT_FALSE(cookie.name.empty());
        EXPECT_EQ(cookie.domain, "shop.example");
        EXPECT_EQ(cookie.path, "/");
    }
}

TEST_F(FetchPageTest, LongHeaderTextIsKeptWholeAndItsCookiesStored)
{
    TestPump pump;
    PageRead read = FetchPage(pump, m_server.Url("/long-headers"));
    EXPECT_EQ(read.body, "long");
    // More than 3000 bytes of header text come back whole.
    EXPECT_GT(read.header_text.size(), 3000u);
    EXPECT_NE(read.header_text.find("X-Padding: " + std::string(3000, 'p') + "\r\n"), std::string::npos);
    EXPECT_NE(read.header_text.find("Set-Cookie: after_padding=1\r\n"), std::string::npos);
    EXPECT_TRUE(HoldsCookie("after_padding"));
}

TEST_F(FetchPageTest, RedirectsAreFollowedAndErrorPagesReturned)
{
    TestPump pump;
    // The redirect to /final is followed inside FetchPage, so the status, body and headers are
    // those of the last reply.
    PageRead read = FetchPage(pump, m_server.Url("/hop"));
    EXPECT_EQ(read.body, "final body");
    // The header text is the final reply's.
    EXPECT_TRUE(read.header_text.starts_with("HTTP/1.1 200")) << read.header_text;
    EXPECT_EQ(read.status, 200);
    EXPECT_FALSE(read.Failed());
    // A 404 page still returns its body and headers, and failure names the status.
    read = FetchPage(pump, m_server.Url("/missing"));
    EXPECT_EQ(read.body, "no such page");
    EXPECT_TRUE(read.header_text.starts_with("HTTP/1.1 404")) << read.header_text;
    EXPECT_EQ(read.status, 404);
    EXPECT_EQ(read.failure, "HTTP 404");
}

TEST_F(FetchPageTest, SilentServerGivesEmptyAfterAFullLimitWithoutEvents)
{
    // Three events a fifth of a second apart, then quiet: the wait goes on through the events
    // and ends only after one whole limit without any.
    BurstPump pump(3, 200ms);
    PageRead read = FetchPage(pump, m_server.Url("/silent"), {.time_limit_seconds = 1});
    EXPECT_EQ(read.body, "");
    EXPECT_EQ(read.header_text, "");
    // The failure text reports the limit that was given, in seconds.
    EXPECT_EQ(read.failure, "no reply within 1 seconds");
    EXPECT_EQ(pump.Reasons(),
        (std::vector<WakeReason> {WakeReason::EventArrived, WakeReason::EventArrived,
            WakeReason::EventArrived, WakeReason::TimedOut}));
    // Events ran after every wake-up, the last one included.
    EXPECT_EQ(pump.Runs(), 4);
}

TEST_F(FetchPageTest, LimitDoesNotRunOutWhileEventsKeepArriving)
{
    // The test pump reports an event every 50 ms, and each event starts the limit again.
    TestPump pump;
    pump.SetEventEvery(50ms);
    // The server answers only after forty event runs, some two seconds: twice the limit.
    pump.OnCall(40, [this] { m_server.Release(); });
    EXPECT_EQ(FetchPage(pump, m_server.Url("/silent"), {.time_limit_seconds = 1}).body, "too late");
    // At least forty runs show that the reply came only after the pump's fortieth call released
    // the server.
    EXPECT_GE(pump.RunCount(), 40);
}

TEST_F(FetchPageTest, UnreachablePortGivesEmptyBytesAtOnce)
{
    // A port that refuses connections, so the worker fails quickly on its own.
    RefusingPort refusing;
    RecordingPump pump;
    // No time limit is given here. A single Signalled wake shows the fetch ended as soon as the
    // worker did.
    PageRead read = FetchPage(pump, "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x");
    EXPECT_EQ(read.body, "");
    EXPECT_EQ(read.header_text, "");
    EXPECT_EQ(read.status, 0);
    EXPECT_TRUE(read.Failed());
    // The worker ended by itself: the 90-second limit never came into it.
    EXPECT_EQ(pump.Reasons(), std::vector<WakeReason> {WakeReason::Signalled});
}

TEST_F(FetchPageTest, AddressesThatCannotBeConnectedToGiveEmpty)
{
    TestPump pump;
    // These addresses have an out-of-range or negative port, a space in the host, no host, or a
    // host made of dots. Each gives an empty body instead of a connection.
    for (std::string const& url : std::vector<std::string> {"http://127.0.0.1:70000/", "http://127.0.0.1:-1/",
             "http://bad host/", "http:///echo", "http://./echo", "http://a..b/echo"}) {
        EXPECT_EQ(FetchPage(pump, url).body, "") << url;
    }
}

TEST_F(FetchPageTest, CutOffWorkerNeverReachesTheCaller)
{
    // The reply's headers, with a cookie, come at once; the body never ends.
    TestPump pump;
    // The one-second limit ends the wait while the body is still trickling in. The result is then
    // fully empty, headers and status included, even though the headers had already arrived.
    PageRead read = FetchPage(pump, m_server.Url("/trickle"), {.time_limit_seconds = 1});
    EXPECT_EQ(read.body, "");
    EXPECT_EQ(read.header_text, "");
    EXPECT_EQ(read.status, 0);
    // The worker was stopped through its callbacks while the server kept sending: it ended
    // though the body never did.
    EXPECT_TRUE(testing::WaitForFetchWorkers(30s));
    // Zero fetches in progress after the wait shows that no worker was left running.
    EXPECT_EQ(FetchesInProgress(), 0u);
    // It stored no cookie of the reply it had started to read.
    EXPECT_FALSE(HoldsCookie("cut_off"));
}

TEST_F(FetchPageTest, ProxyListSendsTheRequestToTheProxy)
{
    // Answers every path and records the request, so its target shows exactly what the proxy was
    // asked for.
    LoopbackServer proxy;
    proxy.Routes().Get(".*", [&proxy](httplib::Request const& request, httplib::Response& response) {
        proxy.Remember(request);
        response.set_content("via proxy", "text/plain");
    });
    proxy.Start();
    TestPump pump;
    // The host cannot resolve, so only the proxy can answer. The target arrives as the full
    // address, as requests to a proxy carry it, and the Referer is that same address.
    EXPECT_EQ(FetchPage(pump, "http://shop.invalid/page?id=1", {.proxy = proxy.Host()}).body, "via proxy");
    EXPECT_EQ(proxy.LastRequest().target, "http://shop.invalid/page?id=1");
    EXPECT_EQ(proxy.LastRequest().Header("Referer"), "http://shop.invalid/page?id=1");
}

TEST(HttpProxyFromList, TakesTheHttpEntry)
{
    // Picks the http entry from a list separated by spaces or semicolons, matching the scheme
    // without regard to case. An entry without a scheme is taken as it stands, and a list with
    // only other schemes, or nothing at all, gives an empty string.
    EXPECT_EQ(HttpProxyFromList("http=127.0.0.1:8080"), "127.0.0.1:8080");
    EXPECT_EQ(HttpProxyFromList("ftp=f:21 http=h:80"), "h:80");
    EXPECT_EQ(HttpProxyFromList("ftp=f:21;HTTP=h:80"), "h:80");
    EXPECT_EQ(HttpProxyFromList("any:3128"), "any:3128");
    EXPECT_EQ(HttpProxyFromList("https=s:443"), "");
    EXPECT_EQ(HttpProxyFromList(""), "");
}

}
}
