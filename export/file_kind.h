// What a path names, as the system sees it through every link: a regular file, a folder, or a
// device or pipe that is written in place. On Windows a device is named without a file behind
// it (NUL, CON, COM1), which the C library's stat does not always see.
#pragma once

#include <filesystem>
#include <system_error>

namespace velmora {

std::filesystem::file_status StatusOf(std::filesystem::path const& path, std::error_code& error);

}
