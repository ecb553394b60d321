// Which kept run the window offers to put back into its list at start-up.
#pragma once

#include "collect/run_journal.h"

#include <functional>
#include <optional>
#include <string_view>

namespace velmora {

// Whether another program is still making a run (its live mark is held).
using RunLiveTest = std::function<bool(RunId)>;

// The run the window of program offers to put back: its last run that no program is still
// making, when that run was cut off (no end recorded), holds rows that no export saved, and was
// not offered before. Only the last run is offered: once it is settled, older runs are not
// brought up in its place.
std::optional<RunSummary> RunToRestore(
    RunJournal& journal, std::string_view program, RunLiveTest const& is_live);

}
