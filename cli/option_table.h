// The command line's options, one row each: its name, whether it takes a value, the commands
// that take it, how its value is checked and kept, and its text in --help. Parsing, the
// checks and the option part of --help all come from this table.
#pragma once

#include "cli/command_line.h"
#include "collect/collector_info.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

// Which commands take an option besides those whose collector reads its setting.
enum class TakenBy {
    SettingReaders, // the commands whose collector reads the option's setting
    EveryRun, // every command that runs a collector
    EveryRunAndRows, // those, and rows
    EveryRunRunsAndRows, // those, runs and rows
};

struct OptionSpec {
    std::string_view name; // without the leading --
    bool flag {false}; // takes no value
    std::optional<Setting> setting; // the setting it sets, for TakenBy::SettingReaders
    TakenBy taken_by {TakenBy::SettingReaders};
    // Checks the value and keeps it in the command line; a usage error when the run could not
    // use it as meant.
    std::optional<UsageError> (*apply)(CommandLine& line, std::string const& value) {nullptr};
    // --help: the option as written there, and its explanation, one line per entry (none:
    // another option's explanation covers it).
    std::string_view help_label {};
    std::span<std::string_view const> help_lines {};
};

std::span<OptionSpec const> Options();

// The option named name; none for an unknown one.
OptionSpec const* FindOption(std::string_view name);

// Whether the command of line takes the option.
bool TakesOption(CommandLine const& line, OptionSpec const& option);

// The options part of --help: each option with its explanation, in the table's order.
std::string OptionsHelp();

} // namespace velmora::cli
