// Writing into a device or FIFO that exists, as a shell's ">" does: opened for writing
// without being created or truncated, the bytes written, closed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Why the bytes could not be written into the device or FIFO at path; none when they were.
std::optional<std::string> WriteInPlace(std::filesystem::path const& path, std::string_view bytes);

}
