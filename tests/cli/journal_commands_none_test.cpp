// runs and rows on a build without the journal: a usage error at once that says why.
#include "cli/command_line.h"
#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora {
namespace {

TEST(JournalNone, RunsAndRowsAreUsageErrors)
{
    std::vector<std::string> const commands[] = {{"runs"}, {"rows", "1"}, {"rows", "1", "--format", "csv"}};
    for (auto const& arguments : commands) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cli::RunCommand(arguments, out, err, cli::StandardErrorKind::FileOrPipe), cli::ExitUsage)
            << arguments[0];
        EXPECT_EQ(out.str(), "") << arguments[0];
        EXPECT_EQ(err.str(), "velmora-cli: the journal is not part of this build\n") << arguments[0];
    }
}

}
}
