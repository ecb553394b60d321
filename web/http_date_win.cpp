#include "web/http_date.h"

#include <regex>
#include <windows.h>
#include <winhttp.h>

namespace velmora {
namespace {

// FILETIME counts 100 ns steps since 1601; the Unix epoch is this many seconds later.
constexpr std::int64_t FileTimeStepsPerSecond = 10'000'000;
constexpr std::int64_t SecondsFrom1601To1970 = 11'644'473'600;

// The shape of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", or with dashes and a full day
// name): the reader below takes any text and gives the present moment for one it cannot read.
bool LooksLikeHttpDate(std::string const& text)
{
    static std::regex const shape(
        "[A-Za-z]+, *[0-9]{1,2}[ -][A-Za-z]{3}[ -][0-9]{2,4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}( *GMT)? *");
    return std::regex_match(text, shape);
}

}

std::optional<std::int64_t> SecondsOfHttpDate(std::string const& text)
{
    if (!LooksLikeHttpDate(text))
        return std::nullopt;
    // A date is ASCII: widened byte by byte.
    std::wstring const wide(text.begin(), text.end());
    SYSTEMTIME moment {};
    if (wide.empty() || !WinHttpTimeToSystemTime(wide.c_str(), &moment))
        return std::nullopt;
    FILETIME file_time {};
    if (!SystemTimeToFileTime(&moment, &file_time))
        return std::nullopt;
    ULARGE_INTEGER steps {};
    steps.LowPart = file_time.dwLowDateTime;
    steps.HighPart = file_time.dwHighDateTime;
    return static_cast<std::int64_t>(steps.QuadPart / FileTimeStepsPerSecond) - SecondsFrom1601To1970;
}

}
