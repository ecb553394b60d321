// The command line and the run journal: which journal a run is kept in, the runs command that
// lists the kept runs, and the rows command that writes a kept run's rows again.
#pragma once

#include "cli/command_line.h"

#include <filesystem>
#include <iosfwd>

namespace velmora::cli {

// --journal FILE, or the default journal.
std::filesystem::path JournalPathFor(CommandLine const& line);

// One line per run, oldest first, tab-separated: number, start time (ISO 8601, UTC), command
// (with its keyword or address), rows, how it ended. Returns the exit status.
int ListRuns(CommandLine const& line, std::ostream& out, std::ostream& err);

// The rows of run line.run in line.format, to standard output or --output, byte for byte as
// the run wrote them. Returns the exit status.
int WriteRunRows(CommandLine const& line, std::ostream& out, std::ostream& err);

} // namespace velmora::cli
