// What the journal says of runs whatever keeps them: the names of their ends and the journal's
// usual place.
#include "collect/run_journal.h"

#include <cstdlib>

namespace velmora {

std::string_view RunEndName(std::optional<RunEnd> end)
{
    if (end == RunEnd::Finished)
        return "finished";
    if (end == RunEnd::Stopped)
        return "stopped";
    return "interrupted";
}

std::filesystem::path DefaultJournalPath()
{
    std::filesystem::path data_home;
    if (char const* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        data_home = xdg;
    else if (char const* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        data_home = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return data_home / "velmora" / "runs.sqlite";
}

}
