/*
 * Turns the argument list into a CommandLine or a usage error. The first word picks a collector or
 * one of the other commands. Each later word is an option, written as --name VALUE or
 * --name=VALUE, or, for rows only, the run number. Each option is looked up in the option table,
 * checked against the command and applied to the line. The checks that span several options run
 * only after every argument is read. The same file holds the synopsis and help texts, and the
 * builder of --endpoint arguments from a set of endpoints.
 */
#include "cli/command_line.h"

#include "app/collector_table.h"
#include "cli/option_table.h"
#include "export/xlsx_document.h"
#include "web/endpoints.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <sstream>

namespace velmora::cli {

namespace {

// The commands besides the collectors' own.
struct OtherCommand {
    Command command;
    std::string_view name;
};
// These are looked up after the collectors, so a collector command with one of these names would
// win.
constexpr OtherCommand OtherCommands[] = {
    {Command::Categories, "categories"},
    {Command::Runs, "runs"},
    {Command::Rows, "rows"},
};

// "items, shops, …, runs or rows": every command's name.
std::string CommandNames()
{
    std::vector<std::string_view> names;
    for (CollectorInfo const& collector : Collectors())
        names.push_back(collector.Command());
    for (OtherCommand const& other : OtherCommands)
        names.push_back(other.name);
    std::string joined;
    // For three names a, b and c this gives "a, b or c"; a single name stands alone.
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return joined;
}

// The command named name; false for an unknown word.
bool ReadCommand(std::string const& name, CommandLine& line)
{
    if (CollectorInfo const* collector = CollectorWithCommand(name)) {
        line.command = Command::Run;
        line.collector = collector;
        return true;
    }
    for (OtherCommand const& other : OtherCommands) {
        if (other.name == name) {
            line.command = other.command;
            return true;
        }
    }
    return false;
}

// The number of a run, as the runs command lists it.
std::optional<UsageError> ReadRunId(std::string const& value, std::int64_t& run)
{
    // from_chars takes a leading minus but no plus or spaces. The whole value must be consumed and
    // the number must be at least 1, so "3x", "0" and "-2" are refused.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), run);
    if (value.empty() || error != std::errc {} || end != value.data() + value.size() || run < 1)
        return UsageError {
            "rows takes the number of a run as velmora-cli runs lists it, not " + Quoted(value)};
    return std::nullopt;
}

// Whether argument is one of the options, so that an option left without its value is not
// taken for the value: "--keyword --endpoint X" lacks the keyword.
bool IsOptionName(std::string const& argument)
{
    if (!argument.starts_with("--"))
        return false;
    // For "--keyword=x" the name is "keyword"; without "=", find gives npos, and the count npos -
    // 2 still runs to the end.
    std::string name = argument.substr(2, argument.find('=') - 2);
    // --help counts as an option name, so "--keyword --help" reports a missing keyword rather than
    // taking "--help" as the keyword.
    return FindOption(name) || name == "help";
}

// A workbook is a file: it goes to --output, never to a terminal, a pipe or a device, where
// its bytes would be of no use.
std::optional<UsageError> CheckSpreadsheetOutput(CommandLine const& line)
{
    // Only xlsx is checked here; other formats may still go to a terminal or a pipe.
    if (line.format != OutputFormat::Xlsx)
        return std::nullopt;
    // Refused before the run: its rows could not be saved, and a build without workbooks has
    // no journal to keep them either.
    if (!XlsxIsPartOfThisBuild())
        return UsageError {"--format xlsx: " + std::string(XlsxMissingReason)};
    if (!line.output_path)
        return UsageError {"--format xlsx writes a file: name it with --output FILE"};
    std::error_code error;
    // When status fails, as for a missing path, the type is none of the four stream types, so the
    // path passes here.
    auto const type = std::filesystem::status(*line.output_path, error).type();
    using std::filesystem::file_type;
    // Other places (a folder, a missing folder) are refused as any format's are, when the run
    // checks where its file goes.
    bool const stream = type == file_type::fifo || type == file_type::socket || type == file_type::character
        || type == file_type::block;
    if (stream)
        return UsageError {"--format xlsx writes a file: --output " + *line.output_path
            + " is a terminal, a pipe or a device"};
    return std::nullopt;
}

// What a run needs that no option gives by default.
std::optional<UsageError> CheckRequired(CommandLine const& line)
{
    if (line.command != Command::Run)
        return std::nullopt;
    // ReadCommand sets collector whenever command is Run.
    switch (line.collector->id) {
    case CollectorId::ItemSearch:
        if (!line.keyword || line.keyword->empty())
            return UsageError {"the items command needs a non-empty --keyword"};
        break;
    case CollectorId::ShopBuyers:
        if (!line.shop_address)
            return UsageError {"the shop-buyers command needs --shop URL"};
        break;
    case CollectorId::ItemBuyers:
        if (!line.item_address)
            return UsageError {"the item-buyers command needs --item URL"};
        break;
    case CollectorId::ShopSearch:
        break;
    }
    return std::nullopt;
}

} // namespace

ParseResult ParseCommandLine(std::vector<std::string> const& arguments)
{
    if (arguments.empty())
        return UsageError {"name a command: " + CommandNames()};
    // Help given as the first word is answered before the command is read, so "help" needs no
    // valid command.
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help")
        return HelpRequested {};

    CommandLine line;
    if (!ReadCommand(arguments[0], line))
        return UsageError {"unknown command '" + arguments[0] + "': use " + CommandNames()};
    // Only one run number is allowed, at any position among the options.
    bool run_given = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string const& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
            return HelpRequested {};
        // A word that does not start with -- is positional: only rows takes one, and only once.
        if (argument.rfind("--", 0) != 0) {
            if (line.command != Command::Rows || run_given)
                return UsageError {"unexpected argument '" + argument + "'"};
            if (auto error = ReadRunId(argument, line.run))
                return *error;
            run_given = true;
            continue;
        }
        std::string name = argument.substr(2);
        std::optional<std::string> inline_value;
        // The split is at the first =, so "--endpoint=A=B" gives the name endpoint and the value
        // A=B.
        if (auto equals = name.find('='); equals != std::string::npos) {
            inline_value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        OptionSpec const* option = FindOption(name);
        if (!option)
            return UsageError {"unknown option --" + name};
        // An option that exists but is not used by this command is refused, not ignored.
        if (!TakesOption(line, *option))
            return UsageError {"the " + arguments[0] + " command does not use --" + name};

        std::string value;
        // Flags take nothing: an =value is refused, the next word is not consumed, and value stays
        // empty.
        if (option->flag) {
            if (inline_value)
                return UsageError {"--" + name + " takes no value"};
        } else if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < arguments.size() && !IsOptionName(arguments[i + 1])) {
            value = arguments[++i];
        } else {
            return UsageError {"--" + name + " needs a value (write --" + name + "=VALUE for a value that "
                + "begins with --)"};
        }
        // apply stores the value in line, or returns an error when it rejects it; the first error
        // ends the parse.
        if (auto error = option->apply(line, value))
            return *error;
    }

    // These checks wait until every argument is read, since options may come in any order.
    if (auto error = CheckRequired(line))
        return *error;
    if (line.command == Command::Rows && !run_given)
        return UsageError {"the rows command needs the number of a run, as velmora-cli runs lists it"};
    if (line.journal_path && line.no_journal)
        return UsageError {"--journal and --no-journal exclude each other"};
    if (line.date_window == DateWindow::Between && (line.date_from.empty() || line.date_to.empty()))
        return UsageError {"--from and --to go together"};
    // The spreadsheet check comes after the required options, so a run missing its keyword reports
    // that first.
    if (auto error = CheckSpreadsheetOutput(line))
        return *error;
    return line;
}

std::string SynopsisText()
{
    return R"(usage:
  velmora-cli items       --keyword TEXT [--end-page N] [--keep-duplicates] [--filter-mall]
  velmora-cli shops       [--keyword TEXT] [--location TEXT] [--category LABEL] [--match LIST]
                          [--start-page N] [--end-page N] [--filter-mall]
  velmora-cli shop-buyers --shop URL
  velmora-cli item-buyers --item URL
  velmora-cli categories  (lists the labels --category takes)
  velmora-cli runs        [--journal FILE]  (lists the runs kept in the journal)
  velmora-cli rows RUN    [--journal FILE] [--format tsv|csv|export|xlsx] [--output FILE]
                          (writes the rows of run RUN again, as the run wrote them)
seller commands also take:
  [--show-credit] [--levels LIST] [--show-date]
  [--before DATE | --after DATE | --from DATE --to DATE]
every command that runs takes:
  [--online-only] [--endpoint NAME=VALUE]... [--format tsv|csv|export|xlsx] [--output FILE]
  [--connections N] [--rate N] [--read-limit SECONDS] [--proxy URL]
  [--wait-budget SECONDS]
  [--journal FILE | --no-journal]
)";
}

std::string UsageText()
{
    // The help text is the synopsis, then the help for each option, then fixed notes on runs,
    // interrupts and exit status.
    return SynopsisText() + R"(
Each option stands for one control of the window:
)" + OptionsHelp()
        + R"(
runs writes one line per kept run, oldest first, tab-separated: number, start time (ISO 8601,
UTC), command, rows, and how it ended (finished, stopped, or interrupted: killed or crashed).

The status log goes to standard error; the program's own notices there begin with
"velmora-cli: ". The first Ctrl-C (SIGINT or SIGTERM) stops after the page in progress, as the
stop button does; a second one stops at once. Either way the rows so far are written.

Exit status:
  0    the run ended by itself and every page read got a reply
  1    the rows could not be written (standard output or --output)
  2    usage error, reported before any request is made
  3    the run ended, but one or more page reads failed; the rows collected are written
  130  stopped by SIGINT or SIGTERM
)";
}

// Writes one --endpoint NAME=VALUE pair per name, in the order Endpoints::Names gives. Each value
// is converted from GBK to UTF-8, and an unset endpoint is written with an empty value.
std::vector<std::string> EndpointOptions(Endpoints const& endpoints)
{
    std::vector<std::string> options;
    for (auto name : Endpoints::Names()) {
        options.push_back("--endpoint");
        options.push_back(std::string(name) + "=" + GbkToUtf8(endpoints.Get(name).value_or("")));
    }
    return options;
}

} // namespace velmora::cli
