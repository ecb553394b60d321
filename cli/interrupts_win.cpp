#include "cli/interrupts.h"

#include "cli/console_events_win.h"

namespace velmora::cli {

// Ctrl-C and Ctrl-Break feed the stop path as SIGINT does; past the handled ones, and for every
// other event (the console closed, the user logging off), the system's default handler ends
// the process.
BOOL WINAPI HandleConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    return NoteInterrupt() <= HandledInterrupts ? TRUE : FALSE;
}

void InstallInterruptHandlers()
{
    SetConsoleCtrlHandler(HandleConsoleEvent, TRUE);
}

} // namespace velmora::cli
