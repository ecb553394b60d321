// Which kept run the window offers to put back into its list at start-up.
#pragma once

#include "collect/run_journal.h"

#include <optional>

namespace velmora {

// The run the window offers to put back: the latest run of a window program that was
// interrupted, holds rows, was never exported and was not offered before.
std::optional<RunSummary> RunToRestore(RunJournal& journal);

}
