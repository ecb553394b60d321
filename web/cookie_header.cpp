/*
 * Builds the text of a request's Cookie header from a copy of the stored cookies. It drops the
 * expired ones and those the address does not carry, puts longer paths first, caps the count and
 * then appends the extra text.
 */
#include "web/cookie_header.h"

#include "web/known_cookies.h"

#include <algorithm>

namespace velmora {

std::string CookieHeaderValue(std::vector<Cookie> cookies, std::string_view url, std::string_view extra)
{
    auto const now = std::chrono::system_clock::now();
    std::erase_if(
        cookies, [&](Cookie const& cookie) { return cookie.IsExpiredAt(now) || !CookieGoesTo(cookie, url); });
    // Stable, so cookies whose paths are equally long keep the order they were handed in.
    std::ranges::stable_sort(
        cookies, [](Cookie const& a, Cookie const& b) { return a.path.size() > b.path.size(); });
    // The cut comes after the sort, so the cookies dropped are those with the shortest paths.
    if (cookies.size() > static_cast<std::size_t>(MaxCookiesPerDomain))
        cookies.resize(MaxCookiesPerDomain);
    std::string value;
    for (auto const& cookie : cookies) {
        if (!value.empty())
            value += "; ";
        value += cookie.name + "=" + cookie.value;
    }
    if (!extra.empty()) {
        if (!value.empty())
            value += "; ";
        value += extra;
    }
    return value;
}

}
