// Where the window tests write their pictures of the window: a folder of the build tree.
#pragma once

#include <QString>

namespace velmora::testing {

// The path of the picture named name in the pictures' folder, which is made if missing.
QString ScreenshotPath(QString const& name);

}
