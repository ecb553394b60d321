// The Cookie header of a request, made from the stored cookies, for a transfer that sends the
// store's cookies itself rather than through libcurl's jar.
#pragma once

#include "web/cookie.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// "name=value; name=value" of the cookies a request to url carries, longer paths first (as
// libcurl orders them), at most MaxCookiesPerDomain of them, then extra (cookie text given
// with the request) as it is; empty when there is nothing to send.
std::string CookieHeaderValue(std::vector<Cookie> cookies, std::string_view url, std::string_view extra);

}
