// The plain byte search under the marker search: the first place at or after from where needle's
// bytes stand in haystack, character boundaries not considered. glibc's memmem where the C
// library has it (on markup it is twice as fast as a search that stops at every '<'), the
// standard library's search elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora {

// needle is not empty.
std::optional<std::size_t> FindBytes(std::string_view haystack, std::string_view needle, std::size_t from);

}
