// The update check runs inside its window's wait for the manifest, with window events
// running. When the window is closed, or the program ends, during that wait, the check is
// abandoned: the wait ends at once as a time-out, and the check shows no message and asks
// nothing more of the program. The window stays alive until the check has returned.
#pragma once

#include "form/desktop.h"
#include "web/event_pump.h"

namespace velmora {

class CheckAbandonment {
public:
    void Abandon() { m_abandoned = true; }
    bool IsAbandoned() const { return m_abandoned; }

private:
    bool m_abandoned {false};
};

// The program's event pump, until the check is abandoned.
class AbandonablePump final : public EventPump {
public:
    AbandonablePump(EventPump& pump, CheckAbandonment const& abandonment);

    void RunPendingEvents() override;
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override;

private:
    EventPump& m_pump;
    CheckAbandonment const& m_abandonment;
};

// The program's desktop, until the check is abandoned; after that no box is shown.
class AbandonableDesktop final : public Desktop {
public:
    AbandonableDesktop(Desktop& desktop, CheckAbandonment const& abandonment);

    MessageBoxAnswer ShowMessageBox(
        Text const& text, int style, Text const& caption, int limit_milliseconds) override;
    bool OpenWithSystemHandler(Text const& url) override;
    void StartProgram(Text const& command_line) override;
    bool ProgramExists(Text const& path) override;

private:
    Desktop& m_desktop;
    CheckAbandonment const& m_abandonment;
};

}
