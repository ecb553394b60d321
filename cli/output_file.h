// --output FILE: its place checked before the first request, the file written whole at the
// end of the run.
#pragma once

#include "export/whole_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::cli {

// Why the file could not be written at path (its folder missing, not a folder or not
// writable; the path a folder; an existing device or FIFO not writable); none when it can.
std::optional<std::string> CheckOutputPlace(std::filesystem::path const& path);

// Why the system would refuse to write at path (a device, or a folder to make a file in); none
// when it would not (output_file_posix.cpp, output_file_win.cpp).
std::optional<std::string> WhyNotWritable(std::filesystem::path const& path);

// The file is written at the end by WriteWholeFile: a regular file or a new name through a
// synced temporary file and a rename, a device or FIFO in place, a link never replaced.

} // namespace velmora::cli
