// Ctrl-C and Ctrl-Break on a Windows console count as SIGINT does: the first two are taken and
// seen by the run's wait (stop after the page, then stop now), the third is left to the system;
// other console events are never taken. The events are handed over as the console hands them.
#include "cli/console_events_win.h"
#include "cli/interrupts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ConsoleInterrupts, CtrlCAndCtrlBreakFeedTheStopPath)
{
    struct Step {
        char const* what;
        DWORD event;
        BOOL taken;
        int interrupts_after;
    };
    Step const steps[] = {
        {"the console closing is left to the system", CTRL_CLOSE_EVENT, FALSE, 0},
        {"the first Ctrl-C", CTRL_C_EVENT, TRUE, 1},
        {"a log-off is left to the system", CTRL_LOGOFF_EVENT, FALSE, 1},
        {"then Ctrl-Break", CTRL_BREAK_EVENT, TRUE, 2},
        {"a third interrupt ends the program", CTRL_C_EVENT, FALSE, 3},
    };
    ASSERT_EQ(cli::InterruptCount(), 0);
    for (auto const& step : steps) {
        EXPECT_EQ(cli::HandleConsoleEvent(step.event), step.taken) << step.what;
        EXPECT_EQ(cli::InterruptCount(), step.interrupts_after) << step.what;
    }
}

}
}
