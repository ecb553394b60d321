/*
 * Reports what a path names on Windows. The standard status is corrected for devices and pipes by
 * opening the path and asking the handle's type.
 */
#include "export/file_kind.h"

#include <windows.h>

namespace velmora {

std::filesystem::file_status StatusOf(std::filesystem::path const& path, std::error_code& error)
{
    namespace fs = std::filesystem;
    fs::file_status const status = fs::status(path, error);
    if (status.type() == fs::file_type::directory)
        return status;
    // Opened for no access at all, only to ask what it is.
    HANDLE const handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // When the path cannot be opened, the standard status and its error stand as they are.
    if (handle == INVALID_HANDLE_VALUE)
        return status;
    DWORD const type = GetFileType(handle);
    CloseHandle(handle);
    switch (type) {
    case FILE_TYPE_CHAR:
        // The error from status is cleared, since the handle shows a device such as NUL.
        error.clear();
        return fs::file_status(fs::file_type::character);
    case FILE_TYPE_PIPE:
        error.clear();
        return fs::file_status(fs::file_type::fifo);
    default:
        return status;
    }
}

}
