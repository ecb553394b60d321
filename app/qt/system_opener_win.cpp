#include "app/qt/system_opener.h"

#include <QDesktopServices>

namespace velmora {

// The shell opens the address itself and says at once whether a handler took it.
bool StartSystemOpener(QUrl const& url, std::function<void()>)
{
    return QDesktopServices::openUrl(url);
}

}
