// The command line of velmora-cli: which collection to run and the controls it sets.
#pragma once

#include "collect/collector_info.h"
#include "collect/run_settings.h"
#include "web/endpoints.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::cli {

enum class Command {
    Run, // runs a collector (items, shops, shop-buyers, item-buyers: the collector table's commands)
    Categories, // lists the category labels; runs nothing
    Runs, // lists the runs kept in the journal
    Rows, // writes again the rows of a run kept in the journal
};

enum class OutputFormat {
    Tsv, // every column from 序号 on, tab-separated, UTF-8, LF
    Csv, // RFC 4180: a header row with the list's column titles, then every column, UTF-8, CR LF
    Export, // the lines of the export file: GBK, CR LF
    Xlsx, // a spreadsheet workbook of typed cells, only ever written to an --output file
};

// Everything the command line says, in UTF-8 as typed (a category as its label). Values left
// out keep the window's design values.
struct CommandLine {
    Command command {Command::Run};
    CollectorInfo const* collector {nullptr}; // the collector a Run command runs
    std::optional<std::string> keyword;
    std::optional<std::string> location;
    std::optional<std::string> category;
    std::optional<std::vector<std::string>> match; // shop, keeper, item
    std::optional<std::string> start_page;
    std::optional<std::string> end_page;
    bool keep_duplicates {false};
    bool filter_mall {false};
    std::optional<std::string> shop_address;
    std::optional<std::string> item_address;
    bool online_only {false};
    bool show_credit {false};
    std::vector<int> levels;
    bool show_date {false};
    DateWindow date_window {DateWindow::AllTime};
    std::string date_bound; // 早于 or 晚于
    std::string date_from, date_to; // 介于
    std::vector<std::pair<std::string, std::string>> endpoints; // NAME=VALUE, in order
    OutputFormat format {OutputFormat::Tsv};
    std::optional<std::string> output_path;
    int connections {DefaultConnectionsPerHost}; // lookups at once to one host
    std::string proxy; // --proxy: the proxy every request goes through; empty: the *_proxy variables
    int rate {0}; // --rate: the most requests a second to one host; 0: learnt from the host
    int read_limit_seconds {static_cast<int>(DefaultReadTimeLimit.count())}; // --read-limit
    int wait_budget_seconds {static_cast<int>(DefaultWaitBudget.count())}; // --wait-budget
    std::optional<std::string> journal_path; // --journal: another journal than the default one
    bool no_journal {false}; // --no-journal: this run is not kept
    std::int64_t run {0}; // rows: the run whose rows are written
};

struct UsageError {
    std::string message;
};

struct HelpRequested { };

using ParseResult = std::variant<CommandLine, UsageError, HelpRequested>;

// Reads the arguments after the program name. Refuses unknown options, options the command
// does not use, missing values and every value the run could not use as meant: a date that is
// no calendar date, a page that is no whole number from 1, a category that names no label or
// several, an unknown endpoint name, a malformed list.
ParseResult ParseCommandLine(std::vector<std::string> const& arguments);

// value in single quotes, as a usage error shows what it refuses.
std::string Quoted(std::string_view value);

// The whole number from 1 that value holds; none when it holds anything else.
std::optional<int> WholeNumberFromOne(std::string const& value);

// The commands and their options in brief, printed after a usage error.
std::string SynopsisText();

// The synopsis followed by what every option, endpoint and exit status means: --help.
std::string UsageText();

// "--endpoint NAME=VALUE" for every endpoint, values in UTF-8: the options that point a run at
// the given hosts, as a script or a test passes them.
std::vector<std::string> EndpointOptions(Endpoints const& endpoints);

} // namespace velmora::cli
