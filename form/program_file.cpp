#include "form/program_file.h"

#include <string>

namespace velmora {

namespace {

constexpr std::string_view DeletedMark = " (deleted)";

}

ProgramFile ProgramFileFromExecutableLink(std::filesystem::path const& link_target)
{
    ProgramFile program {link_target.parent_path(), link_target.filename()};
    program.replaced_while_running = link_target.filename().native().ends_with(DeletedMark);
    return program;
}

Text TextFromPath(std::filesystem::path const& path)
{
    std::u8string const utf8 = path.u8string();
    return Utf8ToGbk(std::string(utf8.begin(), utf8.end()));
}

}
