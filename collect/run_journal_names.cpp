// What the journal says of runs whatever keeps them: the names of their ends and the journal's
// usual place.
#include "collect/run_journal.h"
#include "collect/xdg_home.h"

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
    std::filesystem::path const data_home
        = XdgHome("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    return data_home.empty() ? data_home : data_home / "velmora" / "runs.sqlite";
}

}
