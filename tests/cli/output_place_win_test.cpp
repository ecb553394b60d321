// --output on Windows: its place is checked before the first request, the null device among
// the places written in place.
#include "cli/output_file.h"
#include "form/program_file.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(OutputPlaceWindows, EachKindOfPlace)
{
    testing::TemporaryFolder folder("output-place");
    std::filesystem::path const missing = folder / "missing";
    struct Case {
        char const* what;
        std::filesystem::path path;
        std::optional<std::string> expected;
    };
    Case const cases[] = {
        {"the null device", "NUL", std::nullopt},
        {"a new name", folder / PathFromUtf8("结果.csv"), std::nullopt},
        {"a folder", folder.Path(), "cannot write " + Utf8FromPath(folder.Path()) + ": it is a folder"},
        {"a missing folder", missing / "rows.csv",
            "cannot write " + Utf8FromPath(missing / "rows.csv") + ": the folder " + Utf8FromPath(missing)
                + " does not exist"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(cli::CheckOutputPlace(c.path), c.expected) << c.what;
}

}
}
