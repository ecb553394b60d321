// One run of velmora-cli: parse, make the run from the command line, run it, write the rows.
#pragma once

#include "cli/progress_line.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::cli {

enum ExitStatus : int {
    ExitFinished = 0, // the run ended by itself and every page read got a reply
    ExitOutputFailed = 1, // the rows could not be written (standard output or --output)
    ExitUsage = 2, // the command line was refused, before any request
    ExitReadsFailed = 3, // the run ended, but one or more page reads failed
    ExitStopped = 130, // SIGINT or SIGTERM stopped the run
};

// Every line the command line itself adds to standard error begins with this, so that a
// script can tell it from the status log.
inline constexpr std::string_view NoticePrefix = "velmora-cli: ";

// Runs the command; rows go to out as they are listed (or to --output at the end), the status
// log and notices to err. A terminal on err also gets a progress line below the log.
int RunCommand(std::vector<std::string> const& arguments, std::ostream& out, std::ostream& err,
    StandardErrorKind err_kind = StandardErrorKind::FileOrPipe);

} // namespace velmora::cli
