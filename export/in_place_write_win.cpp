#include "export/in_place_write.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace velmora {

std::optional<std::string> WriteInPlace(std::filesystem::path const& path, std::string_view bytes)
{
    // A device name (NUL, CON) is opened as it is; nothing is truncated on a device.
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return std::generic_category().message(errno);
    bool const written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int const error = errno;
    if (std::fclose(file) != 0 || !written)
        return std::generic_category().message(written ? errno : error);
    return std::nullopt;
}

}
