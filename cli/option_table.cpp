#include "cli/option_table.h"

#include "cli/category_option.h"
#include "form/credit_level_count.h"
#include "sellers/date_text.h"
#include "web/endpoints.h"
#include "web/network_settings.h"
#include "web/proxy_setting.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace velmora::cli {

namespace {

constexpr int LowestCreditLevel = 1;
constexpr int FirstPage = 1;
// Where an explanation starts in --help, and the room its option takes at the least.
constexpr std::size_t HelpIndent = 2;
constexpr std::size_t HelpLabelWidth = 19;
constexpr std::size_t HelpGap = 2;

std::vector<std::string> SplitList(std::string const& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        items.push_back(item);
    return items;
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

std::optional<UsageError> CheckPage(std::string_view name, std::string const& value)
{
    if (!WholeNumberFromOne(value))
        return UsageError {"--" + std::string(name) + " takes a whole number from 1, not " + Quoted(value)};
    return std::nullopt;
}

UsageError OneDateWindow()
{
    return {"choose one date window: --before, --after, or --from with --to"};
}

std::optional<UsageError> ApplyCategory(CommandLine& line, std::string const& value)
{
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
    return std::nullopt;
}

std::optional<UsageError> ApplyMatch(CommandLine& line, std::string const& value)
{
    auto items = SplitList(value);
    for (auto const& item : items) {
        if (item != "shop" && item != "keeper" && item != "item")
            return UsageError {"--match takes a list of shop, keeper and item, not '" + item + "'"};
    }
    line.match = items;
    return std::nullopt;
}

std::optional<UsageError> ApplyLevels(CommandLine& line, std::string const& value)
{
    for (auto const& item : SplitList(value)) {
        int level = 0;
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), level);
        if (error != std::errc {} || end != item.data() + item.size() || level < LowestCreditLevel
            || level > HighestCreditLevel)
            return UsageError {
                "--levels takes a list of credit levels from 1 to 20 such as 1,6,16, not '" + item + "'"};
        line.levels.push_back(level);
    }
    return std::nullopt;
}

// --before and --after: one bound, and the window it opens.
template<DateWindow window, char const* name>
std::optional<UsageError> ApplyBound(CommandLine& line, std::string const& value)
{
    if (auto error = CheckDate(name, value))
        return error;
    if (line.date_window != DateWindow::AllTime)
        return OneDateWindow();
    line.date_window = window;
    line.date_bound = value;
    return std::nullopt;
}

// --from and --to: one end of the between window.
template<std::string CommandLine::*end, char const* name>
std::optional<UsageError> ApplyBetween(CommandLine& line, std::string const& value)
{
    if (auto error = CheckDate(name, value))
        return error;
    if (line.date_window != DateWindow::AllTime && line.date_window != DateWindow::Between)
        return OneDateWindow();
    line.date_window = DateWindow::Between;
    line.*end = value;
    return std::nullopt;
}

template<std::optional<std::string> CommandLine::*page, char const* name>
std::optional<UsageError> ApplyPage(CommandLine& line, std::string const& value)
{
    if (auto error = CheckPage(name, value))
        return error;
    line.*page = value;
    return std::nullopt;
}

template<std::optional<std::string> CommandLine::*text>
std::optional<UsageError> ApplyText(CommandLine& line, std::string const& value)
{
    line.*text = value;
    return std::nullopt;
}

template<bool CommandLine::*flag> std::optional<UsageError> ApplyFlag(CommandLine& line, std::string const&)
{
    line.*flag = true;
    return std::nullopt;
}

std::optional<UsageError> ApplyEndpoint(CommandLine& line, std::string const& value)
{
    auto equals = value.find('=');
    std::string endpoint = value.substr(0, equals);
    auto const names = Endpoints::Names();
    if (equals == std::string::npos || std::find(names.begin(), names.end(), endpoint) == names.end()) {
        std::string known;
        for (auto known_name : names)
            known += (known.empty() ? "" : ", ") + std::string(known_name);
        return UsageError {"--endpoint takes NAME=VALUE with NAME one of " + known + "; got '" + value + "'"};
    }
    line.endpoints.emplace_back(endpoint, value.substr(equals + 1));
    return std::nullopt;
}

std::optional<UsageError> ApplyFormat(CommandLine& line, std::string const& value)
{
    if (value == "tsv")
        line.format = OutputFormat::Tsv;
    else if (value == "csv")
        line.format = OutputFormat::Csv;
    else if (value == "export")
        line.format = OutputFormat::Export;
    else if (value == "xlsx")
        line.format = OutputFormat::Xlsx;
    else
        return UsageError {"--format takes tsv, csv, export or xlsx, not '" + value + "'"};
    return std::nullopt;
}

// A network setting: a whole number in the range the window's network settings dialog allows too.
template<int CommandLine::*Field, char const* Name, WholeNumberRange const& Range>
std::optional<UsageError> ApplyWholeNumberIn(CommandLine& line, std::string const& value)
{
    auto number = WholeNumberIn(Range, value);
    if (!number) {
        return UsageError {"--" + std::string(Name) + " takes a whole number from "
            + std::to_string(Range.lowest) + " to " + std::to_string(Range.highest) + ", not "
            + Quoted(value)};
    }
    line.*Field = *number;
    return std::nullopt;
}

std::optional<UsageError> ApplyProxy(CommandLine& line, std::string const& value)
{
    if (!IsProxyAddress(value)) {
        return UsageError {
            "--proxy takes a proxy address beginning with http://, https:// or socks5h://, not "
            + Quoted(value)};
    }
    line.proxy = value;
    return std::nullopt;
}

std::optional<UsageError> ApplyJournal(CommandLine& line, std::string const& value)
{
    if (value.empty())
        return UsageError {"--journal takes the path of a journal file"};
    line.journal_path = value;
    return std::nullopt;
}

constexpr char ConnectionsName[] = "connections";
constexpr char RateName[] = "rate";
constexpr char ReadLimitName[] = "read-limit";
constexpr char WaitBudgetName[] = "wait-budget";
constexpr char StartPageName[] = "start-page";
constexpr char EndPageName[] = "end-page";
constexpr char BeforeName[] = "before";
constexpr char AfterName[] = "after";
constexpr char FromName[] = "from";
constexpr char ToName[] = "to";

constexpr std::string_view KeywordHelp[] = {"the keyword box (required for items)"};
constexpr std::string_view EndPageHelp[]
    = {"the last result page to read, a whole number from 1 (default 10)"};
constexpr std::string_view StartPageHelp[] = {
    "shops: the number the first result page's address carries (default",
    "1); the pages after it are always read as 2, 3, … up to --end-page",
};
constexpr std::string_view KeepDuplicatesHelp[] = {"items: list a seller again for each of its items"};
constexpr std::string_view FilterMallHelp[] = {"leave out mall shops"};
constexpr std::string_view LocationHelp[] = {"shops: the location box, e.g. 杭州"};
constexpr std::string_view CategoryHelp[] = {
    "shops: a label as `velmora-cli categories` lists it, its ASCII letters in",
    "any case (mp3/mp4/ipod/录音笔), or a text that only one label holds",
    "(女装 stands for 女装/女士精品); default 所有类目",
};
constexpr std::string_view MatchHelp[] = {
    "shops: the fields the keyword must match, from shop, keeper and item,",
    "e.g. --match shop,keeper (default all three)",
};
constexpr std::string_view ShopHelp[] = {"shop-buyers: a shop's address, e.g. http://shop33015.taobao.com/"};
constexpr std::string_view ItemHelp[]
    = {"item-buyers: an item's address, e.g. http://item.taobao.com/item.htm?id=1"};
constexpr std::string_view OnlineOnlyHelp[] = {"list only the users who are online"};
constexpr std::string_view ShowCreditHelp[] = {"read each seller's credit level"};
constexpr std::string_view LevelsHelp[] = {"keep only these credit levels, 1 to 20, e.g. --levels 1,6,16"};
constexpr std::string_view ShowDateHelp[] = {"read each shop's opening date"};
constexpr std::string_view BeforeHelp[]
    = {"keep shops opened on or before DATE; --after DATE: on or after it;"};
constexpr std::string_view BetweenHelp[] = {
    "between both, both included. DATE is a calendar date such as",
    "2011-05-01, 2011/5/1, 2011.05.01 or 2011年5月1日, optionally with a time",
    "such as \"2011-05-01 10:30\"",
};
constexpr std::string_view EndpointHelp[] = {
    "send the requests for NAME to the host VALUE (host:port). Without",
    "--endpoint every request goes to the real marketplace's hosts. Names:",
    "ItemSearchHost (item search pages), ShopSearchHost (shop search pages),",
    "RatingHost (rating pages), ItemHost (item pages), HomeHost (home page),",
    "LoginHost (login page), ImageHost (rank images), StatusHost (messenger",
    "status), MallHost (mall marker), UpdateServer (update manifest)",
};
constexpr std::string_view FormatHelp[] = {
    "tsv (default): every column, tab-separated, UTF-8; csv: RFC 4180 with a",
    "header row, UTF-8; export: the export file's lines, GBK, CR LF",
    "xlsx: a spreadsheet workbook (007 stays text, dates are dates); needs",
    "--output FILE naming a file, not a terminal, a pipe or a device",
};
constexpr std::string_view OutputHelp[] = {
    "write the rows to FILE, whole, at the end of the run (its folder must",
    "exist); without it each row goes to standard output as it is listed",
};
constexpr std::string_view ConnectionsHelp[] = {
    "read at most N of a page's lookups (status, credit and shop pages) at",
    "once from one host, a whole number from 1 to 64 (default 6); 1 reads them",
    "one after another as each row needs it. Rows and log lines are the same.",
};
constexpr std::string_view ProxyHelp[] = {
    "send every request through the proxy at URL: http://, https:// or socks5h://",
    "(names resolved by the proxy), optionally with user:password@, e.g.",
    "http://user:secret@10.0.0.1:3128. Without it the http_proxy, https_proxy,",
    "all_proxy and no_proxy variables decide. A proxy that refuses or cannot be",
    "reached makes failed reads that name it.",
};
constexpr std::string_view RateHelp[] = {
    "send at most N requests a second to one host, from 0 to 1000; without",
    "it, or with 0, the pace is learnt from each host's busy replies (429, 503)",
};
constexpr std::string_view ReadLimitHelp[] = {
    "the longest one read may take, from its request to its last byte, in",
    "seconds from 1 to 86400 (default 180); a read still going then counts as",
    "failed",
};
constexpr std::string_view WaitBudgetHelp[] = {
    "how long the run may wait for busy hosts (429, 503) in all, in seconds",
    "from 0 to 86400 (default 300); a read still answered busy once it is",
    "spent counts as failed. 0: a busy reply fails the read at once",
};
constexpr std::string_view JournalHelp[] = {
    "keep the run in FILE instead of the journal in",
    "$XDG_DATA_HOME/velmora/runs.sqlite (~/.local/share when unset)",
};
constexpr std::string_view NoJournalHelp[] = {"keep no record of the run"};

using enum Setting;

OptionSpec const Table[] = {
    {"keyword", false, Keyword, TakenBy::SettingReaders, ApplyText<&CommandLine::keyword>, "--keyword TEXT",
        KeywordHelp},
    {"end-page", false, EndPage, TakenBy::SettingReaders, ApplyPage<&CommandLine::end_page, EndPageName>,
        "--end-page N", EndPageHelp},
    {"start-page", false, StartPage, TakenBy::SettingReaders,
        ApplyPage<&CommandLine::start_page, StartPageName>, "--start-page N", StartPageHelp},
    {"keep-duplicates", true, Duplicates, TakenBy::SettingReaders, ApplyFlag<&CommandLine::keep_duplicates>,
        "--keep-duplicates", KeepDuplicatesHelp},
    {"filter-mall", true, FilterMall, TakenBy::SettingReaders, ApplyFlag<&CommandLine::filter_mall>,
        "--filter-mall", FilterMallHelp},
    {"location", false, Location, TakenBy::SettingReaders, ApplyText<&CommandLine::location>,
        "--location TEXT", LocationHelp},
    {"category", false, Category, TakenBy::SettingReaders, ApplyCategory, "--category LABEL", CategoryHelp},
    {"match", false, MatchFields, TakenBy::SettingReaders, ApplyMatch, "--match LIST", MatchHelp},
    {"shop", false, ShopAddress, TakenBy::SettingReaders, ApplyText<&CommandLine::shop_address>, "--shop URL",
        ShopHelp},
    {"item", false, ItemAddress, TakenBy::SettingReaders, ApplyText<&CommandLine::item_address>, "--item URL",
        ItemHelp},
    {"online-only", true, OnlineOnly, TakenBy::SettingReaders, ApplyFlag<&CommandLine::online_only>,
        "--online-only", OnlineOnlyHelp},
    {"show-credit", true, Credit, TakenBy::SettingReaders, ApplyFlag<&CommandLine::show_credit>,
        "--show-credit", ShowCreditHelp},
    {"levels", false, Credit, TakenBy::SettingReaders, ApplyLevels, "--levels LIST", LevelsHelp},
    {"show-date", true, OpeningDate, TakenBy::SettingReaders, ApplyFlag<&CommandLine::show_date>,
        "--show-date", ShowDateHelp},
    {"before", false, OpeningDate, TakenBy::SettingReaders, ApplyBound<DateWindow::Before, BeforeName>,
        "--before DATE", BeforeHelp},
    {"after", false, OpeningDate, TakenBy::SettingReaders, ApplyBound<DateWindow::After, AfterName>},
    {"from", false, OpeningDate, TakenBy::SettingReaders, ApplyBetween<&CommandLine::date_from, FromName>,
        "--from DATE --to DATE", BetweenHelp},
    {"to", false, OpeningDate, TakenBy::SettingReaders, ApplyBetween<&CommandLine::date_to, ToName>},
    {"endpoint", false, std::nullopt, TakenBy::EveryRun, ApplyEndpoint, "--endpoint NAME=VALUE",
        EndpointHelp},
    {"format", false, std::nullopt, TakenBy::EveryRunAndRows, ApplyFormat, "--format FORMAT", FormatHelp},
    {"output", false, std::nullopt, TakenBy::EveryRunAndRows, ApplyText<&CommandLine::output_path>,
        "--output FILE", OutputHelp},
    {"connections", false, Connections, TakenBy::SettingReaders,
        ApplyWholeNumberIn<&CommandLine::connections, ConnectionsName, ConnectionsRange>, "--connections N",
        ConnectionsHelp},
    {"proxy", false, std::nullopt, TakenBy::EveryRun, ApplyProxy, "--proxy URL", ProxyHelp},
    {"rate", false, std::nullopt, TakenBy::EveryRun,
        ApplyWholeNumberIn<&CommandLine::rate, RateName, RateRange>, "--rate N", RateHelp},
    {"read-limit", false, std::nullopt, TakenBy::EveryRun,
        ApplyWholeNumberIn<&CommandLine::read_limit_seconds, ReadLimitName, ReadLimitRange>,
        "--read-limit SECONDS", ReadLimitHelp},
    {"wait-budget", false, std::nullopt, TakenBy::EveryRun,
        ApplyWholeNumberIn<&CommandLine::wait_budget_seconds, WaitBudgetName, WaitBudgetRange>,
        "--wait-budget SECONDS", WaitBudgetHelp},
    {"journal", false, std::nullopt, TakenBy::EveryRunRunsAndRows, ApplyJournal, "--journal FILE",
        JournalHelp},
    {"no-journal", true, std::nullopt, TakenBy::EveryRun, ApplyFlag<&CommandLine::no_journal>, "--no-journal",
        NoJournalHelp},
};

} // namespace

std::string Quoted(std::string_view value)
{
    return "'" + std::string(value) + "'";
}

std::optional<int> WholeNumberFromOne(std::string const& value)
{
    int number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || value.front() == '-' || error != std::errc {} || end != value.data() + value.size()
        || number < FirstPage)
        return std::nullopt;
    return number;
}

std::span<OptionSpec const> Options()
{
    return Table;
}

OptionSpec const* FindOption(std::string_view name)
{
    auto found = std::find_if(
        std::begin(Table), std::end(Table), [name](OptionSpec const& o) { return o.name == name; });
    return found == std::end(Table) ? nullptr : &*found;
}

bool TakesOption(CommandLine const& line, OptionSpec const& option)
{
    CollectorInfo const* collector = line.command == Command::Run ? line.collector : nullptr;
    Command const command = line.command;
    switch (option.taken_by) {
    case TakenBy::SettingReaders:
        return collector && option.setting && collector->Reads(*option.setting);
    case TakenBy::EveryRun:
        return collector != nullptr;
    case TakenBy::EveryRunAndRows:
        return collector || command == Command::Rows;
    case TakenBy::EveryRunRunsAndRows:
        return collector || command == Command::Rows || command == Command::Runs;
    }
    return false;
}

std::string OptionsHelp()
{
    std::string help;
    std::string const continuation(HelpIndent + HelpLabelWidth + HelpGap, ' ');
    for (OptionSpec const& option : Table) {
        if (option.help_label.empty())
            continue;
        std::string label(option.help_label);
        label.resize(std::max(label.size(), HelpLabelWidth), ' ');
        help += std::string(HelpIndent, ' ') + label + std::string(HelpGap, ' ');
        for (std::size_t line = 0; line < option.help_lines.size(); ++line)
            help += (line == 0 ? std::string() : continuation) + std::string(option.help_lines[line]) + "\n";
    }
    return help;
}

} // namespace velmora::cli
