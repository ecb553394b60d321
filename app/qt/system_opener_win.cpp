#include "app/qt/system_opener.h"

namespace velmora {

// The shell opens the address itself and says at once whether a handler took it.
bool StartSystemOpener(QUrl const& url, QObject* receiver, std::function<void()> on_failure)
{
    return OpenWithToolkit(url, receiver, std::move(on_failure));
}

}
