// Keeps a test program away from the user's own run journal: for the whole program (and every
// program it starts) XDG_DATA_HOME names a temporary folder, so a run that is not given a
// journal of its own keeps its record there.
#pragma once

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::testing {

class PrivateDataHome final : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // The folder XDG_DATA_HOME names while the tests run.
    static std::filesystem::path const& Folder();

private:
    std::unique_ptr<TemporaryFolder> m_folder;
};

// Registers the environment; use as the initialiser of a namespace-scope constant.
::testing::Environment* UsePrivateDataHome();

}
