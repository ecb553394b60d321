// WriteWholeFile on Windows: a file replaced through a temporary file beside it, a device
// (NUL) written in place and never replaced, a folder refused.
#include "export/whole_file.h"
#include "form/program_file.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view NewBytes = "序号,买家ID\r\n1,tb_小丸子\r\n";

TEST(WholeFileWindows, AnExistingFileIsReplacedWhole)
{
    testing::TemporaryFolder folder("whole-file");
    fs::path const file = folder / "rows.csv";
    testing::WriteBytes(file, std::string(100, 'x'));
    EXPECT_EQ(WriteWholeFile(file, NewBytes), std::nullopt);
    EXPECT_EQ(testing::FileBytes(file), std::string(NewBytes));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(WholeFileWindows, TheNullDeviceIsWrittenInPlace)
{
    testing::TemporaryFolder folder("whole-file");
    fs::path const saved = fs::current_path();
    fs::current_path(folder.Path());
    std::optional<std::string> const failure = WriteWholeFile("NUL", NewBytes);
    bool const folder_untouched = fs::is_empty(folder.Path());
    fs::current_path(saved);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_TRUE(folder_untouched);
}

TEST(WholeFileWindows, AFolderIsRefused)
{
    testing::TemporaryFolder folder("whole-file");
    EXPECT_EQ(WriteWholeFile(folder.Path(), NewBytes),
        "cannot write " + Utf8FromPath(folder.Path()) + ": it is a folder");
}

}
}
