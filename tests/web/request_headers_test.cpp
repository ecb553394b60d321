/*
 * Pins down the header text that CompleteRequestHeaders builds from a caller's extra lines, the
 * address, the verb and any post data. It also covers the two helpers that take reply headers
 * apart: HeaderLines splits text into lines, and HeaderValue finds one header's value. The
 * expected strings are assembled from the same Accept, Accept-Language and form Content-Type lines
 * the code must append.
 */
#include "web/request_headers.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Built from DefaultAcceptValue, so the expectations follow that constant rather than restate it.
std::string const Accept = "Accept: " + std::string(DefaultAcceptValue) + "\r\n";
std::string const Language = "Accept-Language: zh-cn\r\n";
std::string const Form = "Content-Type: application/x-www-form-urlencoded\r\n";

struct CompletionCase {
    std::string_view what;
    std::string_view extra_headers;
    std::string_view url;
    HttpVerb verb;
    std::string_view post_data;
    std::string expected;
};

TEST(CompleteRequestHeaders, AppendsWhatIsMissingInItsOrder)
{
    // Appended lines follow the caller's own in the order Accept, Referer, Accept-Language, then,
    // for a POST with data, Content-Type and Content-Length. A line is skipped when the caller
    // already gave that header in any letter case. Content-Length is still recomputed: a=1&b=2
    // gives 7, replacing a given 99. Line breaks inside the address are dropped, so it cannot
    // start a header.
    CompletionCase const cases[] = {
        {"nothing given", "", "http://h/x", HttpVerb::Get, "", Accept + "Referer: http://h/x\r\n" + Language},
        {"the url exactly as passed, blank included", "", " http://h/x", HttpVerb::Get, "",
            Accept + "Referer:  http://h/x\r\n" + Language},
        {"extra lines come first", "X-One: 1\r\n", "http://h/", HttpVerb::Get, "",
            "X-One: 1\r\n" + Accept + "Referer: http://h/\r\n" + Language},
        {"a last line without its line end is ended", "X-One: 1", "http://h/", HttpVerb::Get, "",
            "X-One: 1\r\n" + Accept + "Referer: http://h/\r\n" + Language},
        {"Accept-Language in any letter case", "accept-LANGUAGE: en\r\n", "http://h/", HttpVerb::Get, "",
            "accept-LANGUAGE: en\r\n" + Accept + "Referer: http://h/\r\n"},
        {"own Accept and Referer", "ACCEPT: text/html\r\nreferer: http://r/\r\n", "http://h/", HttpVerb::Get,
            "", "ACCEPT: text/html\r\nreferer: http://r/\r\n" + Language},
        {"a name inside another name is not that name", "X-Accept: 1\r\n", "http://h/", HttpVerb::Get, "",
            "X-Accept: 1\r\n" + Accept + "Referer: http://h/\r\n" + Language},
        {"POST with data", "", "http://h/", HttpVerb::Post, "a=1&b=2",
            Accept + "Referer: http://h/\r\n" + Language + Form + "Content-Length: 7\r\n"},
        {"POST keeps its own Content-Type", "Content-Type: text/plain\r\n", "http://h/", HttpVerb::Post,
            "abc",
            "Content-Type: text/plain\r\n" + Accept + "Referer: http://h/\r\n" + Language
                + "Content-Length: 3\r\n"},
        {"POST replaces a wrong Content-Length", "Content-Length: 99\r\n", "http://h/", HttpVerb::Post, "abc",
            Accept + "Referer: http://h/\r\n" + Language + Form + "Content-Length: 3\r\n"},
        {"POST without data gets neither line", "", "http://h/", HttpVerb::Post, "",
            Accept + "Referer: http://h/\r\n" + Language},
        {"GET ignores post data", "", "http://h/", HttpVerb::Get, "a=1",
            Accept + "Referer: http://h/\r\n" + Language},
        {"a line break in the url cannot start a header", "", "http://h/x\r\nX-Evil: 1", HttpVerb::Get, "",
            Accept + "Referer: http://h/xX-Evil: 1\r\n" + Language},
    };
    for (auto const& test : cases)
        EXPECT_EQ(
            CompleteRequestHeaders(test.extra_headers, test.url, test.verb, test.post_data), test.expected)
            << test.what;
}

// Both CRLF and a bare LF end a line, and empty lines vanish. A lone CR inside a line does not
// split it, while a CR at the very end is dropped.
TEST(HeaderLines, SplitsAtLineEndsAndDropsEmptyLines)
{
    EXPECT_EQ(HeaderLines("A: 1\r\n\r\nB: 2\r\nC: 3"), (std::vector<std::string> {"A: 1", "B: 2", "C: 3"}));
    EXPECT_TRUE(HeaderLines("").empty());
    // A server that ends its lines with a bare LF.
    EXPECT_EQ(HeaderLines("A: 1\nB: 2\r\n\nC: 3\r"), (std::vector<std::string> {"A: 1", "B: 2", "C: 3"}));
    EXPECT_EQ(HeaderLines("A: 1\rB: 2"), (std::vector<std::string> {"A: 1\rB: 2"}));
}

// The first matching line wins, so 42 comes back, not the later 7. Trailing blanks are trimmed,
// and an empty value gives an empty string, not the nullopt of an absent header.
TEST(HeaderValue, FirstLineOfTheNameInAnyLetterCaseWithoutItsBlanks)
{
    struct {
        std::string_view header_text;
        std::string_view name;
        std::optional<std::string> value;
    } const cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", "Content-Length", "100000"},
        {"HTTP/1.1 200 OK\r\ncontent-length:42  \r\nContent-Length: 7\r\n", "Content-Length", "42"},
        {"HTTP/1.1 200 OK\nContent-Length: 5\n", "Content-Length", "5"},
        {"HTTP/1.1 200 OK\r\nContent-Length:\r\n", "Content-Length", ""},
        // A longer name that begins with it is another header.
        {"HTTP/1.1 200 OK\r\nContent-Length-Extra: 9\r\n", "Content-Length", std::nullopt},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", "Content-Length", std::nullopt},
        {"", "Content-Length", std::nullopt},
    };
    for (auto const& c : cases)
        EXPECT_EQ(HeaderValue(c.header_text, c.name), c.value) << c.header_text;
}

}
}
