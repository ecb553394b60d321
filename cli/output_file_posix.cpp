#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmora::cli {

std::optional<std::string> CheckOutputPlace(std::filesystem::path const& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    switch (fs::status(path, error).type()) {
    case fs::file_type::directory:
        return CannotWrite(path, "it is a folder");
    case fs::file_type::character:
    case fs::file_type::block:
    case fs::file_type::fifo:
        // Written in place: the device itself must take writes.
        if (access(path.c_str(), W_OK) != 0)
            return CannotWrite(path, std::strerror(errno));
        return std::nullopt;
    default:
        break;
    }
    std::optional<fs::path> const target = FollowLinks(path, error);
    if (!target)
        return CannotWrite(path, error.message());
    fs::path const folder = FolderOf(*target);
    if (!fs::is_directory(folder, error))
        return CannotWrite(path, "the folder " + folder.string() + " does not exist");
    if (access(folder.c_str(), W_OK) != 0)
        return CannotWrite(path, std::strerror(errno));
    return std::nullopt;
}

} // namespace velmora::cli
