// Reading a file whole, and writing a file whole without ever leaving it half written or
// replacing what is not a file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora {

enum class ReadOutcome {
    Read,
    Missing, // no file at the path
    Failed, // there is a file, but it could not be read
};

struct ExistingFile {
    ReadOutcome outcome;
    std::string bytes;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct TemporaryFile {
    std::filesystem::path path;
    FileHandle handle; // null when no file could be made
};

// A new, empty file beside target (created only when no file has its name) whose name starts
// with the target's own.
TemporaryFile CreateTemporaryBeside(std::filesystem::path const& target);

ExistingFile ReadWholeFile(std::filesystem::path const& path);

// The folder a file at path lies in: "." for a bare name.
std::filesystem::path FolderOf(std::filesystem::path const& path);

// The message of a write that failed: "cannot write PATH: REASON".
std::string CannotWrite(std::filesystem::path const& path, std::string_view reason);

// What path names once its symbolic links are followed: path itself when it is no link, else
// the last target of the chain, which need not exist. None (and error) for a chain that does
// not end or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path, std::error_code& error);

// Writes bytes as the whole content of what path names, by its kind:
// - a regular file or a new name: a new file beside it is written, synced to the disk and
//   renamed over it, so that a reader sees the old content or all of the new one; a replaced
//   file keeps its permissions, a new one gets those the file creation mask allows;
// - an existing device or FIFO (/dev/null, a terminal, a pipe): written in place, never
//   replaced;
// - a symbolic link: followed; the link stays and its target is written by the target's kind
//   (a dangling link's target is a new name);
// - anything else (a folder, a socket, a missing folder) is not written.
// None when written, else "cannot write PATH: REASON".
std::optional<std::string> WriteWholeFile(std::filesystem::path const& path, std::string_view bytes);

}
