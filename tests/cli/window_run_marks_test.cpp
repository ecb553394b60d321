// A window run in the journal while it goes on: it holds its live mark until it ends, so no other
// window offers it back, and an export during the run counts only the rows it saved.
#include "app/click_dispatch.h"
#include "app/window_run.h"
#include "collect/run_journal.h"
#include "collect/run_live_mark.h"
#include "form/memory_form.h"
#include "market/sample_market.h"
#include "support/files.h"
#include "support/fixed_chooser.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "support/test_pump.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::TemporaryFolder;

// Tells the recorder first, then, at the end of the run's first page, looks at the journal as
// another window would and saves the list as the user would with 提取.
class FirstPageWatcher final : public RunObserver {
public:
    FirstPageWatcher(RunObserver& recorder, Session& session, std::filesystem::path journal_path)
        : m_recorder(recorder)
        , m_session(session)
        , m_journal_path(std::move(journal_path))
    {
    }

    void RunStarted(Run const& run) override { m_recorder.RunStarted(run); }
    void LogLine(Run const& run, Text const& line) override { m_recorder.LogLine(run, line); }
    void RowMade(Run const& run, ResultRow const& row) override { m_recorder.RowMade(run, row); }
    void RunEnded(Run const& run, RunEnd end) override { m_recorder.RunEnded(run, end); }
    void PageEnded(Run const& run) override
    {
        m_recorder.PageEnded(run);
        if (pages_ended++ > 0)
            return;
        RunJournal journal(m_journal_path, RunJournal::Access::Read);
        auto const runs = journal.NewestRuns(std::nullopt, 1);
        ASSERT_EQ(runs.size(), 1u) << journal.Problem();
        run_id = runs.front().id;
        live_during_run = IsRunLive(m_journal_path, run_id);
        rows_at_export = m_session.form.RowCount(Control::超级列表框店铺);
        OnClick(m_session, Control::按钮提取卖家);
    }

    int pages_ended {0};
    RunId run_id {0};
    bool live_during_run {false};
    int rows_at_export {0};

private:
    RunObserver& m_recorder;
    Session& m_session;
    std::filesystem::path m_journal_path;
};

TEST(WindowRunMarks, ARunIsLiveUntilItEndsAndAnExportDuringItCountsTheRowsSaved)
{
    market::SampleMarket market;
    ASSERT_TRUE(market.Start());
    TemporaryFolder const folder("window-run-marks");
    std::filesystem::path const journal_path = folder / "runs.sqlite";
    MemoryForm form;
    testing::TestPump pump;
    testing::RecordingDesktop desktop;
    Session session(form, pump, desktop, market.Endpoints());
    testing::FixedChooser chooser(folder / "sellers.txt");
    session.save_file_chooser = &chooser;
    RunRecorder recorder(journal_path, "velmora");
    KeepRunsIn(session, recorder);
    FirstPageWatcher watcher(recorder, session, journal_path);
    session.run_observer = &watcher;

    OnClick(session, Control::单选框宝贝搜索);
    form.SetText(Control::编辑框关键字, "连衣裙"_gbk);
    form.SetText(Control::编辑框结束页, "2");
    OnClick(session, Control::按钮搜索卖家);
    recorder.WithJournal([](RunJournal&) { return 0; });

    ASSERT_GE(watcher.pages_ended, 2) << "a run of two pages";
    EXPECT_TRUE(watcher.live_during_run);
    EXPECT_FALSE(IsRunLive(journal_path, watcher.run_id)) << "let go at the run's end";
    RunJournal journal(journal_path, RunJournal::Access::Read);
    auto const run = journal.Run(watcher.run_id);
    ASSERT_TRUE(run);
    ASSERT_GT(watcher.rows_at_export, 0);
    EXPECT_GT(run->rows, watcher.rows_at_export) << "the second page listed more rows";
    EXPECT_EQ(run->exported_rows, watcher.rows_at_export);
    EXPECT_TRUE(testing::FileBytes(folder / "sellers.txt"));
}

}
}
