#include "cli/interrupts.h"

#include <atomic>
#include <csignal>

namespace velmora::cli {

namespace {

// After this many interrupts the next one ends the program by the signal's default action.
constexpr int HandledInterrupts = 2;

std::atomic<int> g_interrupts {0};

extern "C" void HandleInterrupt(int signal_number)
{
    if (g_interrupts.fetch_add(1) + 1 >= HandledInterrupts)
        std::signal(signal_number, SIG_DFL);
}

} // namespace

void InstallInterruptHandlers()
{
    std::signal(SIGINT, HandleInterrupt);
    std::signal(SIGTERM, HandleInterrupt);
}

int InterruptCount()
{
    return g_interrupts.load();
}

} // namespace velmora::cli
