// Where the window keeps its settings between starts. Settings are configuration, apart from the
// run journal, which is data.
#pragma once

#include <filesystem>

namespace velmora {

// $XDG_CONFIG_HOME/velmora/window.ini, and ~/.config/velmora/window.ini when XDG_CONFIG_HOME is
// unset, empty or not absolute. Empty when neither that nor HOME gives an absolute folder.
std::filesystem::path WindowSettingsPath();

}
