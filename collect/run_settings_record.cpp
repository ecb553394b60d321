/*
 * Turns RunSettingsValues into "name=value" lines and back through one table of Field entries.
 * Each entry pairs a name with a writer and a reader, so both directions share names and line
 * order. Writers give UTF-8 (texts converted from GBK), escaped so each value fits one line.
 * Readers unescape, find the field by name and parse, and one bad line rejects the whole record.
 * The collector table also gives the command-line names.
 */
#include "collect/run_settings_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <utility>

namespace velmora {

namespace {

// Serves both the record's collector value and the command-line name; lookups scan it linearly.
constexpr std::array<std::pair<CollectorId, std::string_view>, 4> CollectorCommands {{
    {CollectorId::ItemSearch, "items"},
    {CollectorId::ShopSearch, "shops"},
    {CollectorId::ShopBuyers, "shop-buyers"},
    {CollectorId::ItemBuyers, "item-buyers"},
}};

constexpr std::array<std::pair<DateWindow, std::string_view>, 4> DateWindowNames {{
    {DateWindow::AllTime, "all-time"},
    {DateWindow::Before, "before"},
    {DateWindow::After, "after"},
    {DateWindow::Between, "between"},
}};

constexpr char Escape = '\\';
constexpr char EscapedLineBreak = 'n';
constexpr std::string_view LevelListSeparator = ",";

// Backslashes are doubled and line breaks become backslash then n, so a value never spans lines
// and the escape stays reversible.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == Escape)
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

// A backslash at the end, or one followed by anything but a backslash or n, makes the text
// unreadable: "x\" gives none.
std::optional<std::string> Unescaped(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Escape) {
            plain += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        if (text[i] == Escape)
            plain += Escape;
        else if (text[i] == EscapedLineBreak)
            plain += '\n';
        else
            return std::nullopt;
    }
    return plain;
}

// The whole text must be one number: "12a", "" and a value beyond int (from_chars reports out of
// range) all give none; a leading '-' is taken, '+' and spaces are not.
std::optional<int> WholeNumber(std::string_view text)
{
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// One setting: its name, how it is written and how it is read back (false: not a value).
struct Field {
    std::string_view name;
    std::function<std::string(RunSettingsValues const&)> write;
    std::function<bool(RunSettingsValues&, std::string const&)> read;
};

// The pointer to member lets one helper serve every Text setting; reading a text never fails.
Field TextField(std::string_view name, Text RunSettingsValues::*member)
{
    return {name, [member](RunSettingsValues const& v) { return GbkToUtf8(v.*member); },
        [member](RunSettingsValues& v, std::string const& value) {
            v.*member = Utf8ToGbk(value);
            return true;
        }};
}

// Only "0" and "1" are accepted; "true" or "" reject the record.
Field FlagField(std::string_view name, bool RunSettingsValues::*member)
{
    return {name, [member](RunSettingsValues const& v) { return std::string(v.*member ? "1" : "0"); },
        [member](RunSettingsValues& v, std::string const& value) {
            if (value != "0" && value != "1")
                return false;
            v.*member = value == "1";
            return true;
        }};
}

// A whole number of at least least.
Field WholeNumberField(std::string_view name, int RunSettingsValues::*member, int least)
{
    // The least bound is per field: connections needs 1, so "0" is rejected, while rate allows 0.
    return {name, [member](RunSettingsValues const& v) { return std::to_string(v.*member); },
        [member, least](RunSettingsValues& v, std::string const& value) {
            auto number = WholeNumber(value);
            if (!number || *number < least)
                return false;
            v.*member = *number;
            return true;
        }};
}

template<typename Enum, std::size_t Count>
Field NamedField(std::string_view name, Enum RunSettingsValues::*member,
    std::array<std::pair<Enum, std::string_view>, Count> const& names)
{
    // The name tables are captured by reference; they are namespace-scope constants, so they
    // outlive this static table. An enum value missing from its table is written as empty text,
    // which the reader then rejects.
    return {name,
        [member, &names](RunSettingsValues const& v) {
            for (auto const& [id, text] : names) {
                if (id == v.*member)
                    return std::string(text);
            }
            return std::string();
        },
        [member, &names](RunSettingsValues& v, std::string const& value) {
            for (auto const& [id, text] : names) {
                if (text == value) {
                    v.*member = id;
                    return true;
                }
            }
            return false;
        }};
}

std::vector<Field> const& Fields()
{
    // Built once, on first use. The order here is the line order of a written record. Reading
    // ignores order; a repeated name is read again, and the later line wins.
    static std::vector<Field> const fields {
        NamedField("collector", &RunSettingsValues::collector, CollectorCommands),
        TextField("keyword", &RunSettingsValues::keyword),
        TextField("category", &RunSettingsValues::category_label),
        TextField("location", &RunSettingsValues::location),
        FlagField("match-shop-name", &RunSettingsValues::match_shop_name),
        FlagField("match-keeper-name", &RunSettingsValues::match_keeper_name),
        FlagField("match-item-name", &RunSettingsValues::match_item_name),
        TextField("start-page", &RunSettingsValues::start_page),
        TextField("end-page", &RunSettingsValues::end_page),
        FlagField("online-only", &RunSettingsValues::online_only),
        FlagField("skip-duplicates", &RunSettingsValues::skip_duplicates),
        FlagField("show-credit", &RunSettingsValues::show_credit),
        {"levels",
            [](RunSettingsValues const& v) {
                // Levels are joined with commas, no trailing one: {1, 3, 5} becomes "1,3,5", and
                // no levels becomes "".
                std::string levels;
                for (int level : v.credit_levels)
                    levels += (levels.empty() ? std::string() : std::string(LevelListSeparator))
                        + std::to_string(level);
                return levels;
            },
            [](RunSettingsValues& v, std::string const& value) {
                // Cleared first, so a repeated line replaces the list. "1,,3" and ",1" hold an
                // empty piece and fail; "1," ends after the comma and gives {1}.
                v.credit_levels.clear();
                std::string_view rest = value;
                while (!rest.empty()) {
                    std::size_t const comma = rest.find(LevelListSeparator);
                    auto level = WholeNumber(rest.substr(0, comma));
                    if (!level)
                        return false;
                    v.credit_levels.push_back(*level);
                    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                }
                return true;
            }},
        FlagField("show-date", &RunSettingsValues::show_date),
        NamedField("date-window", &RunSettingsValues::date_window, DateWindowNames),
        TextField("before", &RunSettingsValues::date_before),
        TextField("after", &RunSettingsValues::date_after),
        TextField("from", &RunSettingsValues::date_from),
        TextField("to", &RunSettingsValues::date_to),
        FlagField("filter-mall", &RunSettingsValues::filter_mall),
        TextField("shop", &RunSettingsValues::shop_address),
        TextField("item", &RunSettingsValues::item_address),
        WholeNumberField("connections", &RunSettingsValues::connections_per_host, 1),
        WholeNumberField("rate", &RunSettingsValues::requests_per_second, 0),
        WholeNumberField("read-limit", &RunSettingsValues::read_time_limit_seconds, 1),
        TextField("proxy", &RunSettingsValues::proxy),
        WholeNumberField("wait-budget", &RunSettingsValues::wait_budget_seconds, 0),
    };
    return fields;
}

}

// Every field is written and each line ends in a line break, so a record always ends with one.
std::string SettingsRecord(RunSettingsValues const& values)
{
    std::string record;
    for (Field const& field : Fields())
        record += std::string(field.name) + "=" + Escaped(field.write(values)) + "\n";
    return record;
}

// Starts from default values, so settings the record leaves out keep them. The split is at the
// first '=', so a value may contain '='. A trailing line break leaves nothing further to read, but
// an empty line inside the record has no '=' and fails.
std::optional<RunSettingsValues> ReadSettingsRecord(std::string_view record)
{
    RunSettingsValues values;
    while (!record.empty()) {
        std::size_t const end = record.find('\n');
        std::string_view const line = record.substr(0, end);
        record = end == std::string_view::npos ? std::string_view() : record.substr(end + 1);
        std::size_t const equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        std::string_view const name = line.substr(0, equals);
        auto const value = Unescaped(line.substr(equals + 1));
        auto const& fields = Fields();
        auto field
            = std::find_if(fields.begin(), fields.end(), [&](Field const& f) { return f.name == name; });
        if (!value || field == fields.end() || !field->read(values, *value))
            return std::nullopt;
    }
    return values;
}

// A collector missing from the table gives an empty name.
std::string_view CollectorCommand(CollectorId collector)
{
    for (auto const& [id, command] : CollectorCommands) {
        if (id == collector)
            return command;
    }
    return {};
}

std::optional<CollectorId> CollectorFromCommand(std::string_view command)
{
    for (auto const& [id, name] : CollectorCommands) {
        if (name == command)
            return id;
    }
    return std::nullopt;
}

}
