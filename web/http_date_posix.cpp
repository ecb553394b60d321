#include "web/http_date.h"

#include <curl/curl.h>

namespace velmora {

std::optional<std::int64_t> SecondsOfHttpDate(std::string const& text)
{
    time_t const seconds = curl_getdate(text.c_str(), nullptr);
    if (seconds == -1)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

}
