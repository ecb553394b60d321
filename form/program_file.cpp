/*
 * Builds ProgramFile values from a link target and converts between UTF-8, GBK texts and paths
 * through std::u8string, so no narrow code page is involved.
 */
#include "form/program_file.h"

#include <string>

namespace velmora {

namespace {

constexpr std::u8string_view DeletedMark = u8" (deleted)";

}

ProgramFile ProgramFileFromExecutableLink(std::filesystem::path const& link_target)
{
    ProgramFile program {link_target.parent_path(), link_target.filename()};
    // For "velmora (deleted)" the flag is set and the name keeps the mark.
    program.replaced_while_running = link_target.filename().u8string().ends_with(DeletedMark);
    return program;
}

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(std::filesystem::path const& path)
{
    std::u8string const utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

Text TextFromPath(std::filesystem::path const& path)
{
    return Utf8ToGbk(Utf8FromPath(path));
}

}
