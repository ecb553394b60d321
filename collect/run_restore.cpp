#include "collect/run_restore.h"

namespace velmora {

namespace {

// Runs are read newest first, this many at a time, until the program's last run is found.
constexpr int RunsPerPage = 64;

bool IsOffered(RunSummary const& run)
{
    return !run.end && run.rows > run.exported_rows && !run.restore_offered && !run.description.list.empty();
}

}

std::optional<RunSummary> RunToRestore(
    RunJournal& journal, std::string_view program, RunLiveTest const& is_live)
{
    std::optional<RunId> older_than;
    for (;;) {
        auto runs = journal.NewestRuns(older_than, RunsPerPage);
        if (runs.empty())
            return std::nullopt;
        for (RunSummary& run : runs) {
            if (run.description.program != program || (!run.end && is_live(run.id)))
                continue;
            if (IsOffered(run))
                return std::move(run);
            return std::nullopt;
        }
        older_than = runs.back().id;
    }
}

}
