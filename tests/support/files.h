// Files that tests read back, files that a detached process writes, and paths named by GBK
// texts.
#pragma once

#include "text/gbk.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::testing {

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> FileBytes(std::filesystem::path const& path);

// Writes bytes as the whole file at path.
void WriteBytes(std::filesystem::path const& path, std::string_view bytes);

// Waits until path exists and is not empty; a bound for shared machines, not a timing check.
bool AppearsWithin(std::filesystem::path const& path, std::chrono::seconds limit);

// The path a GBK text names: the inverse of TextFromPath (form/program_file.h).
std::filesystem::path PathFromText(Text const& text);

}
