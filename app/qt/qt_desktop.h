// The desktop of the real window: message boxes that close themselves, the system's handler
// for addresses, and starting programs.
#pragma once

#include "app/qt/system_opener.h"
#include "form/desktop.h"

#include <QObject>

namespace velmora {

class QtDesktop final : public Desktop {
public:
    // Addresses go to opener: the system's unless a caller chooses another.
    explicit QtDesktop(SystemOpener opener = StartSystemOpener);

    // A modal box owned by the active window, its text selectable so that it can be copied. Returns
    // the button pressed, or TimedOut when the limit closed it; a limit of 0 or less never closes
    // it.
    MessageBoxAnswer ShowMessageBox(
        Text const& text, int style, Text const& caption, int limit_milliseconds) override;

    bool OpenWithSystemHandler(Text const& url) override;

    // The command line's program is its longest leading part, up to a blank, that names an
    // existing file (so a path with blanks needs no quotes); the rest are its arguments.
    void StartProgram(Text const& command_line) override;

    bool ProgramExists(Text const& path) override;

private:
    SystemOpener m_opener;
    // Receives the failures of openers still running; one that ends after the desktop has
    // gone tells nobody.
    QObject m_opener_receiver;
};

}
