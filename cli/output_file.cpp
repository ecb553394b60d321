#include "cli/output_file.h"

#include "export/file_kind.h"
#include "form/program_file.h"

namespace velmora::cli {

std::optional<std::string> CheckOutputPlace(std::filesystem::path const& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    switch (StatusOf(path, error).type()) {
    case fs::file_type::directory:
        return CannotWrite(path, "it is a folder");
    case fs::file_type::character:
    case fs::file_type::block:
    case fs::file_type::fifo:
        // Written in place: the device itself must take writes.
        if (auto reason = WhyNotWritable(path))
            return CannotWrite(path, *reason);
        return std::nullopt;
    default:
        break;
    }
    std::optional<fs::path> const target = FollowLinks(path, error);
    if (!target)
        return CannotWrite(path, error.message());
    fs::path const folder = FolderOf(*target);
    if (!fs::is_directory(folder, error))
        return CannotWrite(path, "the folder " + Utf8FromPath(folder) + " does not exist");
    if (auto reason = WhyNotWritable(folder))
        return CannotWrite(path, *reason);
    return std::nullopt;
}

} // namespace velmora::cli
