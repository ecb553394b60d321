/*
 * Converts a moment to local time with localtime_s, giving none when it returns an error.
 */
#include "collect/local_time.h"

namespace velmora {

std::optional<std::tm> LocalTimeOf(std::time_t moment)
{
    std::tm local {};
    if (localtime_s(&local, &moment) != 0)
        return std::nullopt;
    return local;
}

}
