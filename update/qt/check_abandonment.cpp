/*
 * Wraps the program's event pump and desktop for the update check. Once the shared
 * CheckAbandonment is set, no more window events run and no message box appears. The other desktop
 * calls pass through unchanged.
 */
#include "update/qt/check_abandonment.h"

namespace velmora {

AbandonablePump::AbandonablePump(EventPump& pump, CheckAbandonment const& abandonment)
    : m_pump(pump)
    , m_abandonment(abandonment)
{
}

void AbandonablePump::RunPendingEvents()
{
    if (!m_abandonment.IsAbandoned())
        m_pump.RunPendingEvents();
}

WakeReason AbandonablePump::WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit)
{
    // After abandonment the wait never blocks. A signal that is already set still counts as
    // Signalled; otherwise the call reports a time-out at once.
    if (m_abandonment.IsAbandoned())
        return signal.IsSet() ? WakeReason::Signalled : WakeReason::TimedOut;
    return m_pump.WaitForSignalOrEvent(signal, limit);
}

AbandonableDesktop::AbandonableDesktop(Desktop& desktop, CheckAbandonment const& abandonment)
    : m_desktop(desktop)
    , m_abandonment(abandonment)
{
}

MessageBoxAnswer AbandonableDesktop::ShowMessageBox(
    Text const& text, int style, Text const& caption, int limit_milliseconds)
{
    if (m_abandonment.IsAbandoned())
        return MessageBoxAnswer::NotShown;
    return m_desktop.ShowMessageBox(text, style, caption, limit_milliseconds);
}

bool AbandonableDesktop::OpenWithSystemHandler(Text const& url)
{
    // Opening a link, starting a program and checking that a program exists are forwarded even
    // after abandonment.
    return m_desktop.OpenWithSystemHandler(url);
}

void AbandonableDesktop::StartProgram(Text const& command_line)
{
    m_desktop.StartProgram(command_line);
}

bool AbandonableDesktop::ProgramExists(Text const& path)
{
    return m_desktop.ProgramExists(path);
}

}
