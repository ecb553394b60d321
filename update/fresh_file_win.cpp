#include "update/fresh_file.h"

#include <system_error>

namespace velmora {

std::FILE* CreateFreshFile(std::filesystem::path const& path, FreshFileMode)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    // "x": fails when the name exists again by now.
    return _wfopen(path.c_str(), L"wbx");
}

bool GiveProgramMode(std::filesystem::path const&, std::filesystem::path const& new_program)
{
    // Windows runs a program by its name; there is no mode to carry over.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(new_program, error));
}

}
