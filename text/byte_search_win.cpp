/*
 * Finds needle with std::string_view::find from from on, mapping npos to none, so a from past the
 * end also gives none.
 */
#include "text/byte_search.h"

namespace velmora {

std::optional<std::size_t> FindBytes(std::string_view haystack, std::string_view needle, std::size_t from)
{
    std::size_t const found = haystack.find(needle, from);
    if (found == std::string_view::npos)
        return std::nullopt;
    return found;
}

}
