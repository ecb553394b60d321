#include "cli/run_command.h"

#include "app/click_dispatch.h"
#include "cli/category_option.h"
#include "cli/command_line.h"
#include "cli/command_line_pump.h"
#include "cli/console_desktop.h"
#include "cli/form_setup.h"
#include "cli/interrupts.h"
#include "cli/journal_commands.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/row_output.h"
#include "collect/run_collection.h"
#include "collect/run_observer.h"
#include "collect/run_recorder.h"
#include "form/memory_form.h"
#include "form/session.h"

#include <optional>
#include <ostream>
#include <sstream>

namespace velmora::cli {

namespace {

constexpr std::string_view ProgramName = "velmora-cli";
constexpr std::string_view MiddleDot = "\xA1\xA4";
constexpr std::string_view LineEnd = "\r\n";

// Interrupts: the first stops after the page in progress, the second at once.
constexpr int StopAfterPage = 1;
constexpr int StopNow = 2;

// A status-log line as the console shows it: UTF-8, without the middle dot and CR LF.
std::string ConsoleLogLine(Text line)
{
    if (line.starts_with(MiddleDot))
        line.erase(0, MiddleDot.size());
    if (line.ends_with(LineEnd))
        line.erase(line.size() - LineEnd.size());
    return GbkToUtf8(line);
}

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

// Writes each row the moment the engine has made it, then tells the observer behind it (the
// journal's recorder), so a reader of standard output has every row of a finished page before
// the next page is asked for.
class RowsAsMade final : public RunObserver {
public:
    RowsAsMade(RowStream& rows, RunObserver* next)
        : m_rows(rows)
        , m_next(next)
    {
    }

    void RunStarted(Session const& session, Control start_button) override
    {
        if (m_next)
            m_next->RunStarted(session, start_button);
    }
    void RowMade(Session const& session, ResultRow const& row) override
    {
        m_rows.WriteAll();
        if (m_next)
            m_next->RowMade(session, row);
    }
    void PageEnded(Session const& session) override
    {
        if (m_next)
            m_next->PageEnded(session);
    }
    void RunEnded(Session const& session, RunEnd how) override
    {
        if (m_next)
            m_next->RunEnded(session, how);
    }

private:
    RowStream& m_rows;
    RunObserver* m_next;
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
        if (auto problem = CheckOutputPlace(*line.output_path)) {
            err << Notice(*problem) << "\n";
            return ExitOutputFailed;
        }
    }

    MemoryForm form;
    Control const start_button = PrepareForm(line, form);
    Control const list = start_button == SellerStartButton ? Control::超级列表框店铺 : Control::超级列表框1;
    ProgressLine progress(err, err_kind);
    ReadFailures failures(progress);

    // Rows go to standard output as they are listed; with --output they gather here and the
    // file is written whole at the end.
    std::ostringstream file_bytes;
    RowStream rows(form, list, line.format, line.output_path ? static_cast<std::ostream&>(file_bytes) : out);
    bool output_failure_told = false;

    form.OnTextAppended([&](Control control, Text const& text) {
        if (control == Control::编辑框提示)
            progress.WriteLine(ConsoleLogLine(text));
    });

    std::optional<RunRecorder> recorder;
    if (!line.no_journal)
        recorder.emplace(JournalPathFor(line), std::string(ProgramName));

    ConsoleDesktop desktop([&](std::string_view text) { progress.WriteLine(text); });
    int interrupts_handled = 0;
    Session* running_session = nullptr;
    auto cutting_off = [&] { return interrupts_handled >= StopNow || rows.Failed(); };
    CommandLinePump pump({
        .on_pending_events =
            [&] {
                if (!running_session)
                    return;
                if (rows.Failed() && !output_failure_told) {
                    output_failure_told = true;
                    progress.WriteLine(Notice("cannot write the rows to standard output; stopping"));
                }
                int const interrupts = InterruptCount();
                if (interrupts >= StopAfterPage && interrupts_handled < StopAfterPage) {
                    progress.WriteLine(
                        Notice("stopping after the current page (interrupt again to stop now)"));
                    // The stop button, as a user presses it: the collector sees it at its next page.
                    if (!IsIdle(form, start_button))
                        OnClick(*running_session, start_button);
                }
                if (interrupts >= StopNow && interrupts_handled < StopNow) {
                    progress.WriteLine(Notice("stopping now"));
                    rows.Close();
                    if (recorder)
                        recorder->StopKeepingRows(*running_session);
                }
                interrupts_handled = std::max(interrupts_handled, interrupts);
                // Writing has failed: the run is stopped as by a second interrupt, as there is
                // nowhere to put its rows.
                if (rows.Failed() && !IsIdle(form, start_button))
                    OnClick(*running_session, start_button);
                progress.Show(running_session->state.CurrentPage, form.RowCount(list));
            },
        .on_read_failed =
            [&](ReadFailure const& failure) {
                if (!cutting_off())
                    failures.Note(failure, running_session ? running_session->state.CurrentPage : 0);
            },
        .cutting_off_reads = cutting_off,
    });
    Session session(form, pump, desktop, EndpointsFor(line));
    session.connections_per_host = line.connections;
    if (recorder)
        KeepRunsIn(session, *recorder);
    RowsAsMade rows_as_made(rows, session.run_observer);
    session.run_observer = &rows_as_made;
    if (auto mode = SearchModeButton(line))
        OnClick(session, *mode);
    running_session = &session;

    OnClick(session, start_button);
    rows.WriteAll();
    progress.Finish();
    failures.Summarise();

    if (rows.Failed()) {
        if (!output_failure_told)
            err << Notice("cannot write the rows to standard output") << "\n";
        return ExitOutputFailed;
    }
    if (line.output_path) {
        if (auto failure = WriteWholeFile(*line.output_path, file_bytes.str())) {
            err << Notice(*failure) << "\n";
            return ExitOutputFailed;
        }
    }
    if (interrupts_handled > 0 || InterruptCount() > 0)
        return ExitStopped;
    return failures.Count() > 0 ? ExitReadsFailed : ExitFinished;
}

} // namespace velmora::cli
