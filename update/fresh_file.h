// The update's own files, TMP and the replacement script: each is made new under its name in
// the program's folder, never written through a file or link that someone placed there.
#pragma once

#include <cstdio>
#include <filesystem>

namespace velmora {

enum class FreshFileMode {
    OwnerReadWrite, // 0600: the download until it is complete
    OwnerAll, // 0700: the script
};

// Removes whatever bears the name (a file or a link, never what a link points to) and
// creates the file anew, open for writing bytes; fails when anything else takes the name
// meanwhile. Null on failure.
std::FILE* CreateFreshFile(std::filesystem::path const& path, FreshFileMode mode);

// Gives the new program file the permissions of the old program (read/write/execute by the
// owner when there is no old program), acting on the file itself and never through a link;
// false when the new file cannot be reached.
bool GiveProgramMode(std::filesystem::path const& old_program, std::filesystem::path const& new_program);

}
