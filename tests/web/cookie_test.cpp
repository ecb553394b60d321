/*
 * Tests for CookieFromSetCookie, which turns a response address, a cookie name and the text after
 * the equals sign into a Cookie, or into nothing when the input is refused. Every call is given a
 * fixed current time, so max-age results can be compared exactly. Expect builds a cookie with only
 * domain, path, name and value set, and With applies a lambda to a copy to set the rest, so each
 * table row states only what differs from the defaults. The second test covers expiry: dates in
 * the past expire, out-of-range dates clamp to the clock's latest moment, and a cookie without a
 * date never expires.
 */
#include "web/cookie.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// 2026-12-11 00:00:00 UTC: a fixed "now" for the expiry cases.
Clock::time_point const Now = Clock::time_point(std::chrono::seconds(1796947200));

Cookie Expect(std::string domain, std::string path, std::string name, std::string value)
{
    Cookie cookie;
    cookie.domain = std::move(domain);
    cookie.path = std::move(path);
    cookie.name = std::move(name);
    cookie.value = std::move(value);
    return cookie;
}

// Takes the cookie by value, so the lambda edits a copy and never the cookie Expect returned.
template<typename Change> Cookie With(Cookie cookie, Change change)
{
    change(cookie);
    return cookie;
}

// One row of the table. An expected value of nullopt means the call must refuse the input.
struct CookieCase {
    std::string_view url;
    std::string_view name;
    std::string_view data;
    std::optional<Cookie> expected;
};

TEST(CookieFromSetCookie, StoresAsTheWindowsInternetLibraryDoes)
{
    CookieCase const cases[] = {
        // The domain is the host, sub-domains included; the path is the address's directory.
        {"http://www.shop.example/a/b.htm", "id", "42", Expect("www.shop.example", "/a", "id", "42")},
        {"http://h.example", "id", "42", Expect("h.example", "/", "id", "42")},
        {"http://h.example/", "id", "42", Expect("h.example", "/", "id", "42")},
        {"http://H.Example:8080/x/y/z?q=/1/2", "id", "42", Expect("h.example", "/x/y", "id", "42")},
        {"http://127.0.0.1:5000/x", "id", "42", Expect("127.0.0.1", "/", "id", "42")},
        {"http://h.example/", " id ", " 42 ", Expect("h.example", "/", "id", "42")},
        {"http://h.example/", "id", "", Expect("h.example", "/", "id", "")},
        {"http://h.example/a/b", "id", "v; path=/p; secure; HttpOnly",
            With(Expect("h.example", "/p", "id", "v"), [](Cookie& c) { c.secure = c.http_only = true; })},
        {"http://h.example/a/b", "id", "v; path=relative", Expect("h.example", "/a", "id", "v")},
        {"http://a.example.com/", "id", "v; domain=.Example.com", Expect("example.com", "/", "id", "v")},
        {"http://a.example.com/", "id", "v; domain=a.example.com", Expect("a.example.com", "/", "id", "v")},
        {"http://a.example.com/", "id", "v; domain=", Expect("a.example.com", "/", "id", "v")},
        {"http://a.example.com/", "id", "v; expires=Wed, 09 Jun 2021 10:18:14 GMT",
            With(Expect("a.example.com", "/", "id", "v"),
                [](Cookie& c) { c.expires = Clock::time_point(std::chrono::seconds(1623233894)); })},
        {"http://a.example.com/", "id", "v; expires=not a date", Expect("a.example.com", "/", "id", "v")},
        {"http://a.example.com/", "id", "v; max-age=60",
            With(Expect("a.example.com", "/", "id", "v"), [](Cookie& c) { c.expires = Now + 60s; })},
        {"http://a.example.com/", "id", "v; max-age=60; expires=Wed, 09 Jun 2021 10:18:14 GMT",
            With(Expect("a.example.com", "/", "id", "v"), [](Cookie& c) { c.expires = Now + 60s; })},
        {"http://a.example.com/", "id", "v; max-age=0",
            With(Expect("a.example.com", "/", "id", "v"),
                [](Cookie& c) { c.expires = Clock::time_point {}; })},
        // A domain the host does not lie in cannot be set from it.
        {"http://a.example.com/", "id", "v; domain=other.com", std::nullopt},
        {"http://a.example.com/", "id", "v; domain=ample.com", std::nullopt},
        {"http://a.example.com/", "id", "v; domain=b.a.example.com", std::nullopt},
        {"http://127.0.0.1/", "id", "v; domain=0.0.1", std::nullopt},
        // No cookie without a name, an http address, or with a field break.
        {"http://a.example.com/", "", "v", std::nullopt},
        {"ftp://a.example.com/", "id", "v", std::nullopt},
        {"a.example.com/", "id", "v", std::nullopt},
        {"http://a.example.com/", "id", "v\tw", std::nullopt},
        {"http://a.example.com/", "i\nd", "v", std::nullopt},
    };
    for (auto const& test : cases) {
        // Now stands in for the current time. With it, max-age=60 gives exactly Now plus 60
        // seconds and max-age=0 gives the epoch, and a row carrying both attributes expects
        // max-age to win over expires.
        auto cookie = CookieFromSetCookie(test.url, test.name, test.data, Now);
        // Streaming the row's inputs names the failing case; EXPECT_EQ alone would show only the
        // two cookies.
        EXPECT_EQ(cookie, test.expected) << test.url << " " << test.name << "=" << test.data;
    }
}

TEST(CookieFromSetCookie, PastDatesGiveExpiredCookies)
{
    // An expires date in the past still yields a cookie rather than nothing, and IsExpiredAt then
    // reports it as expired.
    auto past = CookieFromSetCookie("http://h/", "id", "v; expires=Thu, 01 Jan 1970 00:00:01 GMT", Now);
    ASSERT_TRUE(past);
    EXPECT_TRUE(past->IsExpiredAt(Now));
    // Dates beyond the clock's reach are its latest moment, not an overflow.
    for (char const* far : {"v; expires=Fri, 31 Dec 9999 23:59:59 GMT", "v; max-age=999999999999999"}) {
        auto const lasting = CookieFromSetCookie("http://h/", "id", far, Now);
        ASSERT_TRUE(lasting) << far;
        // MomentAfterEpoch of the largest 64-bit count is the clamped value expected from both the
        // far expires date and the huge max-age.
        EXPECT_EQ(lasting->expires, MomentAfterEpoch(std::numeric_limits<std::int64_t>::max())) << far;
    }
    // With neither expires nor max-age, expires stays unset. The result is a session cookie that
    // counts as alive however far ahead the check is made.
    auto session = CookieFromSetCookie("http://h/", "id", "v", Now);
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->IsExpiredAt(Now + 10000h));
}

}
}
