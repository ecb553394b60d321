/*
 * Turns a cookie into one tab-separated line of libcurl's jar text and back. The jars and the
 * store pass cookies through this round trip, which truncates an expiry to whole seconds.
 */
#include "web/cookie_jar_line.h"

#include <array>
#include <charconv>

namespace velmora {

std::string JarLineOf(Cookie const& cookie)
{
    // 0 stays only for a cookie with no expiry, the jar's mark of a session cookie.
    long long expires = 0;
    if (cookie.expires) {
        // The cast drops the part below a second: a moment 1.7 s after 1970 is written as 1.
        expires
            = std::chrono::duration_cast<std::chrono::seconds>(cookie.expires->time_since_epoch()).count();
        // 0 would read as a session cookie: an expired cookie gets a date that has passed.
        if (expires <= 0)
            expires = 1;
    }
    std::string line = cookie.http_only ? "#HttpOnly_" : "";
    line += cookie.domain;
    line += cookie.include_subdomains ? "\tTRUE\t" : "\tFALSE\t";
    line += cookie.path;
    line += cookie.secure ? "\tTRUE\t" : "\tFALSE\t";
    line += std::to_string(expires);
    line += '\t';
    line += cookie.name;
    line += '\t';
    line += cookie.value;
    return line;
}

std::optional<Cookie> CookieFromJarLine(std::string_view line)
{
    Cookie cookie;
    constexpr std::string_view HttpOnlyMark = "#HttpOnly_";
    if (line.starts_with(HttpOnlyMark)) {
        cookie.http_only = true;
        line.remove_prefix(HttpOnlyMark.size());
    }
    std::array<std::string_view, 7> fields;
    // The first six fields each end at a tab, and the seventh (the value) takes the rest of the
    // line, tabs included. "d\tTRUE\t/\tFALSE\t0\tn\tv" gives seven fields, while a line with only
    // five tabs returns none.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t tab = i + 1 < fields.size() ? line.find('\t') : std::string_view::npos;
        if (tab == std::string_view::npos && i + 1 < fields.size())
            return std::nullopt;
        fields[i] = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    std::string_view domain = fields[0];
    // A leading dot is dropped because Cookie keeps domains without one.
    if (domain.starts_with('.'))
        domain.remove_prefix(1);
    cookie.domain = domain;
    cookie.include_subdomains = fields[1] == "TRUE";
    cookie.path = fields[2];
    cookie.secure = fields[3] == "TRUE";
    long long expires = 0;
    if (std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), expires).ec != std::errc())
        return std::nullopt;
    // 0 reads back as a session cookie. Any other number, negative ones too, becomes a moment
    // through MomentAfterEpoch.
    if (expires != 0)
        cookie.expires = MomentAfterEpoch(expires);
    cookie.name = fields[5];
    cookie.value = fields[6];
    return cookie;
}

}
