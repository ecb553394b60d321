/*
 * Holds a run's mark as an exclusive flock on its file, and tests whether a run is live by trying
 * to take that same lock. Take opens the file with O_NOFOLLOW and owner-only permissions.
 * IsRunLive removes the file when it can take the lock itself.
 */
#include "collect/run_live_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

namespace velmora {

namespace {

// The mark's file is its owner's alone, as the journal is.
constexpr mode_t OwnerOnly = 0600;

}

void RunLiveMark::Release()
{
    if (m_descriptor < 0)
        return;
    // Removed while still held, so that no other program takes the file for a stale mark.
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    close(m_descriptor);
    m_descriptor = -1;
}

std::optional<RunLiveMark> RunLiveMark::Take(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path path = RunLiveMark::MarkPath(journal_path, run);
    int const descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, OwnerOnly);
    if (descriptor < 0)
        return std::nullopt;
    // LOCK_NB makes Take fail at once when another program holds the mark, rather than wait.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return std::nullopt;
    }
    return RunLiveMark(std::move(path), descriptor);
}

bool IsRunLive(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path const path = RunLiveMark::MarkPath(journal_path, run);
    int const descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    // If this lock is taken, no program holds the mark; the lock goes away at the close below.
    bool const held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!held) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    close(descriptor);
    return held;
}

}
