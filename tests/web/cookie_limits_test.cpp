// The bounds of the cookie jar: a reply that sets hundreds of cookies, a domain that piles them
// up, a jar that fills; and cookies for a public suffix, which are never kept.
#include "web/cookie_store.h"
#include "web/fetch_worker.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

using Clock = std::chrono::system_clock;

// Names run c0, c1 and so on in the order the cookies are put, so a number shows a cookie's age;
// Holds looks one up by domain and number.
Cookie Numbered(std::string const& domain, int number)
{
    Cookie cookie;
    cookie.domain = domain;
    cookie.name = "c" + std::to_string(number);
    cookie.value = "v";
    return cookie;
}

bool Holds(std::vector<Cookie> const& cookies, std::string const& domain, int number)
{
    return std::any_of(cookies.begin(), cookies.end(), [&](Cookie const& cookie) {
        return cookie.domain == domain && cookie.name == "c" + std::to_string(number);
    });
}

TEST(CookieLimits, TheJarKeepsTheNewestWithinEachLimit)
{
    // How many cookies are put, where, and which are kept: the newest ones.
    struct Case {
        char const* what;
        int cookies;
        // The domain of cookie number i.
        std::string (*domain_of)(int number);
        std::size_t kept;
    };
    // In the third case shop0.example.com, shop1.example.com and so on all count against
    // example.com's limit. In the fourth, names under com.cn count as one domain, so the one
    // cookie over the limit pushes out the oldest.
    Case const cases[] = {
        {"a few on one host", 10, [](int) { return std::string("shop.example.com"); }, 10},
        {"one host piles them up", MaxCookiesPerDomain + 40,
            [](int) { return std::string("shop.example.com"); }, MaxCookiesPerDomain},
        {"the hosts of one domain count together", MaxCookiesPerDomain + 40,
            [](int number) { return "shop" + std::to_string(number) + ".example.com"; }, MaxCookiesPerDomain},
        {"a domain under com.cn is one domain", MaxCookiesPerDomain + 1,
            [](int number) { return "s" + std::to_string(number) + ".example.com.cn"; }, MaxCookiesPerDomain},
        {"many domains fill the jar", MaxCookies + 25,
            [](int number) { return "shop.example" + std::to_string(number) + ".com"; },
            static_cast<std::size_t>(MaxCookies)},
    };
    for (auto const& c : cases) {
        CookieStore store;
        for (int number = 0; number < c.cookies; ++number)
            ASSERT_TRUE(store.Put(Numbered(c.domain_of(number), number))) << c.what;
        auto const cookies = store.List();
        EXPECT_EQ(cookies.size(), c.kept) << c.what;
        // The oldest leave first.
        int const first_kept = c.cookies - static_cast<int>(c.kept);
        for (int number : {0, first_kept - 1, first_kept, c.cookies - 1}) {
            // When all are kept, first_kept is 0, and the check of number -1 is skipped.
            if (number >= 0) {
                EXPECT_EQ(Holds(cookies, c.domain_of(number), number), number >= first_kept)
                    << c.what << ": cookie " << number;
            }
        }
    }
}

TEST(CookieLimits, AReplyCountsAtMostItsFirstFiftyCookies)
{
    constexpr int SetInOneReply = 500;
    // One reply carries 500 Set-Cookie lines for one host, far more than MaxCookiesPerReply.
    std::string headers = "HTTP/1.1 200 OK\r\n";
    for (int number = 0; number < SetInOneReply; ++number)
        headers += "Set-Cookie: c" + std::to_string(number) + "=v; path=/\r\n";
    headers += "\r\n";
    CookieStore& store = CookieStore::Shared();
    // The shared store is cleared before and after, so cookies from other tests neither count here
    // nor stay behind.
    store.Clear();
    int added = 0;
    // Counts each Added change. Since the count must equal MaxCookiesPerReply, no cookie past the
    // limit is announced as added, even one later removed.
    auto const ear = store.Observe(
        [&](CookieChange const& change) { added += change.kind == CookieChangeKind::Added ? 1 : 0; });
    EXPECT_TRUE(CopyReplyCookies(headers, "shop.example.com"));
    store.Synchronise();
    auto const cookies = store.List();
    store.StopObserving(ear);
    store.Clear();
    EXPECT_EQ(cookies.size(), static_cast<std::size_t>(MaxCookiesPerReply));
    EXPECT_EQ(added, MaxCookiesPerReply);
    EXPECT_TRUE(Holds(cookies, "shop.example.com", 0));
    EXPECT_TRUE(Holds(cookies, "shop.example.com", MaxCookiesPerReply - 1));
    // The first MaxCookiesPerReply cookies, c0 up to the limit minus one, are kept in order; the
    // next one is not.
    EXPECT_FALSE(Holds(cookies, "shop.example.com", MaxCookiesPerReply));
}

TEST(CookieLimits, NoCookieForAPublicSuffix)
{
    struct Case {
        char const* url;
        char const* data;
        bool kept;
    };
    // The domain attribute is matched without letter case and with or without a leading dot.
    // "github.io" as a domain is refused, but the host user.github.io alone keeps its cookie. A
    // public suffix used as the host is refused, while an IP address and localhost are kept.
    Case const cases[] = {
        {"http://shop.example.com/", "v; domain=com", false},
        {"http://shop.example.com/", "v; domain=.COM", false},
        {"http://www.example.com.cn/", "v; domain=com.cn", false},
        {"http://www.example.com.cn/", "v; domain=.com.cn", false},
        {"http://user.github.io/", "v; domain=github.io", false}, // a suffix where anyone has a site
        {"http://com.cn/", "v", false}, // a public suffix as the host itself
        {"http://www.example.com.cn/", "v; domain=example.com.cn", true},
        {"http://shop.example.com/", "v; domain=example.com", true},
        {"http://shop.example.com/", "v", true},
        {"http://user.github.io/", "v", true},
        {"http://127.0.0.1:8080/", "v", true},
        {"http://localhost/", "v", true},
    };
    for (auto const& c : cases) {
        // The parser and the store must agree: CookieFromSetCookie gives no cookie, and SetCookie
        // returns false and keeps nothing.
        EXPECT_EQ(CookieFromSetCookie(c.url, "n", c.data, Clock::now()).has_value(), c.kept)
            << c.url << " " << c.data;
        CookieStore store;
        EXPECT_EQ(store.SetCookie(c.url, "n", c.data), c.kept) << c.url << " " << c.data;
        EXPECT_EQ(store.List().size(), c.kept ? 1u : 0u) << c.url << " " << c.data;
    }
    // A cookie handed over whole (the window's browser) is held to the same rule.
    CookieStore store;
    Cookie for_suffix = Numbered("com.cn", 1);
    // Put refuses a cookie whose domain is itself a public suffix and leaves the store empty.
    EXPECT_FALSE(store.Put(for_suffix));
    EXPECT_TRUE(store.List().empty());
}

}
}
