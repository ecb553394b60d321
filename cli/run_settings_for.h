// What a command line asks of a run: its collector, its settings and its endpoints.
#pragma once

#include "cli/command_line.h"
#include "collect/collector_info.h"
#include "collect/run_settings.h"
#include "web/endpoints.h"

namespace velmora::cli {

// The settings of the run: the window's designed settings, with what the command line says.
RunSettingsValues RunSettingsFor(CommandLine const& line, CollectorId collector);

// The endpoints: the marketplace's, with the command line's replacements.
Endpoints EndpointsFor(CommandLine const& line);

} // namespace velmora::cli
