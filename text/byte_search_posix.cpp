/*
 * Finds needle with memmem over the part of haystack from from on, then turns the match pointer
 * back into an offset from haystack's start.
 */
#include "text/byte_search.h"

#include <cstring>

namespace velmora {

std::optional<std::size_t> FindBytes(std::string_view haystack, std::string_view needle, std::size_t from)
{
    // Keeps haystack.size() - from from wrapping around.
    if (from > haystack.size())
        return std::nullopt;
    auto const* found = static_cast<char const*>(
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size()));
    if (!found)
        return std::nullopt;
    return static_cast<std::size_t>(found - haystack.data());
}

}
