#include "cli/journal_commands.h"

#include "app/collector_table.h"
#include "cli/output_file.h"
#include "cli/row_output.h"
#include "cli/run_command.h"
#include "collect/run_journal.h"
#include "form/program_file.h"
#include "text/characters.h"

#include <ostream>
#include <utility>

namespace velmora::cli {

namespace {

// A field of a tab-separated line holds no tab and no line break, and text read back from a
// journal no control character that a terminal would obey: each becomes a space (C0 and DEL,
// and C1 as UTF-8 writes it, C2 80 to C2 9F).
std::string OnOneField(std::string text)
{
    constexpr char C1Lead = '\xC2';
    constexpr unsigned char FirstC1 = 0x80;
    constexpr unsigned char LastC1 = 0x9F;
    std::string field;
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto const next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        if (text[at] == C1Lead && next >= FirstC1 && next <= LastC1) {
            field += ' ';
            ++at;
        } else {
            field += IsControlByte(text[at]) ? ' ' : text[at];
        }
    }
    return field;
}

// How the run's rows become export lines: as its collector writes them; a run of a collector
// this program does not know writes every column.
ExportLineShape ExportLineOf(RunDescription const& description)
{
    CollectorInfo const* collector = CollectorWithCommand(description.command);
    return collector ? collector->export_line : ExportLineShape::AllColumns;
}

// runs and rows on a build without the journal: a usage error, as no journal can be read here.
int RefuseWithoutJournal(std::ostream& err)
{
    err << NoticePrefix << "the journal is not part of this build\n";
    return ExitUsage;
}

std::string CommandText(RunDescription const& description)
{
    if (description.keyword.empty())
        return description.command;
    return description.command + " " + description.keyword;
}

}

std::filesystem::path JournalPathFor(CommandLine const& line)
{
    return line.journal_path ? PathFromUtf8(*line.journal_path) : DefaultJournalPath();
}

int ListRuns(CommandLine const& line, std::ostream& out, std::ostream& err)
{
    if (!JournalIsPartOfThisBuild())
        return RefuseWithoutJournal(err);
    std::filesystem::path const path = JournalPathFor(line);
    // No journal yet: no run was kept.
    if (!path.empty() && !std::filesystem::exists(path) && !line.journal_path)
        return ExitFinished;
    RunJournal journal(path, RunJournal::Access::Read);
    auto const runs = journal.Runs();
    if (!journal.IsUsable()) {
        err << NoticePrefix << "cannot read the journal: " << journal.Problem() << "\n";
        return ExitOutputFailed;
    }
    for (RunSummary const& run : runs) {
        out << run.id << '\t' << OnOneField(run.started) << '\t' << OnOneField(CommandText(run.description))
            << '\t' << run.rows << '\t' << RunEndName(run.end) << '\n';
    }
    out << std::flush;
    if (!out) {
        err << NoticePrefix << "cannot write the runs to standard output\n";
        return ExitOutputFailed;
    }
    return ExitFinished;
}

int WriteRunRows(CommandLine const& line, std::ostream& out, std::ostream& err)
{
    if (!JournalIsPartOfThisBuild())
        return RefuseWithoutJournal(err);
    RunJournal journal(JournalPathFor(line), RunJournal::Access::Read);
    auto const run = journal.Run(line.run);
    if (!journal.IsUsable()) {
        err << NoticePrefix << "cannot read the journal: " << journal.Problem() << "\n";
        return ExitOutputFailed;
    }
    if (!run) {
        err << NoticePrefix << "the journal holds no run " << line.run << " (velmora-cli runs lists them)\n";
        return ExitUsage;
    }
    // The rows are streamed from the journal, one at a time.
    RowFormat const format {.format = line.format,
        .titles = run->description.column_titles,
        .export_line = ExportLineOf(run->description)};
    std::string bytes = FormatHeader(format);
    // A workbook is made of every row at once: only its rows are held, not a text.
    std::vector<std::vector<Text>> kept;
    journal.EachRow(run->id, [&](JournalRow const& cells) {
        if (line.format == OutputFormat::Xlsx)
            kept.emplace_back(cells.begin(), cells.end());
        else if (line.output_path)
            bytes += FormatRow(format, cells);
        else
            out << std::exchange(bytes, {}) << FormatRow(format, cells);
    });
    if (!journal.IsUsable()) {
        err << NoticePrefix << "cannot read the journal: " << journal.Problem() << "\n";
        return ExitOutputFailed;
    }
    if (line.output_path) {
        if (auto failure = WriteOutputFile(PathFromUtf8(*line.output_path), format, bytes, kept)) {
            err << NoticePrefix << *failure << "\n";
            return ExitOutputFailed;
        }
        return ExitFinished;
    }
    out << bytes << std::flush;
    if (!out) {
        err << NoticePrefix << "cannot write the rows to standard output\n";
        return ExitOutputFailed;
    }
    return ExitFinished;
}

} // namespace velmora::cli
