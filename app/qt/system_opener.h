// The system's handler for addresses (a browser for http, a messenger for tencent:), started
// without waiting for it.
#pragma once

#include <QUrl>

#include <functional>

namespace velmora {

// Starts the system's handler for url. False when there is none to start. A handler that
// starts and ends with a failure (the desktop's opener finds no program for the address)
// calls on_failure once it has ended, from the event loop: the window never waits for it.
bool StartSystemOpener(QUrl const& url, std::function<void()> on_failure);

}
