// The journal of a build without SQLite: every journal is unusable, says why and keeps
// nothing, so that a run meets it as it meets a journal that cannot be opened.
#include "collect/run_journal.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(JournalNone, EveryJournalIsUnusableAndKeepsNothing)
{
    testing::TemporaryFolder folder("journal-none");
    for (auto access : {RunJournal::Access::Write, RunJournal::Access::Read}) {
        RunJournal journal(folder / "runs.sqlite", access);
        EXPECT_FALSE(JournalIsPartOfThisBuild());
        EXPECT_FALSE(journal.IsUsable());
        EXPECT_EQ(journal.Problem(), "the journal is not part of this build");
        EXPECT_FALSE(journal.BeginRun({.program = "velmora-cli", .command = "items"}));
        JournalRow const row {"1", "tb_test"};
        EXPECT_FALSE(journal.AddRows(1, 0, std::span(&row, 1)));
        EXPECT_TRUE(journal.Runs().empty());
        EXPECT_FALSE(journal.Run(1));
        EXPECT_FALSE(journal.EachRow(1, [](JournalRow const&) { ADD_FAILURE() << "a row from no journal"; }));
    }
    // Nothing was made on the disk.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}
}
