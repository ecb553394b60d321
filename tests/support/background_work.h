// Waits for the work the program does on threads of its own: the FetchPage worker's transfers
// and an update download. Bounds for shared machines, not timing checks.
#pragma once

#include "update/download.h"

#include <chrono>

namespace velmora::testing {

// Waits until no FetchPage transfer runs any more, cut-off ones included, at most limit; true
// when none runs.
bool WaitForFetchWorkers(std::chrono::milliseconds limit);

// Waits until download runs no task, at most limit; true when none runs.
bool WaitUntilDownloadEnded(Download const& download, std::chrono::milliseconds limit);

}
