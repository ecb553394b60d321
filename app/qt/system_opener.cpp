/*
 * Hands url to QDesktopServices; receiver and on_failure go unused.
 */
#include "app/qt/system_opener.h"

#include <QDesktopServices>

namespace velmora {

bool OpenWithToolkit(QUrl const& url, QObject*, std::function<void()>)
{
    return QDesktopServices::openUrl(url);
}

}
