/*
 * Makes a folder with a random name under the system's temporary folder and removes it, with its
 * contents, on destruction. An empty path marks a folder that could not be made, and the
 * destructor then does nothing.
 */
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmora::testing {

namespace fs = std::filesystem;

namespace {

constexpr int NameAttempts = 100;
constexpr std::uint32_t NameRange = 1000000;

}

TemporaryFolder::TemporaryFolder(std::string_view purpose)
{
    // A name no other folder has, made by the one call that fails when it exists, and kept to
    // its owner as mkdtemp keeps it.
    std::random_device seed;
    std::mt19937 random(seed());
    std::error_code error;
    fs::path const base = fs::temp_directory_path(error);
    for (int attempt = 0; !error && attempt < NameAttempts; ++attempt) {
        fs::path const candidate
            = base / ("velmora-" + std::string(purpose) + "-" + std::to_string(random() % NameRange));
        // create_directory returns false when the name is already a folder, so the loop tries
        // another random name, up to NameAttempts times; an error ends the loop.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
            m_path = candidate;
            return;
        }
    }
    ADD_FAILURE() << "cannot make a temporary folder in " << base << ": " << error.message();
}

TemporaryFolder::~TemporaryFolder()
{
    if (m_path.empty())
        return;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(m_path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Owner permissions go back on each folder first so that remove_all can list and delete
        // its contents; symlinked folders are skipped, so nothing they point to is changed.
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

}
