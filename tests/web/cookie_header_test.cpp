/*
 * Tests two cookie functions: CookieGoesTo, which decides whether one cookie is sent to a URL by
 * its domain, subdomain flag, path and secure flag, and CookieHeaderValue, which builds a Cookie
 * header value from a list. Made builds every cookie both tests use.
 */
#include "web/cookie_header.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Every cookie made here has the value "v", so each entry in a header reads "name=v"; subdomains
// are included by default and secure is off.
Cookie Made(
    std::string domain, std::string path, std::string name, bool subdomains = true, bool secure = false)
{
    Cookie cookie;
    cookie.domain = std::move(domain);
    cookie.path = std::move(path);
    cookie.name = std::move(name);
    cookie.value = "v";
    cookie.include_subdomains = subdomains;
    cookie.secure = secure;
    return cookie;
}

TEST(CookieGoesTo, MatchesHostPathAndScheme)
{
    struct Case {
        Cookie cookie;
        std::string_view url;
        bool goes;
    };
    // The path matches only up to a slash: "/shop" goes to "/shop" and "/shop/item" but not to
    // "/shopping". "badexample.com" is not under example.com, a secure cookie goes only over
    // https, the port is ignored and an ftp URL gets nothing.
    Case const cases[] = {
        {Made("example.com", "/", "a"), "http://example.com/x", true},
        {Made("example.com", "/", "a"), "http://shop.example.com/", true},
        {Made("example.com", "/", "a", false), "http://shop.example.com/", false},
        {Made("example.com", "/", "a"), "http://badexample.com/", false},
        {Made("example.com", "/shop", "a"), "http://example.com/shop/item?id=1", true},
        {Made("example.com", "/shop", "a"), "http://example.com/shop", true},
        {Made("example.com", "/shop", "a"), "http://example.com/shopping", false},
        {Made("example.com", "/shop/", "a"), "http://example.com/shop/x", true},
        {Made("example.com", "/", "a", true, true), "http://example.com/", false},
        {Made("example.com", "/", "a", true, true), "https://example.com/", true},
        {Made("127.0.0.1", "/", "a"), "http://127.0.0.1:8080/page", true},
        {Made("example.com", "/", "a"), "ftp://example.com/", false},
    };
    for (auto const& [cookie, url, goes] : cases) {
        SCOPED_TRACE(std::string(url) + " " + cookie.domain + cookie.path);
        EXPECT_EQ(CookieGoesTo(cookie, url), goes);
    }
}

TEST(CookieHeaderValue, LongerPathsFirstExpiredLeftOutExtraLast)
{
    Cookie expired = Made("example.com", "/", "old");
    // A default time_point is the clock's epoch, long past, so this cookie counts as expired.
    expired.expires = std::chrono::system_clock::time_point {};
    std::vector<Cookie> const cookies {Made("example.com", "/", "root"), Made("example.com", "/a/b", "deep"),
        Made("other.com", "/", "elsewhere"), expired, Made("example.com", "/a", "mid")};
    // For "/a/b/c", "deep" (/a/b), "mid" (/a) and "root" (/) come in that order, although the
    // vector lists them otherwise. The other domain's cookie and the expired one are left out, and
    // the given text comes last.
    EXPECT_EQ(
        CookieHeaderValue(cookies, "http://example.com/a/b/c", "given=1"), "deep=v; mid=v; root=v; given=1");
    EXPECT_EQ(CookieHeaderValue(cookies, "http://other.com/", ""), "elsewhere=v");
    EXPECT_EQ(CookieHeaderValue(cookies, "http://nowhere.org/", ""), "");
    // With no matching cookie the given text stands alone, with no "; " before it.
    EXPECT_EQ(CookieHeaderValue(cookies, "http://nowhere.org/", "given=1"), "given=1");
}

}
}
