// What the program hands to the desktop: timed message boxes and opening addresses.
#pragma once

#include "text/gbk.h"
#include "web/endpoints.h"

namespace velmora {

// How a message box was answered: the button pressed, or how it closed without one.
enum class MessageBoxAnswer {
    NotShown, // the box could not be shown
    Ok,
    Cancel,
    Abort,
    Retry,
    Ignore,
    Yes,
    No,
    TimedOut, // the time limit closed it
};

// Message box styles the program uses.
enum MessageBoxStyle : int {
    StyleOk = 0x0,
    StyleYesNo = 0x4,
    StyleYesNoCancel = 0x3,
    StyleQuestion = 0x20,
    StyleInformation = 0x40,
    StyleSystemModal = 0x1000,
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows a box that closes itself after limit_milliseconds; returns the answer.
    virtual MessageBoxAnswer ShowMessageBox(
        Text const& text, int style, Text const& caption, int limit_milliseconds)
        = 0;

    // Hands an address to the system's handler for its scheme; false when no handler could
    // be started. A handler that starts and then fails (no browser behind it) is told with
    // TellNoBrowser once it has ended, without waiting for it here.
    virtual bool OpenWithSystemHandler(Text const& url) = 0;

    // Starts a program by its command line, without waiting for it.
    virtual void StartProgram(Text const& command_line) = 0;

    // Whether a program file exists (the fixed browser).
    virtual bool ProgramExists(Text const& path) = 0;
};

constexpr int DefaultMessageBoxLimitMilliseconds = 5000;
// Long enough to copy the address out of the message that no browser started.
constexpr int NoBrowserMessageLimitMilliseconds = 20000;

// Shows " " + text + " " under caption ("提示" when empty) and returns the answer as the
// platform numbers it, minus 1: 0 for OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No,
// 31999 when the limit closed it, -1 when it could not be shown.
int TimedMessageBox(Desktop& desktop, Text const& text, int style = StyleOk, Text const& caption = {},
    int limit_milliseconds = DefaultMessageBoxLimitMilliseconds);

enum class BrowserChoice {
    SystemHandler,
    FixedBrowser,
};

// Opens url (MakerShopUrl when it is empty) with the system's handler, or in the fixed
// browser where that browser exists. When the system's handler cannot be started, a timed
// message says so and shows the address, so that the user can copy it.
void OpenInBrowser(Desktop& desktop, Endpoints const& endpoints, Text const& url,
    BrowserChoice choice = BrowserChoice::SystemHandler);

// The timed message that no browser took address, which it shows so that it can be copied.
void TellNoBrowser(Desktop& desktop, Text const& address);

}
