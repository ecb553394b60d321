// Whether a run is going on: idle, running, or stopping (the user asked it to stop; it stops at
// the start of its next page, or at once where it is waiting). The stop test of the page loop
// and every wait of a run ask it; the window mirrors it in the start button's caption and the
// busy picture.
#pragma once

#include <functional>

namespace velmora {

enum class RunState {
    Idle,
    Running,
    Stopping,
};

class RunControl {
public:
    RunState State() const { return m_state; }
    // The stop test: true once the user asked the run to stop, and when no run is going on.
    bool IsStopRequested() const { return m_state != RunState::Running; }

    // A run begins.
    void Begin() { Change(RunState::Running); }
    // The user asks the running run to stop; nothing while it is not running.
    void RequestStop()
    {
        if (m_state == RunState::Running)
            Change(RunState::Stopping);
    }
    // The run has ended, by itself or stopped.
    void Finish() { Change(RunState::Idle); }

    // Told of every change of state, with the state before it.
    void OnChange(std::function<void(RunState now, RunState before)> observer)
    {
        m_on_change = std::move(observer);
    }

private:
    void Change(RunState state)
    {
        RunState const before = m_state;
        if (state == before)
            return;
        m_state = state;
        if (m_on_change)
            m_on_change(state, before);
    }

    RunState m_state {RunState::Idle};
    std::function<void(RunState, RunState)> m_on_change;
};

}
