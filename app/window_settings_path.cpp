#include "app/window_settings_path.h"

#include "collect/xdg_home.h"

namespace velmora {

std::filesystem::path WindowSettingsPath()
{
    std::filesystem::path const config_home = XdgHome("XDG_CONFIG_HOME", ".config");
    return config_home.empty() ? config_home : config_home / "velmora" / "window.ini";
}

}
