// The handler the Windows console calls, on a thread of its own, for each control event: TRUE
// when the event was taken here, FALSE to leave it to the system's default (ending the
// process).
#pragma once

#include <windows.h>

namespace velmora::cli {

BOOL WINAPI HandleConsoleEvent(DWORD event);

} // namespace velmora::cli
