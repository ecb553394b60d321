// Files that tests read back, and files that a detached process writes.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::testing {

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> FileBytes(std::filesystem::path const& path);

// A new folder under the system's temporary folder, named prefix + a random number, and
// removed with everything in it when the object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::filesystem::path const& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Waits until path exists and is not empty; a bound for shared machines, not a timing check.
bool AppearsWithin(std::filesystem::path const& path, std::chrono::seconds limit);

}
