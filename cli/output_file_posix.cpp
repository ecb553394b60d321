#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmora::cli {

std::optional<std::string> WhyNotWritable(std::filesystem::path const& path)
{
    if (access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

} // namespace velmora::cli
