// A folder of its own for one test, under the system's temporary folder, removed with
// everything in it when the test is done.
#pragma once

#include <filesystem>
#include <string_view>

namespace velmora::testing {

class TemporaryFolder {
public:
    // A new, empty folder whose name starts with "velmora-" + purpose; the test fails when
    // it cannot be made.
    explicit TemporaryFolder(std::string_view purpose = "test");
    // Removes the folder, also when the test took its own permissions away.
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    // Absolute.
    std::filesystem::path const& Path() const { return m_path; }
    std::filesystem::path operator/(std::filesystem::path const& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}
