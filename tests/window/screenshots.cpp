#include "window/screenshots.h"

#include <QDir>

namespace velmora::testing {

QString ScreenshotPath(QString const& name)
{
    // The folder comes from the build as this file's own definition, so that no other test
    // file's compilation depends on where the build tree lies.
    QDir const folder(QStringLiteral(VELMORA_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name);
}

}
