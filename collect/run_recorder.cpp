/*
 * Records each run's start, its rows page by page and its end in a RunJournal, driven by the
 * RunObserver calls. Opening the journal and BeginRun run on the shared journal thread through
 * Hand. Every later use of m_kept first waits in Settle, so only one thread touches it at a time.
 * Rows are buffered in m_made and written at each page end. A failed begin or write stops
 * recording for the rest of the run and logs one status line.
 */
#include "collect/run_recorder.h"

#include "collect/run_settings_record.h"
#include "text/decimal.h"

#include <algorithm>

namespace velmora {

namespace {

// Built on the caller's thread when the run starts, so the settings snapshot holds the values as
// they read at that moment.
RunDescription DescribeRun(Run const& run, std::string const& program)
{
    CollectorInfo const& collector = run.collector;
    RunSettingsValues values = run.settings.Snapshot();
    RunDescription description;
    description.program = program;
    description.tab = collector.tab;
    description.command = collector.Command();
    // The buyer collectors record the shop or item address as their keyword; every other collector
    // records the typed keyword.
    description.keyword = GbkToUtf8(collector.id == CollectorId::ShopBuyers ? values.shop_address
            : collector.id == CollectorId::ItemBuyers                       ? values.item_address
                                                                            : values.keyword);
    description.settings = SettingsRecord(values);
    description.settings_values = std::move(values);
    description.list = collector.list;
    for (std::string_view title : collector.column_titles)
        description.column_titles.push_back(Utf8ToGbk(title));
    return description;
}

}

Text const& RowsNotKeptLine()
{
    return "采集记录无法写入，本次采集的数据不会保留。。。"_gbk;
}

RunRecorder::RunRecorder(std::filesystem::path const& journal_path, std::string program)
    : m_program(std::move(program))
{
    Hand([journal_path](Kept& kept) { kept.journal = std::make_unique<RunJournal>(journal_path); });
}

RunRecorder::~RunRecorder()
{
    Settle();
}

// The lambda captures this, so the work must finish before the recorder goes away; the
// destructor's Settle waits for it.
void RunRecorder::Hand(std::function<void(Kept&)> work)
{
    JournalThread::Shared().Hand([this, work = std::move(work)] { work(m_kept); });
    m_handed = true;
}

void RunRecorder::Settle()
{
    // Without handed work there is nothing to wait for, so this skips the cross-thread wait.
    if (!m_handed)
        return;
    JournalThread::Shared().WaitForHandedWork();
    m_handed = false;
}

// Per-run flags and buffers are reset here on the caller's thread; only the journal calls are
// handed over.
void RunRecorder::RunStarted(Run const& run)
{
    m_recording = true;
    m_not_kept_told = false;
    m_rows_closed = false;
    m_rows_kept = 0;
    m_made.clear();
    Hand([description = DescribeRun(run, m_program)](Kept& kept) {
        // The list's old run is dropped first, so a failed BeginRun leaves the list with no run
        // rather than a stale one.
        kept.list_runs.erase(description.list);
        kept.run = kept.journal->BeginRun(description);
        if (kept.run) {
            kept.list_runs[description.list] = *kept.run;
            kept.live_mark = RunLiveMark::Take(kept.journal->Path(), *kept.run);
        }
    });
}

void RunRecorder::RowMade(Run const&, ResultRow const& row)
{
    if (!m_recording || m_rows_closed)
        return;
    // Each journal row is the row number as decimal text, followed by the row's cells.
    JournalRow& cells = m_made.emplace_back();
    cells.push_back(DecimalText(row.number));
    cells.insert(cells.end(), row.cells.begin(), row.cells.end());
}

void RunRecorder::PageEnded(Run const& run)
{
    KeepMadeRows(run);
}

void RunRecorder::RunEnded(Run const& run, RunEnd how)
{
    KeepMadeRows(run);
    if (!m_recording)
        return;
    m_recording = false;
    // m_recording still true after KeepMadeRows means CheckKept found kept.run set, so it can be
    // dereferenced.
    if (!m_kept.journal->EndRun(*m_kept.run, how))
        TellNotKept(run);
    m_kept.run.reset();
    m_kept.live_mark.reset();
}

void RunRecorder::StopKeepingRows(Run const& run)
{
    KeepMadeRows(run);
    m_rows_closed = true;
}

void RunRecorder::KeepMadeRows(Run const& run)
{
    // Whether the run is recorded at all is known here, at the end of its first page.
    CheckKept(run);
    if (!m_recording || m_made.empty())
        return;
    // m_rows_kept is the index of this page's first row: after pages of 20 and 15 rows, the third
    // page starts at 35.
    if (!m_kept.journal->AddRows(*m_kept.run, m_rows_kept, m_made)) {
        m_recording = false;
        m_kept.run.reset();
        m_kept.live_mark.reset();
        TellNotKept(run);
    }
    m_rows_kept += static_cast<int>(m_made.size());
    m_made.clear();
}

void RunRecorder::CheckKept(Run const& run)
{
    Settle();
    // Recording with no run means the handed BeginRun failed.
    if (m_recording && !m_kept.run) {
        m_recording = false;
        m_made.clear();
        TellNotKept(run);
    }
}

void RunRecorder::ListExported(std::string_view list, int rows_saved)
{
    Settle();
    // A list with no known run is ignored.
    if (auto found = m_kept.list_runs.find(list); found != m_kept.list_runs.end())
        m_kept.journal->MarkExported(found->second, rows_saved);
}

void RunRecorder::ListShows(std::string_view list, RunId run)
{
    Settle();
    m_kept.list_runs.insert_or_assign(std::string(list), run);
}

void RunRecorder::TellNotKept(Run const& run)
{
    // Logged once per run; RunStarted clears the flag.
    if (m_not_kept_told)
        return;
    m_not_kept_told = true;
    run.Log(RowsNotKeptLine());
}

}
