#include "export/in_place_write.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

std::optional<std::string> WriteInPlace(std::filesystem::path const& path, std::string_view bytes)
{
    // No O_CREAT: a device or FIFO that went away is not made a regular file. A FIFO's open
    // waits for its reader, as the shell's does.
    int const descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::generic_category().message(errno);
    struct stat status { };
    if (fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        close(descriptor);
        return std::string("it changed while it was opened");
    }
    std::optional<std::string> failure;
    std::size_t written = 0;
    while (!failure && written < bytes.size()) {
        ssize_t const count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR)
            failure = std::generic_category().message(errno);
        else if (count > 0)
            written += static_cast<std::size_t>(count);
    }
    if (close(descriptor) != 0 && !failure)
        failure = std::generic_category().message(errno);
    return failure;
}

}
