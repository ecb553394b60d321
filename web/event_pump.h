// Waiting with window events running. The Qt window implements this in app/qt; the CLI and
// the tests implement it without a window.
#pragma once

#include "web/read_failure.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace velmora {

// A one-shot signal that a worker thread sets when it is done and the waiting thread
// watches. Setting it also calls the waker that the current waiter installed, so a window
// pump that sleeps in its event loop wakes at once.
class CompletionSignal {
public:
    void Set();
    bool IsSet() const;

    // Blocks until the signal is set or the limit has passed; true when set.
    bool WaitFor(std::chrono::milliseconds limit) const;

    // The waker is called on the thread that sets the signal; pass {} to remove it.
    void SetWaker(std::function<void()> waker);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_condition;
    bool m_set {false};
    std::function<void()> m_waker;
};

enum class WakeReason {
    Signalled, // the signal was set
    EventArrived, // a window event is pending: run it and wait the full limit again
    TimedOut, // the whole limit passed with neither
};

class EventPump {
public:
    virtual ~EventPump() = default;

    // Lets every pending window event run, on the calling thread.
    virtual void RunPendingEvents() = 0;

    // Waits until signal is set, a window event arrives or limit passes, whichever is first.
    virtual WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) = 0;

    // Told of every read that gave no page, on the thread that read, before the read returns.
    // The window has nothing to do with it; the command line reports and counts them.
    virtual void OnReadFailed(ReadFailure const&) { }

    // True once the front end wants reads to end at once: the read in progress, and every
    // later one, ends as if its time had run out. The command line's second interrupt.
    virtual bool IsCuttingOffReads() const { return false; }
};

// The pump of a program without a window: there are no events, so waiting is blocking on
// the signal. An optional hook runs at every RunPendingEvents, where the CLI turns a
// termination request into a stop click.
class WindowlessEventPump final : public EventPump {
public:
    explicit WindowlessEventPump(std::function<void()> on_pending_events = {});

    void RunPendingEvents() override;
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override;

private:
    std::function<void()> m_on_pending_events;
};

}
