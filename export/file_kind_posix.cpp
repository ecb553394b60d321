/*
 * Reports what a path names, through its links, with the standard library's status alone.
 */
#include "export/file_kind.h"

namespace velmora {

std::filesystem::file_status StatusOf(std::filesystem::path const& path, std::error_code& error)
{
    return std::filesystem::status(path, error);
}

}
