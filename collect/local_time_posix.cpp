/*
 * Converts a moment to local time with localtime_r, giving none when it fails.
 */
#include "collect/local_time.h"

namespace velmora {

std::optional<std::tm> LocalTimeOf(std::time_t moment)
{
    std::tm local {};
    if (!localtime_r(&moment, &local))
        return std::nullopt;
    return local;
}

}
