/*
 * Connects the headless front end to the collection's event pump, calling each hook only when it
 * is set. WaitForSignalOrEvent waits in short slices, so an interrupt counted by the handlers
 * reaches the caller within about 50 ms even while a read waits. m_interrupts_seen keeps the count
 * from the last wake-up, so each new batch of interrupts wakes the caller once.
 */
#include "cli/command_line_pump.h"

#include "cli/interrupts.h"

namespace velmora::cli {

namespace {

// How often a wait looks for an interrupt.
constexpr std::chrono::milliseconds InterruptPollSlice {50};

} // namespace

CommandLinePump::CommandLinePump(PumpHooks hooks)
    : m_hooks(std::move(hooks))
{
}

void CommandLinePump::RunPendingEvents()
{
    if (m_hooks.on_pending_events)
        m_hooks.on_pending_events();
}

WakeReason CommandLinePump::WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit)
{
    auto const deadline = std::chrono::steady_clock::now() + limit;
    // Each pass checks for a cut-off and for interrupts before it waits; a 120 ms limit waits at
    // most 50, 50, then 20 ms.
    for (;;) {
        // A read that is to be cut off hears of it at once, the read after it too.
        if (IsCuttingOffReads())
            return WakeReason::EventArrived;
        // Several interrupts that arrive between checks give a single wake-up, because the whole
        // new count is taken at once.
        if (int const interrupts = InterruptCount(); interrupts != m_interrupts_seen) {
            m_interrupts_seen = interrupts;
            return WakeReason::EventArrived;
        }
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return signal.IsSet() ? WakeReason::Signalled : WakeReason::TimedOut;
        if (signal.WaitFor(std::min(left, InterruptPollSlice)))
            return WakeReason::Signalled;
    }
}

void CommandLinePump::OnReadFailed(ReadFailure const& failure)
{
    if (m_hooks.on_read_failed)
        m_hooks.on_read_failed(failure);
}

bool CommandLinePump::IsCuttingOffReads() const
{
    return m_hooks.cutting_off_reads && m_hooks.cutting_off_reads();
}

} // namespace velmora::cli
