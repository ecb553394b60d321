/*
 * Builds the reasons of failed reads: an error status becomes "HTTP" and its number, and a
 * time-out names its limit.
 */
#include "web/read_failure.h"

namespace velmora {

std::optional<std::string> ErrorStatusReason(long status)
{
    if (status < FirstErrorStatus)
        return std::nullopt;
    return "HTTP " + std::to_string(status);
}

std::string ReadTimeLimitReason(std::chrono::seconds limit)
{
    return "the read took longer than " + std::to_string(limit.count()) + " seconds";
}

}
