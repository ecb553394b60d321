/*
 * Small file helpers for tests: whole-file reads and writes in binary mode, a 50 ms poll for a
 * file to appear with content, and a conversion from GBK text to a filesystem path through UTF-8.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace velmora::testing {

namespace {

constexpr std::chrono::milliseconds FilePollInterval {50};

}

std::optional<std::string> FileBytes(std::filesystem::path const& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBytes(std::filesystem::path const& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool AppearsWithin(std::filesystem::path const& path, std::chrono::seconds limit)
{
    auto const end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::error_code error;
        // A file that exists but is still empty, or whose size cannot be read, counts as not yet
        // written.
        if (std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) > 0 && !error)
            return true;
        std::this_thread::sleep_for(FilePollInterval);
    }
    return false;
}

std::filesystem::path PathFromText(Text const& text)
{
    std::string const utf8 = GbkToUtf8(text);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}
