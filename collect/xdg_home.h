// The user's folders of the XDG base directory rules: data (the journal) and configuration (the
// window's settings).
#pragma once

#include <filesystem>

namespace velmora {

// The folder the environment variable names (XDG_DATA_HOME, XDG_CONFIG_HOME), or below_home
// under HOME when it is unset, empty or not absolute; empty when neither gives an absolute folder.
std::filesystem::path XdgHome(char const* variable, std::filesystem::path const& below_home);

}
