/*
 * Makes the update's files with POSIX calls. CreateFreshFile unlinks the name, then creates the
 * file exclusively without following a link. GiveProgramMode copies the old program's permission
 * bits onto the new file through a descriptor.
 */
#include "update/fresh_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr mode_t OwnerReadWrite = S_IRUSR | S_IWUSR;
constexpr mode_t OwnerAll = S_IRWXU;
constexpr mode_t PermissionBits = 07777;

}

std::FILE* CreateFreshFile(std::filesystem::path const& path, FreshFileMode mode)
{
    // unlink removes a link itself, not its target.
    unlink(path.c_str());
    mode_t const permissions = mode == FreshFileMode::OwnerAll ? OwnerAll : OwnerReadWrite;
    int const descriptor
        = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (descriptor < 0)
        return nullptr;
    // The mode asked for, whatever the process's umask takes away.
    if (fchmod(descriptor, permissions) != 0) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    // No FILE owns the descriptor when fdopen fails, so it is closed here.
    if (!file)
        close(descriptor);
    return file;
}

bool GiveProgramMode(std::filesystem::path const& old_program, std::filesystem::path const& new_program)
{
    struct stat old_status { };
    // The mask 07777 keeps the set-user, set-group and sticky bits along with read, write and
    // execute. When stat fails, the owner gets all three.
    mode_t const mode
        = stat(old_program.c_str(), &old_status) == 0 ? old_status.st_mode & PermissionBits : OwnerAll;
    int const descriptor = open(new_program.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool const changed = fchmod(descriptor, mode) == 0;
    close(descriptor);
    return changed;
}

}
