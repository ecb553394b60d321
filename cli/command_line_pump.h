// The event pump of velmora-cli. There are no window events; what arrives instead are
// interrupts, which it notices within a fraction of a second also while a read waits, and
// failed reads, which it passes on.
#pragma once

#include "web/event_pump.h"

#include <functional>

namespace velmora::cli {

struct PumpHooks {
    // Runs at every RunPendingEvents: where the command line acts on interrupts and redraws
    // its progress line.
    std::function<void()> on_pending_events;
    std::function<void(ReadFailure const&)> on_read_failed;
    // Whether every read should now end at once.
    std::function<bool()> cutting_off_reads;
};

class CommandLinePump final : public EventPump {
public:
    explicit CommandLinePump(PumpHooks hooks);

    void RunPendingEvents() override;
    // Wakes with EventArrived when an interrupt arrived since the last wake-up, so that the
    // caller runs pending events at once, and at once while reads are being cut off.
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override;
    void OnReadFailed(ReadFailure const& failure) override;
    bool IsCuttingOffReads() const override;

private:
    PumpHooks m_hooks;
    int m_interrupts_seen {0};
};

} // namespace velmora::cli
