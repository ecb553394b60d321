// The cookie jar's lines as libcurl writes them and the store reads them back.
#include "web/cookie_jar_line.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

using Clock = std::chrono::system_clock;

// Each line has seven tab-separated fields: domain, subdomain flag, path, secure flag, expiry in
// epoch seconds, name and value. A "#HttpOnly_" prefix and the domain's leading dot are dropped,
// and an expiry of 0 reads as no expiry.
TEST(CookieJarLine, ReadsWhatItWritesAndRefusesBrokenLines)
{
    struct Case {
        char const* line;
        bool read;
        char const* domain;
        std::optional<Clock::time_point> expires;
    };
    Case const cases[] = {
        {"shop.example.com\tFALSE\t/\tFALSE\t0\tn\tv", true, "shop.example.com", std::nullopt},
        {"#HttpOnly_.example.com\tTRUE\t/\tTRUE\t1924992000\tn\tv", true, "example.com",
            Clock::time_point(std::chrono::seconds(1924992000))},
        // An expiry beyond the clock's reach is its latest moment, not an overflow.
        {"example.com\tTRUE\t/\tFALSE\t99999999999999\tn\tv", true, "example.com",
            MomentAfterEpoch(std::numeric_limits<std::int64_t>::max())},
        {"example.com\tTRUE\t/\tFALSE\t-99999999999999\tn\tv", true, "example.com",
            MomentAfterEpoch(std::numeric_limits<std::int64_t>::min())},
        {"example.com\tTRUE\t/\tFALSE\tsoon\tn\tv", false, "", std::nullopt},
        {"example.com\tTRUE\t/\tFALSE\t0\tn", false, "", std::nullopt},
    };
    for (auto const& c : cases) {
        auto const cookie = CookieFromJarLine(c.line);
        // A line whose expiry is not a number, or that has only six fields, gives no cookie.
        ASSERT_EQ(cookie.has_value(), c.read) << c.line;
        if (!cookie)
            continue;
        EXPECT_EQ(cookie->domain, c.domain) << c.line;
        EXPECT_EQ(cookie->expires, c.expires) << c.line;
        // Only unexpired cookies are written back and read again. This covers the latest-moment
        // case but skips the earliest, which is long expired; the cookie read back must equal the
        // first one.
        if (!cookie->IsExpiredAt(Clock::now())) {
            EXPECT_EQ(CookieFromJarLine(JarLineOf(*cookie)), cookie) << c.line;
        }
    }
}

}
}
