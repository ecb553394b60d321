#include "cli/interrupts.h"

#include <atomic>

namespace velmora::cli {

namespace {

// Lock-free, so that a signal handler may count on it.
std::atomic<int> g_interrupts {0};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

int InterruptCount()
{
    return g_interrupts.load();
}

int NoteInterrupt()
{
    return g_interrupts.fetch_add(1) + 1;
}

} // namespace velmora::cli
