// Where the running program's file lies, and the bridge between GBK texts and file paths.
#pragma once

#include "text/gbk.h"

#include <filesystem>

namespace velmora {

struct ProgramFile {
    std::filesystem::path directory; // the folder of the program's file, absolute
    std::filesystem::path name; // the file name without its folder
    // The file was replaced or deleted while the program ran: there is no file to update.
    bool replaced_while_running {false};

    std::filesystem::path FullPath() const { return directory / name; }
    // Whether the file is named in full: an absolute folder and a name. A relative folder
    // would put the update's files wherever the program happened to be started from.
    bool IsNamedInFull() const { return directory.is_absolute() && !name.empty(); }
};

// The file of the running program.
ProgramFile RunningProgramFile();

// The program file that the system's link to the running program's file names. The system
// adds " (deleted)" to the name of a file that was replaced or deleted while the program ran.
ProgramFile ProgramFileFromExecutableLink(std::filesystem::path const& link_target);

// A path given as UTF-8 (an argument of the command line), and the UTF-8 of a path (for a
// message): on Windows the system's names are UTF-16 and a narrow string would go through the
// ANSI code page, which cannot hold every name.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(std::filesystem::path const& path);

// The GBK text of a path. The file system's own names are Unicode (UTF-8 bytes on POSIX
// systems, UTF-16 on Windows); the program's texts are GBK.
Text TextFromPath(std::filesystem::path const& path);

}
