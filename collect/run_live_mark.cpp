/*
 * Names a run's mark file and moves the held descriptor between owners; a moved-from mark is left
 * with descriptor -1, so only one owner ever releases it.
 */
#include "collect/run_live_mark.h"

#include <string>
#include <utility>

namespace velmora {

std::filesystem::path RunLiveMark::MarkPath(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path path = journal_path;
    // Appended to the journal's own file name, so journal /d/runs.sqlite and run 7 give
    // /d/runs.sqlite.run-7.lock.
    path += ".run-" + std::to_string(run) + ".lock";
    return path;
}

RunLiveMark::RunLiveMark(std::filesystem::path path, int descriptor)
    : m_path(std::move(path))
    , m_descriptor(descriptor)
{
}

RunLiveMark::RunLiveMark(RunLiveMark&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

RunLiveMark& RunLiveMark::operator=(RunLiveMark&& other) noexcept
{
    if (this != &other) {
        // The mark held before is let go first.
        Release();
        m_path = std::move(other.m_path);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

RunLiveMark::~RunLiveMark()
{
    Release();
}

}
