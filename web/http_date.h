// The dates of HTTP header lines ("Sun, 06 Nov 1994 08:49:37 GMT"), as a cookie's expiry and a
// busy server's Retry-After give them, read by the platform's own date reader: libcurl's on
// Debian, WinHTTP's on Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// The seconds since 1970 (UTC) of an HTTP date; none when text is no date the reader knows.
std::optional<std::int64_t> SecondsOfHttpDate(std::string const& text);

}
