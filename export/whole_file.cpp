/*
 * Reads and writes whole files so that a failed write leaves the old file as it was. A regular or
 * missing target gets a temporary file beside it, which is written, synced and renamed over it;
 * devices and FIFOs are written in place. Links are followed first so that the rename replaces
 * what they name and the link stays a link. Each failure comes back as one "cannot write" message
 * naming the path.
 */
#include "export/whole_file.h"

#include "export/disk_sync.h"
#include "export/file_kind.h"
#include "export/in_place_write.h"
#include "form/program_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <system_error>

namespace velmora {

namespace {

// After this many taken names, creating the temporary file is given up.
constexpr int TemporaryNameAttempts = 16;

std::FILE* OpenNew(std::filesystem::path const& path)
{
    // "x": fail when the name exists, so that no other file is ever written into.
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

// Linux gives up on a chain of links after as many.
constexpr int LinkHopsAllowed = 40;

// A new file beside target, written, synced and renamed over it; the old file's permissions
// are kept when there was one.
std::optional<std::string> ReplaceByRename(std::filesystem::path const& target, std::string_view bytes,
    std::optional<std::filesystem::perms> old_permissions)
{
    // A failed creation leaves errno from the last open, and that becomes the message.
    TemporaryFile temporary = CreateTemporaryBeside(target);
    if (!temporary.handle)
        return std::generic_category().message(errno);
    std::optional<std::string> failure;
    if (std::fwrite(bytes.data(), 1, bytes.size(), temporary.handle.get()) != bytes.size()
        || !SyncToDisk(temporary.handle.get()))
        failure = std::generic_category().message(errno);
    if (std::fclose(temporary.handle.release()) != 0 && !failure)
        failure = std::generic_category().message(errno);

    std::error_code error;
    // Permissions are copied before the rename, so the replaced file keeps its mode; for example,
    // 0600 stays 0600.
    if (!failure && old_permissions)
        std::filesystem::permissions(temporary.path, *old_permissions, error);
    if (!failure && !error)
        std::filesystem::rename(temporary.path, target, error);
    if (!failure && error)
        failure = error.message();
    // On any failure the temporary file is removed and nothing is renamed over the target.
    if (failure)
        std::filesystem::remove(temporary.path, error);
    return failure;
}

}

// A new, empty file beside target whose name starts with the target's own.
TemporaryFile CreateTemporaryBeside(std::filesystem::path const& target)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::filesystem::path candidate = target;
        // The suffix is a random number below 1000000000, for example "list.txt.saving-123456789".
        candidate += ".saving-" + std::to_string(random() % 1000000000);
        if (std::FILE* file = OpenNew(candidate))
            return {candidate, FileHandle(file)};
        // Only a taken name is worth another try; any other open failure ends the loop with errno
        // set.
        if (errno != EEXIST)
            break;
    }
    return {};
}

ExistingFile ReadWholeFile(std::filesystem::path const& path)
{
    std::error_code error;
    auto const status = std::filesystem::status(path, error);
    // A missing file is no failure: it means there is nothing to append to.
    if (status.type() == std::filesystem::file_type::not_found)
        return {ReadOutcome::Missing, {}};
    if (error || std::filesystem::is_directory(status))
        return {ReadOutcome::Failed, {}};
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return {ReadOutcome::Failed, {}};
    // Every byte is read, NUL bytes included, because the stream is opened as binary.
    std::string bytes {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad())
        return {ReadOutcome::Failed, {}};
    return {ReadOutcome::Read, std::move(bytes)};
}

std::filesystem::path FolderOf(std::filesystem::path const& path)
{
    // A bare name such as "list.txt" has no parent, so its folder is the current one.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string CannotWrite(std::filesystem::path const& path, std::string_view reason)
{
    return "cannot write " + Utf8FromPath(path) + ": " + std::string(reason);
}

std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path, std::error_code& error)
{
    for (int hop = 0; hop < LinkHopsAllowed; ++hop) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        std::filesystem::path const target = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        // A relative link target is resolved from the link's own folder; for example, a/b pointing
        // at c gives a/c.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    // A chain longer than the allowed hops, a loop among them, fails as too many link levels.
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::optional<std::string> WriteWholeFile(std::filesystem::path const& path, std::string_view bytes)
{
    namespace fs = std::filesystem;
    // The kind as the system sees it through every link, /proc/self/fd/N among them.
    std::error_code error;
    fs::file_status const status = StatusOf(path, error);
    std::optional<std::string> failure;
    switch (status.type()) {
    case fs::file_type::character:
    case fs::file_type::block:
    case fs::file_type::fifo:
        failure = WriteInPlace(path, bytes);
        break;
    case fs::file_type::regular:
    // A missing file is created by the same rename, with no permissions to carry over.
    case fs::file_type::not_found: {
        // The rename lands on what the links name, so that a link stays a link.
        std::optional<fs::path> const target = FollowLinks(path, error);
        if (!target)
            return CannotWrite(path, error.message());
        fs::path const folder = FolderOf(*target);
        // The folder must exist and be a folder, because the temporary file is created in it.
        if (!fs::is_directory(folder, error))
            return CannotWrite(path,
                fs::exists(folder, error) ? Utf8FromPath(folder) + " is not a folder"
                                          : "the folder " + Utf8FromPath(folder) + " does not exist");
        std::optional<fs::perms> old_permissions;
        if (status.type() == fs::file_type::regular)
            old_permissions = status.permissions();
        failure = ReplaceByRename(*target, bytes, old_permissions);
        break;
    }
    case fs::file_type::directory:
        return CannotWrite(path, "it is a folder");
    case fs::file_type::none:
        // A status of none means the query itself failed, so its error gives the reason.
        return CannotWrite(path, error.message());
    default:
        return CannotWrite(path, "it is neither a file nor a device");
    }
    if (failure)
        return CannotWrite(path, *failure);
    return std::nullopt;
}

}
