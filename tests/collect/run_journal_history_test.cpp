// What the run history reads and changes in the journal: runs newest first a page at a time,
// runs deleted with their rows, exports that saved only the first rows of a run, and a journal
// of the previous version whose exported runs count all their rows as saved.
#include "collect/run_journal.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace velmora {
namespace {

using testing::TemporaryFolder;

// Each run it describes differs from the others only in its keyword, the shop address, which the
// paging test reads back to tell runs apart; the two column titles are GBK bytes.
RunDescription BuyerRun(std::string address)
{
    return {"velmora", "买家采集", "shop-buyers", std::move(address), "", "超级列表框1",
        {"序号"_gbk, "买家ID"_gbk}};
}

// Keeps the order in which the journal returned the runs, so comparing two results checks their
// order as well as which runs they hold.
std::vector<RunId> Ids(std::vector<RunSummary> const& runs)
{
    std::vector<RunId> ids;
    for (auto const& run : runs)
        ids.push_back(run.id);
    return ids;
}

TEST(RunJournalHistory, ReadsRunsNewestFirstAPageAtATime)
{
    TemporaryFolder const folder("history-pages");
    RunJournal journal(folder / "runs.sqlite");
    std::vector<RunId> made;
    for (int run = 0; run < 5; ++run)
        made.push_back(*journal.BeginRun(BuyerRun("http://shop/" + std::to_string(run) + "/")));

    // With no run given, the page starts at the newest run. Passing the id of the last run already
    // seen continues below it, so five runs come back as {4, 3}, then {2, 1}, then {0}.
    auto const first = journal.NewestRuns(std::nullopt, 2);
    EXPECT_EQ(Ids(first), (std::vector<RunId> {made[4], made[3]}));
    EXPECT_EQ(first[0].description.keyword, "http://shop/4/");
    auto const second = journal.NewestRuns(first.back().id, 2);
    EXPECT_EQ(Ids(second), (std::vector<RunId> {made[2], made[1]}));
    auto const last = journal.NewestRuns(second.back().id, 2);
    EXPECT_EQ(Ids(last), (std::vector<RunId> {made[0]}));
    // Asking for the runs older than the oldest one gives an empty page, not a failure.
    EXPECT_TRUE(journal.NewestRuns(made[0], 2).empty());
}

TEST(RunJournalHistory, DeletingARunRemovesItAndItsRowsOnly)
{
    TemporaryFolder const folder("history-delete");
    RunJournal journal(folder / "runs.sqlite");
    auto const kept = journal.BeginRun(BuyerRun("http://shop/1/"));
    auto const deleted = journal.BeginRun(BuyerRun("http://shop/2/"));
    ASSERT_TRUE(kept && deleted);
    ASSERT_TRUE(journal.AddRows(*kept, 0, std::vector<JournalRow> {{"1", "甲"_gbk}}));
    ASSERT_TRUE(journal.AddRows(*deleted, 0, std::vector<JournalRow> {{"1", "乙"_gbk}, {"2", "丙"_gbk}}));

    // The failure message prints Problem() so that a refused delete shows the journal's reason.
    ASSERT_TRUE(journal.DeleteRun(*deleted)) << journal.Problem();
    EXPECT_EQ(Ids(journal.Runs()), (std::vector<RunId> {*kept}));
    EXPECT_FALSE(journal.Run(*deleted));
    int rows_left = 0;
    // A deleted run still reads successfully but yields no rows. rows_left keeps counting across
    // both reads, so a total of 1 afterwards is the kept run's single row.
    EXPECT_TRUE(journal.EachRow(*deleted, [&](JournalRow const&) { ++rows_left; }));
    EXPECT_EQ(rows_left, 0);
    EXPECT_TRUE(journal.EachRow(*kept, [&](JournalRow const&) { ++rows_left; }));
    EXPECT_EQ(rows_left, 1);
}

TEST(RunJournalHistory, AnExportCountsTheRowsItSaved)
{
    struct Case {
        std::vector<int> exports; // the rows each export saved, in order
        int saved;
    } const cases[] = {
        {{2}, 2}, {{2, 5}, 5}, {{5, 2}, 5}, // a later export of fewer rows saves no fewer
    };
    // Each case uses a fresh journal. The exported row count keeps the highest count marked:
    // exports of 5 and then 2 leave 5.
    for (auto const& c : cases) {
        TemporaryFolder const folder("history-export");
        RunJournal journal(folder / "runs.sqlite");
        auto const run = journal.BeginRun(BuyerRun("http://shop/1/"));
        ASSERT_TRUE(run);
        for (int rows : c.exports)
            ASSERT_TRUE(journal.MarkExported(*run, rows));
        EXPECT_EQ(journal.Run(*run)->exported_rows, c.saved);
        // Any MarkExported call sets the exported flag, whatever the row count.
        EXPECT_TRUE(journal.Run(*run)->exported);
    }
}

TEST(RunJournalHistory, ARunExportedBeforeRowCountsWereKeptCountsAllItsRows)
{
    TemporaryFolder const folder("history-upgrade");
    std::filesystem::path const path = folder / "runs.sqlite";
    RunId exported = 0, not_exported = 0;
    {
        RunJournal journal(path);
        exported = *journal.BeginRun(BuyerRun("http://shop/1/"));
        not_exported = *journal.BeginRun(BuyerRun("http://shop/2/"));
        ASSERT_TRUE(journal.AddRows(exported, 0, std::vector<JournalRow> {{"1"}, {"2"}, {"3"}}));
        ASSERT_TRUE(journal.AddRows(not_exported, 0, std::vector<JournalRow> {{"1"}}));
    }
    // Back to the previous version: no row count, the flag alone.
    sqlite3* database = nullptr;
    // The file is opened directly with SQLite and rewritten into the previous schema. The
    // exported_rows column is dropped, only the first run is flagged as exported, and user_version
    // is set to 2, so the next open must upgrade from version 2.
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    std::string const sql
        = "ALTER TABLE runs DROP COLUMN exported_rows; UPDATE runs SET exported = 1 WHERE id = "
        + std::to_string(exported) + "; PRAGMA user_version=2;";
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(database);
    sqlite3_close(database);

    // Opening upgrades the file. A run that was flagged as exported counts all three of its rows
    // as saved, and the run that was not flagged counts 0.
    RunJournal journal(path);
    ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
    EXPECT_EQ(journal.Run(exported)->exported_rows, 3);
    EXPECT_EQ(journal.Run(not_exported)->exported_rows, 0);
}

}
}
