// The system's handler for addresses (a browser for http, a messenger for tencent:), started
// without waiting for it.
#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace velmora {

// Starts a handler for url. False when there is none to start. A handler that starts and
// ends with a failure (the desktop's opener finds no program for the address) calls
// on_failure once it has ended, from the event loop, unless receiver is gone by then: the
// window never waits for it, and a handler that outlives the window or the program is left
// running.
using SystemOpener
    = std::function<bool(QUrl const& url, QObject* receiver, std::function<void()> on_failure)>;

// The platform's opener: the desktop's own program where there is one (xdg-open), else the
// toolkit's.
bool StartSystemOpener(QUrl const& url, QObject* receiver, std::function<void()> on_failure);

// The toolkit's opener: a handler registered for the address's scheme, else the platform
// integration's. Says at once whether it handed the address on, and never calls on_failure.
bool OpenWithToolkit(QUrl const& url, QObject* receiver, std::function<void()> on_failure);

}
