/*
 * A GoogleTest environment that makes a temporary folder at set-up, points XDG_DATA_HOME at it and
 * removes it at tear-down; Folder returns the path kept in g_folder.
 */
#include "support/private_data_home.h"

#include <stdlib.h>

namespace velmora::testing {

namespace {

std::filesystem::path g_folder;

}

void PrivateDataHome::SetUp()
{
    m_folder = std::make_unique<TemporaryFolder>("data-home");
    g_folder = m_folder->Path();
    ASSERT_EQ(setenv("XDG_DATA_HOME", g_folder.c_str(), 1), 0);
}

void PrivateDataHome::TearDown()
{
    m_folder.reset();
}

std::filesystem::path const& PrivateDataHome::Folder()
{
    return g_folder;
}

::testing::Environment* UsePrivateDataHome()
{
    return ::testing::AddGlobalTestEnvironment(new PrivateDataHome);
}

}
