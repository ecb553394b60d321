/*
 * Counts SIGINT and SIGTERM; once HandledInterrupts signals have been counted, the default action
 * is restored, so the next signal ends the process.
 */
#include "cli/interrupts.h"

#include <csignal>

namespace velmora::cli {

namespace {

extern "C" void HandleInterrupt(int signal_number)
{
    if (NoteInterrupt() >= HandledInterrupts)
        std::signal(signal_number, SIG_DFL);
}

} // namespace

void InstallInterruptHandlers()
{
    std::signal(SIGINT, HandleInterrupt);
    std::signal(SIGTERM, HandleInterrupt);
}

} // namespace velmora::cli
