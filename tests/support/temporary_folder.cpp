#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <stdlib.h>

namespace velmora::testing {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(std::string_view purpose)
{
    std::string pattern
        = (fs::temp_directory_path() / ("velmora-" + std::string(purpose) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern << ": " << std::strerror(errno);
        return;
    }
    m_path = fs::path(pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    if (m_path.empty())
        return;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(m_path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

}
