// A run's settings as the journal keeps them: one "name=value" line per setting, UTF-8, a
// backslash before a line break or a backslash inside a value. The names are the settings'
// own, so a person reading the journal sees what was asked.
#pragma once

#include "collect/run_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::string SettingsRecord(RunSettingsValues const& values);

// The settings of a record; none when it is not one (a line without "=", an unknown name or
// collector, a value that is no number where one belongs). Settings the record leaves out keep
// their plain values.
std::optional<RunSettingsValues> ReadSettingsRecord(std::string_view record);

// The command line's name of a collector (items, shops, shop-buyers, item-buyers).
std::string_view CollectorCommand(CollectorId collector);
std::optional<CollectorId> CollectorFromCommand(std::string_view command);

}
