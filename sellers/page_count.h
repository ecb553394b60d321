// The page count a result page writes as 共N页.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// The number between the first "共" at or after from and the "页" after it: the leading digits
// of the text between, held to the 32-bit range; 0 when a marker is missing or no digit
// leads.
std::int32_t ReadPageCount(std::string_view text, std::size_t from);

}
