#include "cli/command_line.h"

#include "cli/category_option.h"
#include "form/credit_level_count.h"
#include "sellers/date_text.h"
#include "web/endpoints.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace velmora::cli {

namespace {

constexpr int LowestCreditLevel = 1;
constexpr int FirstPage = 1;
constexpr int FewestConnections = 1;

struct CommandInfo {
    Command command;
    std::string_view name;
    std::set<std::string_view> options;
};

// The options each command reads; every command also takes the output options.
std::vector<CommandInfo> const& Commands()
{
    static std::vector<CommandInfo> const commands = [] {
        std::set<std::string_view> const output
            = {"online-only", "endpoint", "format", "output", "connections", "journal", "no-journal"};
        std::set<std::string_view> const seller_filters
            = {"show-credit", "levels", "show-date", "before", "after", "from", "to"};
        auto with
            = [](std::set<std::string_view> own, std::initializer_list<std::set<std::string_view>> more) {
                  for (auto const& set : more)
                      own.insert(set.begin(), set.end());
                  return own;
              };
        return std::vector<CommandInfo> {
            {Command::Items, "items",
                with({"keyword", "end-page", "keep-duplicates", "filter-mall"}, {output, seller_filters})},
            {Command::Shops, "shops",
                with({"keyword", "location", "category", "match", "start-page", "end-page", "filter-mall"},
                    {output, seller_filters})},
            {Command::ShopBuyers, "shop-buyers", with({"shop"}, {output})},
            {Command::ItemBuyers, "item-buyers", with({"item"}, {output})},
            {Command::Categories, "categories", {}},
            {Command::Runs, "runs", {"journal"}},
            {Command::Rows, "rows", {"journal", "format", "output"}},
        };
    }();
    return commands;
}

std::set<std::string_view> const& FlagOptions()
{
    static std::set<std::string_view> const flags
        = {"keep-duplicates", "filter-mall", "online-only", "show-credit", "show-date", "no-journal"};
    return flags;
}

std::set<std::string_view> const& AllOptions()
{
    static std::set<std::string_view> const all = [] {
        std::set<std::string_view> options;
        for (auto const& command : Commands())
            options.insert(command.options.begin(), command.options.end());
        return options;
    }();
    return all;
}

std::vector<std::string> SplitList(std::string const& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        items.push_back(item);
    return items;
}

std::string Quoted(std::string_view value)
{
    return "'" + std::string(value) + "'";
}

std::string JoinedLabels(std::vector<std::string> const& labels)
{
    std::string joined;
    for (auto const& label : labels)
        joined += (joined.empty() ? "" : ", ") + label;
    return joined;
}

// A date as the time panel's boxes read it; the year-100 date that stands for "no date" is
// not one either.
std::optional<UsageError> CheckDate(std::string_view name, std::string const& value)
{
    if (ReadDateText(Utf8ToGbk(value)) == UnreadableDate)
        return UsageError {"--" + std::string(name) + " takes a calendar date such as 2011-05-01, 2011/5/1, "
            + "2011.05.01 or 2011年5月1日, optionally with a time such as 10:30; not " + Quoted(value)};
    return std::nullopt;
}

// The whole number from 1 that value holds; none when it holds anything else.
std::optional<int> WholeNumberFromOne(std::string const& value)
{
    int number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || value.front() == '-' || error != std::errc {} || end != value.data() + value.size()
        || number < FirstPage)
        return std::nullopt;
    return number;
}

std::optional<UsageError> CheckPage(std::string_view name, std::string const& value)
{
    if (!WholeNumberFromOne(value))
        return UsageError {"--" + std::string(name) + " takes a whole number from 1, not " + Quoted(value)};
    return std::nullopt;
}

std::optional<UsageError> ApplyOption(CommandLine& line, std::string_view name, std::string const& value)
{
    if (name == "keyword")
        line.keyword = value;
    else if (name == "location")
        line.location = value;
    else if (name == "category") {
        CategoryChoice choice = ChooseCategory(value);
        if (choice.label.empty()) {
            std::string message = "--category takes one of the labels that velmora-cli categories lists";
            if (!choice.candidates.empty())
                message += "; " + Quoted(value) + " could be: " + JoinedLabels(choice.candidates);
            else
                message += "; no label holds " + Quoted(value);
            return UsageError {message};
        }
        line.category = choice.label;
    } else if (name == "start-page" || name == "end-page") {
        if (auto error = CheckPage(name, value))
            return error;
        (name == "start-page" ? line.start_page : line.end_page) = value;
    } else if (name == "shop")
        line.shop_address = value;
    else if (name == "item")
        line.item_address = value;
    else if (name == "keep-duplicates")
        line.keep_duplicates = true;
    else if (name == "filter-mall")
        line.filter_mall = true;
    else if (name == "online-only")
        line.online_only = true;
    else if (name == "show-credit")
        line.show_credit = true;
    else if (name == "show-date")
        line.show_date = true;
    else if (name == "match") {
        auto items = SplitList(value);
        for (auto const& item : items) {
            if (item != "shop" && item != "keeper" && item != "item")
                return UsageError {"--match takes a list of shop, keeper and item, not '" + item + "'"};
        }
        line.match = items;
    } else if (name == "levels") {
        for (auto const& item : SplitList(value)) {
            int level = 0;
            auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), level);
            if (error != std::errc {} || end != item.data() + item.size() || level < LowestCreditLevel
                || level > HighestCreditLevel)
                return UsageError {
                    "--levels takes a list of credit levels from 1 to 20 such as 1,6,16, not '" + item + "'"};
            line.levels.push_back(level);
        }
    } else if (name == "before" || name == "after") {
        if (auto error = CheckDate(name, value))
            return error;
        if (line.date_window != DateWindow::AllTime)
            return UsageError {"choose one date window: --before, --after, or --from with --to"};
        line.date_window = name == "before" ? DateWindow::Before : DateWindow::After;
        line.date_bound = value;
    } else if (name == "from" || name == "to") {
        if (auto error = CheckDate(name, value))
            return error;
        if (line.date_window != DateWindow::AllTime && line.date_window != DateWindow::Between)
            return UsageError {"choose one date window: --before, --after, or --from with --to"};
        line.date_window = DateWindow::Between;
        (name == "from" ? line.date_from : line.date_to) = value;
    } else if (name == "endpoint") {
        auto equals = value.find('=');
        std::string endpoint = value.substr(0, equals);
        auto const names = Endpoints::Names();
        if (equals == std::string::npos || std::find(names.begin(), names.end(), endpoint) == names.end()) {
            std::string known;
            for (auto known_name : names)
                known += (known.empty() ? "" : ", ") + std::string(known_name);
            return UsageError {
                "--endpoint takes NAME=VALUE with NAME one of " + known + "; got '" + value + "'"};
        }
        line.endpoints.emplace_back(endpoint, value.substr(equals + 1));
    } else if (name == "format") {
        if (value == "tsv")
            line.format = OutputFormat::Tsv;
        else if (value == "csv")
            line.format = OutputFormat::Csv;
        else if (value == "export")
            line.format = OutputFormat::Export;
        else
            return UsageError {"--format takes tsv, csv or export, not '" + value + "'"};
    } else if (name == "output") {
        line.output_path = value;
    } else if (name == "connections") {
        auto connections = WholeNumberFromOne(value);
        if (!connections || *connections < FewestConnections)
            return UsageError {"--connections takes a whole number from 1, not " + Quoted(value)};
        line.connections = *connections;
    } else if (name == "journal") {
        if (value.empty())
            return UsageError {"--journal takes the path of a journal file"};
        line.journal_path = value;
    } else if (name == "no-journal") {
        line.no_journal = true;
    }
    return std::nullopt;
}

// The number of a run, as the runs command lists it.
std::optional<UsageError> ReadRunId(std::string const& value, std::int64_t& run)
{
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
    std::string name = argument.substr(2, argument.find('=') - 2);
    return AllOptions().contains(name) || name == "help";
}

} // namespace

ParseResult ParseCommandLine(std::vector<std::string> const& arguments)
{
    if (arguments.empty())
        return UsageError {
            "name a command: items, shops, shop-buyers, item-buyers, categories, runs or rows"};
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help")
        return HelpRequested {};

    auto const& commands = Commands();
    auto command = std::find_if(
        commands.begin(), commands.end(), [&](CommandInfo const& info) { return info.name == arguments[0]; });
    if (command == commands.end())
        return UsageError {"unknown command '" + arguments[0]
            + "': use items, shops, shop-buyers, item-buyers, categories, runs or rows"};

    CommandLine line;
    line.command = command->command;
    bool run_given = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string const& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
            return HelpRequested {};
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
        if (auto equals = name.find('='); equals != std::string::npos) {
            inline_value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (!AllOptions().contains(name))
            return UsageError {"unknown option --" + name};
        if (!command->options.contains(name))
            return UsageError {"the " + std::string(command->name) + " command does not use --" + name};

        std::string value;
        if (FlagOptions().contains(name)) {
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
        if (auto error = ApplyOption(line, name, value))
            return *error;
    }

    if (line.command == Command::Items && (!line.keyword || line.keyword->empty()))
        return UsageError {"the items command needs a non-empty --keyword"};
    if (line.command == Command::ShopBuyers && !line.shop_address)
        return UsageError {"the shop-buyers command needs --shop URL"};
    if (line.command == Command::ItemBuyers && !line.item_address)
        return UsageError {"the item-buyers command needs --item URL"};
    if (line.command == Command::Rows && !run_given)
        return UsageError {"the rows command needs the number of a run, as velmora-cli runs lists it"};
    if (line.journal_path && line.no_journal)
        return UsageError {"--journal and --no-journal exclude each other"};
    if (line.date_window == DateWindow::Between && (line.date_from.empty() || line.date_to.empty()))
        return UsageError {"--from and --to go together"};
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
  velmora-cli rows RUN    [--journal FILE] [--format tsv|csv|export] [--output FILE]
                          (writes the rows of run RUN again, as the run wrote them)
seller commands also take:
  [--show-credit] [--levels LIST] [--show-date]
  [--before DATE | --after DATE | --from DATE --to DATE]
every command that runs takes:
  [--online-only] [--endpoint NAME=VALUE]... [--format tsv|csv|export] [--output FILE]
  [--connections N]
  [--journal FILE | --no-journal]
)";
}

std::string UsageText()
{
    return SynopsisText() + R"(
Each option stands for one control of the window:
  --keyword TEXT       the keyword box (required for items)
  --end-page N         the last result page to read, a whole number from 1 (default 10)
  --start-page N       shops: the number the first result page's address carries (default
                       1); the pages after it are always read as 2, 3, … up to --end-page
  --keep-duplicates    items: list a seller again for each of its items
  --filter-mall        leave out mall shops
  --location TEXT      shops: the location box, e.g. 杭州
  --category LABEL     shops: a label as `velmora-cli categories` lists it, its ASCII letters in
                       any case (mp3/mp4/ipod/录音笔), or a text that only one label holds
                       (女装 stands for 女装/女士精品); default 所有类目
  --match LIST         shops: the fields the keyword must match, from shop, keeper and item,
                       e.g. --match shop,keeper (default all three)
  --shop URL           shop-buyers: a shop's address, e.g. http://shop33015.taobao.com/
  --item URL           item-buyers: an item's address, e.g. http://item.taobao.com/item.htm?id=1
  --online-only        list only the users who are online
  --show-credit        read each seller's credit level
  --levels LIST        keep only these credit levels, 1 to 20, e.g. --levels 1,6,16
  --show-date          read each shop's opening date
  --before DATE        keep shops opened on or before DATE; --after DATE: on or after it;
  --from DATE --to DATE  between both, both included. DATE is a calendar date such as
                       2011-05-01, 2011/5/1, 2011.05.01 or 2011年5月1日, optionally with a time
                       such as "2011-05-01 10:30"
  --endpoint NAME=VALUE  send the requests for NAME to the host VALUE (host:port). Without
                       --endpoint every request goes to the real marketplace's hosts. Names:
                       ItemSearchHost (item search pages), ShopSearchHost (shop search pages),
                       RatingHost (rating pages), ItemHost (item pages), HomeHost (home page),
                       LoginHost (login page), ImageHost (rank images), StatusHost (messenger
                       status), MallHost (mall marker), UpdateServer (update manifest)
  --format FORMAT      tsv (default): every column, tab-separated, UTF-8; csv: RFC 4180 with a
                       header row, UTF-8; export: the export file's lines, GBK, CR LF
  --output FILE        write the rows to FILE, whole, at the end of the run (its folder must
                       exist); without it each row goes to standard output as it is listed
  --connections N      read at most N of a page's lookups (status, credit and shop pages) at
                       once from one host, a whole number from 1 (default 6); 1 reads them one
                       after another as each row needs it. Rows and log lines are the same.
  --journal FILE       keep the run in FILE instead of the journal in
                       $XDG_DATA_HOME/velmora/runs.sqlite (~/.local/share when unset)
  --no-journal         keep no record of the run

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
