#include "collect/run_restore.h"

namespace velmora {

namespace {

// The command line's runs are the rows it wrote; only a window's list can lose them.
constexpr std::string_view CommandLineProgram = "velmora-cli";

}

std::optional<RunSummary> RunToRestore(RunJournal& journal)
{
    auto runs = journal.Runs();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (!run->end && run->rows > 0 && !run->exported && !run->restore_offered
            && run->description.program != CommandLineProgram && !run->description.list.empty())
            return std::move(*run);
    }
    return std::nullopt;
}

}
