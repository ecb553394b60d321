// Files named outside the ANSI code page (Chinese, the euro): the name goes from UTF-8 to the
// system's own names unchanged, and back into messages as UTF-8, on every platform.
#include "export/whole_file.h"
#include "form/program_file.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Bytes = "序号\t买家ID\n1\ttb_小丸子\n";

TEST(UnicodeNames, AFileIsWrittenUnderItsOwnName)
{
    for (std::string_view name : {"采集结果.csv", "€ 报表 ü.txt", "ascii.txt"}) {
        testing::TemporaryFolder folder("unicode-names");
        EXPECT_EQ(WriteWholeFile(folder / PathFromUtf8(name), Bytes), std::nullopt) << name;
        std::vector<std::string> names;
        for (auto const& entry : fs::directory_iterator(folder.Path()))
            names.push_back(Utf8FromPath(entry.path().filename()));
        EXPECT_EQ(names, std::vector<std::string> {std::string(name)}) << name;
        EXPECT_EQ(testing::FileBytes(folder / PathFromUtf8(name)), std::string(Bytes)) << name;
    }
}

TEST(UnicodeNames, AMessageNamesThePathInUtf8)
{
    testing::TemporaryFolder folder("unicode-names");
    fs::path const missing_folder = folder / PathFromUtf8("没有的文件夹");
    fs::path const target = missing_folder / PathFromUtf8("结果.csv");
    EXPECT_EQ(WriteWholeFile(target, Bytes),
        "cannot write " + Utf8FromPath(target) + ": the folder " + Utf8FromPath(missing_folder)
            + " does not exist");
    EXPECT_NE(Utf8FromPath(target).find("没有的文件夹"), std::string::npos);
}

}
}
