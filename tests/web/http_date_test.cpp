/*
 * Checks that SecondsOfHttpDate turns a header-line date into seconds since the Unix epoch, with
 * the epoch itself giving zero, and gives no value for empty or unreadable text.
 */
#include "web/http_date.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SecondsOfHttpDate, ReadsTheDatesOfHeaderLines)
{
    struct Case {
        std::string text;
        std::optional<std::int64_t> seconds;
    };
    Case const cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Fri, 11 Dec 2026 00:00:00 GMT", 1796947200},
        {"", std::nullopt},
        {"soon", std::nullopt},
    };
    for (auto const& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SecondsOfHttpDate(text), seconds);
    }
}

}
}
