// --output FILE: its place checked before the first request, the file written whole at the
// end of the run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::cli {

// Why the file could not be written at path (its folder missing, not a folder or not
// writable; the path a folder); none when it can.
std::optional<std::string> CheckOutputPlace(std::filesystem::path const& path);

// Writes bytes to a new file beside path and renames it to path, so that a reader sees the old
// file or the whole new one, never half of it. Why it failed; none when it did not.
std::optional<std::string> WriteWholeFile(std::filesystem::path const& path, std::string_view bytes);

} // namespace velmora::cli
