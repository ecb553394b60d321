#include "collect/run_live_mark.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <system_error>

namespace velmora {

void RunLiveMark::Release()
{
    if (m_descriptor < 0)
        return;
    // A file open without sharing cannot be removed: let go first, then remove.
    _close(m_descriptor);
    m_descriptor = -1;
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

std::optional<RunLiveMark> RunLiveMark::Take(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path path = MarkPath(journal_path, run);
    // Held by opening it without sharing: the system lets it go when the program ends.
    int const descriptor = _wsopen(
        path.c_str(), _O_RDWR | _O_CREAT | _O_NOINHERIT | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return std::nullopt;
    return RunLiveMark(std::move(path), descriptor);
}

bool IsRunLive(std::filesystem::path const& journal_path, RunId run)
{
    std::filesystem::path const path = RunLiveMark::MarkPath(journal_path, run);
    if (!std::filesystem::exists(path))
        return false;
    int const descriptor = _wsopen(path.c_str(), _O_RDONLY | _O_NOINHERIT, _SH_DENYNO);
    // Refused while another program holds it open without sharing.
    if (descriptor < 0)
        return true;
    _close(descriptor);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

}
