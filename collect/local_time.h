// The user's local time of a moment, as the system's time zone tells it.
#pragma once

#include <ctime>
#include <optional>

namespace velmora {

// None when the system cannot tell it (a moment outside its calendar).
std::optional<std::tm> LocalTimeOf(std::time_t moment);

}
