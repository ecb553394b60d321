// What the front end hears of a page read that gave no page: no connection, a broken or reset
// connection, a time-out, a cut-off, or a reply with an error status. The collectors still
// see what they always saw (an empty page, or the error page's body); the command line names
// these reads and counts them for its exit status.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace velmora {

struct ReadFailure {
    std::string url; // as the caller passed it
    std::string reason; // libcurl's message, "HTTP 503", "no reply within 90 seconds", …
};

// A reply with this status or above is an error page.
constexpr long FirstErrorStatus = 400;

// The statuses of a successful reply.
constexpr long FirstSuccessStatus = 200;
constexpr long LastSuccessStatus = 299;

constexpr bool IsSuccessStatus(long status)
{
    return status >= FirstSuccessStatus && status <= LastSuccessStatus;
}

// "HTTP " and the status when it is an error status; none otherwise.
std::optional<std::string> ErrorStatusReason(long status);

// The reason of a read that went on past the longest time a read may take.
std::string ReadTimeLimitReason(std::chrono::seconds limit);

}
