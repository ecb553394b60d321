#include "cli/output_file.h"

#include <cerrno>
#include <io.h>
#include <system_error>

namespace velmora::cli {

namespace {

constexpr int WriteAccess = 2;

}

std::optional<std::string> WhyNotWritable(std::filesystem::path const& path)
{
    // The system's answer for a folder is its read-only attribute; the rename at the end
    // says the rest.
    if (_waccess(path.c_str(), WriteAccess) != 0)
        return std::generic_category().message(errno);
    return std::nullopt;
}

} // namespace velmora::cli
