#include "cli/run_command.h"

#include "cli/category_option.h"
#include "cli/command_line.h"
#include "cli/command_line_pump.h"
#include "cli/interrupts.h"
#include "cli/journal_commands.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/row_output.h"
#include "cli/run_settings_for.h"
#include "collect/run.h"
#include "collect/run_recorder.h"
#include "form/program_file.h"
#include "text/decimal.h"

#include <optional>
#include <ostream>
#include <sstream>

namespace velmora::cli {

namespace {

constexpr std::string_view ProgramName = "velmora-cli";

// Interrupts: the first stops after the page in progress, the second at once.
constexpr int StopAfterPage = 1;
constexpr int StopNow = 2;

std::string Notice(std::string_view text)
{
    return std::string(NoticePrefix) + std::string(text);
}

int ListCategories(std::ostream& out, std::ostream& err)
{
    for (std::string const& label : CategoryLabels())
        out << label << '\n';
    out << std::flush;
    if (!out) {
        err << Notice("cannot write the labels to standard output") << "\n";
        return ExitOutputFailed;
    }
    return ExitFinished;
}

// The failed reads of a run: named on standard error at most once per page, counted for the
// exit status.
class ReadFailures {
public:
    explicit ReadFailures(ProgressLine& progress)
        : m_progress(progress)
    {
    }

    void Note(ReadFailure const& failure, std::int32_t page)
    {
        ++m_count;
        if (m_last_named_page == page)
            return;
        m_last_named_page = page;
        m_progress.WriteLine(Notice("cannot read " + GbkToUtf8(failure.url) + ": " + failure.reason));
    }

    // One line with the count, when there was any.
    void Summarise() const
    {
        if (m_count > 0)
            m_progress.WriteLine(
                Notice(std::to_string(m_count) + (m_count == 1 ? " page read" : " page reads") + " failed"));
    }

    int Count() const { return m_count; }

private:
    ProgressLine& m_progress;
    int m_count {0};
    std::optional<std::int32_t> m_last_named_page;
};

// The run as the console shows it: each status-log line on standard error, each row written
// the moment the engine has made it, so a reader of standard output has every row of a
// finished page before the next page is asked for.
class ConsoleRun final : public RunObserver {
public:
    ConsoleRun(ProgressLine& progress, RowStream& rows)
        : m_progress(progress)
        , m_rows(rows)
    {
    }

    void LogLine(Run const&, Text const& line) override { m_progress.WriteLine(GbkToUtf8(line)); }
    void RowMade(Run const& run, ResultRow const& row) override
    {
        std::vector<Text> cells {DecimalText(row.number)};
        cells.insert(cells.end(), row.cells.begin(), row.cells.end());
        m_rows.Write(cells);
        // Counted as it is written: the run's last rows come with no turn of the loop after them.
        m_progress.Show(run.state.CurrentPage, RowsMade(run.state));
    }

private:
    ProgressLine& m_progress;
    RowStream& m_rows;
};

} // namespace

int RunCommand(std::vector<std::string> const& arguments, std::ostream& out, std::ostream& err,
    StandardErrorKind err_kind)
{
    auto parsed = ParseCommandLine(arguments);
    if (std::holds_alternative<HelpRequested>(parsed)) {
        out << UsageText();
        return ExitFinished;
    }
    if (auto const* error = std::get_if<UsageError>(&parsed)) {
        // The brief synopsis keeps the error line in sight on a terminal.
        err << Notice(error->message) << "\n"
            << SynopsisText() << Notice("velmora-cli --help explains every option and the exit statuses")
            << "\n";
        return ExitUsage;
    }
    auto const& line = std::get<CommandLine>(parsed);
    if (line.command == Command::Categories)
        return ListCategories(out, err);
    if (line.command == Command::Runs)
        return ListRuns(line, out, err);
    if (line.command == Command::Rows)
        return WriteRunRows(line, out, err);
    if (line.output_path) {
        if (auto problem = CheckOutputPlace(PathFromUtf8(*line.output_path))) {
            err << Notice(*problem) << "\n";
            return ExitOutputFailed;
        }
    }

    CollectorInfo const& collector = *line.collector;
    FixedRunSettings const settings(RunSettingsFor(line, collector.id));
    ProgressLine progress(err, err_kind);
    ReadFailures failures(progress);

    // Rows go to standard output as they are made; with --output they gather here and the
    // file is written whole at the end.
    std::ostringstream file_bytes;
    RowFormat row_format {.format = line.format, .export_line = collector.export_line};
    for (std::string_view title : collector.column_titles)
        row_format.titles.push_back(Utf8ToGbk(title));
    RowStream rows(row_format, line.output_path ? static_cast<std::ostream&>(file_bytes) : out);
    bool output_failure_told = false;

    std::optional<RunRecorder> recorder;
    if (!line.no_journal)
        recorder.emplace(JournalPathFor(line), std::string(ProgramName));

    RunControl control;
    CollectionState state;
    ConsoleRun console(progress, rows);
    std::vector<RunObserver*> observers {&console};
    if (recorder)
        observers.push_back(&*recorder);
    RunObservers told(std::move(observers));
    Endpoints const endpoints = EndpointsFor(line);
    Run* running = nullptr;

    int interrupts_handled = 0;
    auto cutting_off = [&] { return interrupts_handled >= StopNow || rows.Failed(); };
    CommandLinePump pump({
        .on_pending_events =
            [&] {
                if (!running)
                    return;
                if (rows.Failed() && !output_failure_told) {
                    output_failure_told = true;
                    progress.WriteLine(Notice("cannot write the rows to standard output; stopping"));
                }
                int const interrupts = InterruptCount();
                if (interrupts >= StopAfterPage && interrupts_handled < StopAfterPage) {
                    progress.WriteLine(
                        Notice("stopping after the current page (interrupt again to stop now)"));
                    // As the stop button: the collector sees it at its next page.
                    control.RequestStop();
                }
                if (interrupts >= StopNow && interrupts_handled < StopNow) {
                    progress.WriteLine(Notice("stopping now"));
                    rows.Close();
                    if (recorder)
                        recorder->StopKeepingRows(*running);
                }
                interrupts_handled = std::max(interrupts_handled, interrupts);
                // Writing has failed: the run is stopped as by a second interrupt, as there is
                // nowhere to put its rows.
                if (rows.Failed())
                    control.RequestStop();
                progress.Show(state.CurrentPage, RowsMade(state));
            },
        .on_read_failed =
            [&](ReadFailure const& failure) {
                if (!cutting_off())
                    failures.Note(failure, state.CurrentPage);
            },
        .cutting_off_reads = cutting_off,
    });
    Run run {pump, endpoints, collector, settings, control, state, told};
    running = &run;
    CollectRun(run);
    running = nullptr;
    rows.Finish();
    progress.Finish();
    failures.Summarise();
    // The log's count line counts every row the run listed; those listed after the second
    // interrupt, their lookups cut short, were left out.
    if (int const left_out = RowsMade(state) - rows.RowsWritten(); left_out > 0 && !rows.Failed())
        err << Notice(std::to_string(left_out) + " of the " + std::to_string(RowsMade(state))
            + " rows listed came after the second interrupt and are not written")
            << "\n";

    if (rows.Failed()) {
        if (!output_failure_told)
            err << Notice("cannot write the rows to standard output") << "\n";
        return ExitOutputFailed;
    }
    if (line.output_path) {
        if (auto failure
            = WriteOutputFile(PathFromUtf8(*line.output_path), row_format, file_bytes.str(), rows.KeptRows())) {
            err << Notice(*failure) << "\n";
            return ExitOutputFailed;
        }
    }
    if (interrupts_handled > 0 || InterruptCount() > 0)
        return ExitStopped;
    return failures.Count() > 0 ? ExitReadsFailed : ExitFinished;
}

} // namespace velmora::cli
