// The journal of a build without SQLite: it keeps nothing. A run meets it as it meets a journal
// that cannot be opened (one status line, the run goes on); runs and rows refuse to read it.
#include "collect/run_journal.h"

namespace velmora {

namespace {

constexpr std::string_view NotPartOfThisBuild = "the journal is not part of this build";

}

bool JournalIsPartOfThisBuild()
{
    return false;
}

RunJournal::RunJournal(std::filesystem::path const& path, Access)
    : m_path(path)
    , m_problem(NotPartOfThisBuild)
{
}

RunJournal::~RunJournal() = default;

std::optional<RunId> RunJournal::BeginRun(RunDescription const&)
{
    return std::nullopt;
}

bool RunJournal::AddRows(RunId, int, std::span<JournalRow const>)
{
    return false;
}

bool RunJournal::EndRun(RunId, RunEnd)
{
    return false;
}

bool RunJournal::MarkExported(RunId, int)
{
    return false;
}

bool RunJournal::DeleteRun(RunId)
{
    return false;
}

bool RunJournal::MarkRestoreOffered(RunId)
{
    return false;
}

std::vector<RunSummary> RunJournal::Runs()
{
    return {};
}

std::vector<RunSummary> RunJournal::NewestRuns(std::optional<RunId>, int)
{
    return {};
}

std::optional<RunSummary> RunJournal::Run(RunId)
{
    return std::nullopt;
}

bool RunJournal::EachRow(RunId, std::function<void(JournalRow const&)> const&)
{
    return false;
}

}
