// A run's start as the journal keeps it (ISO 8601 in UTC, "2026-12-13T04:04:47Z") turned into
// the user's local time.
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace velmora {

// The moment of a journal start text; none for a text of another form.
std::optional<std::time_t> StartMoment(std::string_view started);

// The local date and time of a journal start text; none for a text of another form.
std::optional<std::tm> LocalStartTime(std::string_view started);

}
