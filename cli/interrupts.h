// SIGINT and SIGTERM. The first asks the run to stop after the page in progress, as the stop
// button does; the second to stop now: the read in progress is cut off and the rows so far
// are written. A third takes the signal's default action, should anything still hang.
#pragma once

namespace velmora::cli {

void InstallInterruptHandlers();

// How many interrupts have arrived.
int InterruptCount();

} // namespace velmora::cli
