// How the update button 按钮更新 gets its window. The update subsystem's window code provides
// a factory; the program hands it to the main window through WindowOptions. Without one the
// button opens nothing.
#pragma once

#include <functional>

class QWidget;

namespace velmora {

struct Session;

// Makes the update window "自动更新": a new top-level window without a parent (no owner),
// not yet shown. main_window is the program's main window (for its caption, always-on-top
// state and minimising). The main window shows it not modal and owns it from then on: it is
// deleted when it is closed or when the main window goes. A null result opens nothing.
using UpdateWindowFactory = std::function<QWidget*(Session& session, QWidget& main_window)>;

// What the main window asks of the update window it opened (a window made by the factory
// implements it).
class UpdateWindowControl {
public:
    virtual ~UpdateWindowControl() = default;

    // Whether its manifest check or its download is under way.
    virtual bool IsBusy() const = 0;

    // The window goes without ending the program by itself: a check under way is abandoned,
    // a download is cut off and its file removed. It is deleted later, once its check has
    // returned.
    virtual void Dismiss() = 0;
};

}
