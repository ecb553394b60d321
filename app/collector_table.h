// The collector table: one row per collector, the one place a collector is registered. The
// window's click dispatch, the command line's commands and options, the journal's
// descriptions and the output's columns all read it.
#pragma once

#include "collect/collector_info.h"

#include <optional>
#include <span>

namespace velmora {

std::span<CollectorInfo const> Collectors();

CollectorInfo const& CollectorOf(CollectorId id);

// The collector whose command is command; none for another word.
CollectorInfo const* CollectorWithCommand(std::string_view command);

}
