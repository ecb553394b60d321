// The program file named by the system's link to it, and the bridges between paths and texts.
#include "form/program_file.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A link target ending in " (deleted)", with the space, marks the file as replaced while running.
// The suffix stays part of the name.
TEST(ProgramFile, AFileReplacedWhileRunningIsToldByTheLinksMark)
{
    struct Case {
        char const* link_target;
        char const* name;
        bool replaced;
    };
    Case const cases[] = {
        {"/opt/velmora/velmora", "velmora", false},
        {"/opt/velmora/velmora (deleted)", "velmora (deleted)", true},
        {"/opt/velmora/采集器 (deleted)", "采集器 (deleted)", true},
        {"/opt/velmora/velmora(deleted)", "velmora(deleted)", false},
    };
    for (auto const& c : cases) {
        ProgramFile const file = ProgramFileFromExecutableLink(PathFromUtf8(c.link_target));
        EXPECT_EQ(Utf8FromPath(file.name), c.name) << c.link_target;
        EXPECT_EQ(file.replaced_while_running, c.replaced) << c.link_target;
    }
}

TEST(ProgramFile, PathsAndTextsConvertBothWays)
{
    // ASCII, Chinese and a symbol with an inner space. Each must survive the round trip through a
    // path and give the same text as Utf8ToGbk.
    for (std::string_view utf8 : {"velmora.exe", "卖家采集.txt", "€ 报表"}) {
        std::filesystem::path const path = PathFromUtf8(utf8);
        EXPECT_EQ(Utf8FromPath(path), utf8);
        EXPECT_EQ(TextFromPath(path), Utf8ToGbk(utf8));
    }
}

}
}
