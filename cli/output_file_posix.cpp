#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::cli {

namespace {

std::filesystem::path FolderOf(std::filesystem::path const& path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string Failure(std::filesystem::path const& path, std::string_view what)
{
    return "cannot write " + path.string() + ": " + std::string(what);
}

} // namespace

std::optional<std::string> CheckOutputPlace(std::filesystem::path const& path)
{
    std::error_code error;
    std::filesystem::path const folder = FolderOf(path);
    if (!std::filesystem::is_directory(folder, error))
        return Failure(path, "the folder " + folder.string() + " does not exist");
    if (std::filesystem::is_directory(path, error))
        return Failure(path, "it is a folder");
    if (access(folder.c_str(), W_OK) != 0)
        return Failure(path, std::strerror(errno));
    return std::nullopt;
}

std::optional<std::string> WriteWholeFile(std::filesystem::path const& path, std::string_view bytes)
{
    std::string temporary = path.string() + ".XXXXXX";
    int const descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return Failure(path, std::strerror(errno));
    std::optional<std::string> failure;
    std::size_t written = 0;
    while (!failure && written < bytes.size()) {
        ssize_t const count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR)
            failure = Failure(path, std::strerror(errno));
        else if (count > 0)
            written += static_cast<std::size_t>(count);
    }
    // A file made by mkstemp is private to its owner; the output gets the mode of a file the
    // user creates, as the file creation mask gives it.
    constexpr mode_t NewFileMode = 0666;
    mode_t const mask = umask(0);
    umask(mask);
    if (!failure && fchmod(descriptor, NewFileMode & ~mask) != 0)
        failure = Failure(path, std::strerror(errno));
    if (close(descriptor) != 0 && !failure)
        failure = Failure(path, std::strerror(errno));
    if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0)
        failure = Failure(path, std::strerror(errno));
    if (failure)
        unlink(temporary.c_str());
    return failure;
}

} // namespace velmora::cli
