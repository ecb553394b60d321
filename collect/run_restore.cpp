#include "collect/run_restore.h"

#include "collect/run_recorder.h"
#include "form/desktop.h"
#include "text/decimal.h"

namespace velmora {

namespace {

// The command line's runs are the rows it wrote; only a window's list can lose them.
constexpr std::string_view CommandLineProgram = "velmora-cli";
// The question waits for its answer.
constexpr int NoTimeLimit = 0;

}

void ShowRunTitles(Form& form, RunSummary const& run)
{
    Control const list = run.description.list;
    auto const& titles = run.description.column_titles;
    for (int column = 0; column < ListColumnCount(list) && column < static_cast<int>(titles.size()); ++column)
        form.SetColumnTitle(list, column, titles[static_cast<std::size_t>(column)]);
    form.ClearRows(list);
}

void AppendRow(Form& form, Control list, JournalRow const& cells)
{
    int const row = form.RowCount(list);
    form.InsertRow(list, row, cells.empty() ? Text() : cells.front());
    for (int column = 1; column < static_cast<int>(cells.size()); ++column)
        form.SetCell(list, row, column, cells[static_cast<std::size_t>(column)]);
}

bool PutRowsBack(Form& form, RunSummary const& run, RunJournal& journal)
{
    ShowRunTitles(form, run);
    return journal.EachRow(
        run.id, [&](JournalRow const& cells) { AppendRow(form, run.description.list, cells); });
}

std::optional<RunSummary> RunToRestore(RunJournal& journal)
{
    auto runs = journal.Runs();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (!run->end && run->rows > 0 && !run->exported && !run->restore_offered
            && run->description.program != CommandLineProgram && run->description.list != Control::None)
            return std::move(*run);
    }
    return std::nullopt;
}

void OfferRestore(Session& session)
{
    if (!session.run_recorder)
        return;
    RunRecorder& recorder = *session.run_recorder;
    auto const run = recorder.WithJournal([](RunJournal& journal) {
        auto run = RunToRestore(journal);
        // Asked once: the answer, whichever it is, is not asked for again.
        if (run)
            journal.MarkRestoreOffered(run->id);
        return run;
    });
    if (!run)
        return;
    Text const question = "上次"_gbk + Utf8ToGbk(run->description.tab) + "没有正常结束（"_gbk
        + Utf8ToGbk(run->started) + "，共"_gbk + DecimalText(run->rows) + "条数据），是否恢复到列表中？"_gbk;
    MessageBoxAnswer const answer = session.desktop.ShowMessageBox(
        question, StyleYesNo | StyleInformation, "恢复数据"_gbk, NoTimeLimit);
    if (answer != MessageBoxAnswer::Yes)
        return;
    recorder.WithJournal([&](RunJournal& journal) { return PutRowsBack(session.form, *run, journal); });
    recorder.ListShows(run->description.list, run->id);
}

}
