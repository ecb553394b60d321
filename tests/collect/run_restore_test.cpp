// Which run the window offers back at start-up: only the last run of its own program that no
// other window is still making, when it was cut off with rows no export saved and was not
// offered before.
#include "collect/run_restore.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

using testing::TemporaryFolder;

// One run of a case's journal, oldest first.
struct KeptRun {
    std::string program;
    int rows {1};
    bool ended {false};
    int exported_rows {0};
    bool offered {false};
    bool live {false}; // another window is still making it
};

struct Case {
    char const* name;
    std::vector<KeptRun> runs;
    std::optional<int> offered; // the index of the run offered to velmora's window
};

Case const Cases[] = {
    {"the last run cut off", {{"velmora"}, {"velmora"}}, 1},
    {"the last run ended: no older run instead", {{"velmora"}, {"velmora", 1, true}}, std::nullopt},
    {"the last run was asked about: no older run instead", {{"velmora"}, {"velmora", 1, false, 0, true}},
        std::nullopt},
    {"the demo's and the command line's runs are not the window's",
        {{"velmora"}, {"velmora-demo"}, {"velmora-cli"}}, 0},
    {"only the demo's runs for the window", {{"velmora-demo"}}, std::nullopt},
    {"a run another window is making is passed over", {{"velmora"}, {"velmora", 1, false, 0, false, true}},
        0},
    {"rows listed after an export are offered", {{"velmora", 5, false, 3}}, 0},
    {"every row exported", {{"velmora", 5, false, 5}}, std::nullopt},
    {"cut off before its first row", {{"velmora", 0}}, std::nullopt},
    {"an empty journal", {}, std::nullopt},
};

TEST(RunToRestore, OffersOnlyTheLastCutOffRunOfTheSameProgram)
{
    for (Case const& c : Cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder const folder("restore-choice");
        RunJournal journal(folder / "runs.sqlite");
        ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
        std::vector<RunId> ids;
        std::set<RunId> live;
        for (KeptRun const& kept : c.runs) {
            auto const id = journal.BeginRun({kept.program, "卖家采集", "items", "连衣裙", "",
                "超级列表框店铺", {"序号"_gbk, "卖家ID"_gbk}});
            ASSERT_TRUE(id);
            std::vector<JournalRow> rows;
            for (int row = 1; row <= kept.rows; ++row)
                rows.push_back({std::to_string(row), "小店"_gbk});
            ASSERT_TRUE(journal.AddRows(*id, 0, rows));
            if (kept.ended) {
                ASSERT_TRUE(journal.EndRun(*id, RunEnd::Finished));
            }
            if (kept.exported_rows > 0) {
                ASSERT_TRUE(journal.MarkExported(*id, kept.exported_rows));
            }
            if (kept.offered) {
                ASSERT_TRUE(journal.MarkRestoreOffered(*id));
            }
            if (kept.live)
                live.insert(*id);
            ids.push_back(*id);
        }
        auto const offered = RunToRestore(journal, "velmora", [&](RunId id) { return live.contains(id); });
        ASSERT_EQ(offered.has_value(), c.offered.has_value());
        if (offered) {
            EXPECT_EQ(offered->id, ids[static_cast<std::size_t>(*c.offered)]);
        }
    }
}

TEST(RunToRestore, ReadsPastAPageOfOtherProgramsRuns)
{
    // More runs of the command line than one page of runs holds lie above the window's run.
    constexpr int CommandLineRuns = 150;
    TemporaryFolder const folder("restore-pages");
    RunJournal journal(folder / "runs.sqlite");
    auto const window_run = journal.BeginRun(
        {"velmora", "买家采集", "shop-buyers", "http://shop/1/", "", "超级列表框1", {"序号"_gbk}});
    ASSERT_TRUE(window_run);
    ASSERT_TRUE(journal.AddRows(*window_run, 0, std::vector<JournalRow> {{"1"}}));
    for (int run = 0; run < CommandLineRuns; ++run)
        ASSERT_TRUE(
            journal.BeginRun({"velmora-cli", "卖家采集", "items", "连衣裙", "", "超级列表框店铺", {}}));
    auto const offered = RunToRestore(journal, "velmora", [](RunId) { return false; });
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->id, *window_run);
}

}
}
