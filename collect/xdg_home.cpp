/*
 * Picks a base folder from an environment variable, else HOME joined with below_home, else an
 * empty path when neither is absolute.
 */
#include "collect/xdg_home.h"

#include <cstdlib>

namespace velmora {

std::filesystem::path XdgHome(char const* variable, std::filesystem::path const& below_home)
{
    if (char const* xdg = std::getenv(variable); xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    if (char const* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / below_home;
    return {};
}

}
