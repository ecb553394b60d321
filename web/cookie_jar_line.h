// libcurl's own text for a cookie, the way the store adds cookies to its jar and reads them
// back: tab-separated fields (domain, sub-domains, path, secure, expiry, name, value),
// "#HttpOnly_" before the domain of an HttpOnly cookie, expiry 0 for a cookie that lives for
// the session.
#pragma once

#include "web/cookie.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The line of cookie; an expired cookie gets a date that has passed, never 0.
std::string JarLineOf(Cookie const& cookie);

// The cookie of a line of the jar; none when the line has fewer than seven fields or its
// expiry is not a number.
std::optional<Cookie> CookieFromJarLine(std::string_view line);

}
