// SIGINT and SIGTERM on Debian, Ctrl-C and Ctrl-Break on a Windows console. The first asks the
// run to stop after the page in progress, as the stop button does; the second to stop now: the
// read in progress is cut off and the rows so far are written. A third takes the system's
// default action, should anything still hang.
#pragma once

namespace velmora::cli {

// After this many interrupts the next one ends the program by the system's default action.
constexpr int HandledInterrupts = 2;

// Installs the platform's handler (interrupts_posix.cpp, interrupts_win.cpp).
void InstallInterruptHandlers();

// How many interrupts have arrived.
int InterruptCount();

// Counts one interrupt as it arrives, from a signal handler or the console's control thread;
// how many have arrived with it.
int NoteInterrupt();

} // namespace velmora::cli
