#include "collect/run_live_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

namespace velmora {

namespace {

// The mark's file is its owner's alone, as the journal is.
constexpr mode_t OwnerOnly = 0600;

std::filesystem::path MarkPath(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path path = journal_path;
    path += ".run-" + std::to_string(run) + ".lock";
    return path;
}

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
    std::filesystem::path path = MarkPath(journal_path, run);
    int const descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, OwnerOnly);
    if (descriptor < 0)
        return std::nullopt;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return std::nullopt;
    }
    return RunLiveMark(std::move(path), descriptor);
}

bool IsRunLive(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path const path = MarkPath(journal_path, run);
    int const descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    bool const held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!held) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    close(descriptor);
    return held;
}

}
