// The spreadsheet file: read back by the tests' own reader of the zip and its XML parts, each
// cell has the type its column gives it, so that 007 stays text and a date is a date.
#include "export/list_file.h"
#include "export/xlsx_document.h"
#include "form/controls.h"
#include "support/files.h"
#include "support/temporary_folder.h"
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::ReadFirstSheet;
using testing::Sheet;
using testing::SheetCellType;

// Turns the seller list's column titles from UTF-8 into GBK, in column order, so that they can
// serve as the header row for every workbook made here.
std::vector<Text> SellerTitles()
{
    std::vector<Text> titles;
    for (auto const& column : SellerListColumns())
        titles.push_back(Utf8ToGbk(column.title));
    return titles;
}

// Parses the bytes with the tests' own reader. If the reader returns a problem message, the test
// records a non-fatal failure and gets back an empty Sheet, so the later cell lookups fail on
// their own assertions.
Sheet ReadBack(std::string const& bytes)
{
    auto read = ReadFirstSheet(bytes);
    if (auto* problem = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *problem;
        return {};
    }
    return std::get<Sheet>(read);
}

// The system's temporary folder, for one test: the workbook is made there first.
class ScratchFolder {
public:
    // Remembers any earlier TMPDIR before replacing it; the last argument of 1 lets setenv
    // overwrite a value that is already set.
    explicit ScratchFolder(fs::path const& folder)
    {
        if (char const* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    // Puts back the earlier value, or removes TMPDIR when there was none, so that tests run
    // afterwards see the environment as before.
    ~ScratchFolder()
    {
        if (m_old)
            ::setenv("TMPDIR", m_old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Empty when TMPDIR was not set at construction.
    std::optional<std::string> m_old;
};

// Each case fills one cell in a row of its own, and row 1 is the header, so case index i lands in
// sheet row i + 2. For example, case 8 (column 6, "2010-01-02") is read from G10 as the day number
// 40180.
TEST(XlsxFile, EachCellHasItsColumnsType)
{
    struct Case {
        char const* name;
        int column; // of the seller list
        char const* cell; // UTF-8
        SheetCellType type;
        char const* value; // as the sheet holds it
    };
    Case const cases[] = {
        {"the row number is a number", 0, "12", SheetCellType::Number, "12"},
        {"a row number that is none stays text", 0, "12a", SheetCellType::Text, "12a"},
        {"a nickname of digits stays text, leading zeros kept", 1, "007", SheetCellType::Text, "007"},
        {"a long digit string stays text", 1, "123456789012345678901", SheetCellType::Text,
            "123456789012345678901"},
        {"Chinese text", 1, "王小二", SheetCellType::Text, "王小二"},
        {"a status", 2, "在线", SheetCellType::Text, "在线"},
        {"a credit value of digits is text", 5, "0012", SheetCellType::Text, "0012"},
        {"an address with XML's own characters", 7, "http://h/i?a=1&b=<2>", SheetCellType::Text,
            "http://h/i?a=1&b=<2>"},
        {"an opening date is a date (days since 1899-12-30)", 6, "2010-01-02", SheetCellType::Date, "40180"},
        {"a date written with 年月日", 6, "2011年5月1日", SheetCellType::Date, "40664"},
        {"a date with a time of day keeps it", 6, "2011-05-01 12:00", SheetCellType::Date, "40664.5"},
        {"an opening date that is no date stays text", 6, "未知", SheetCellType::Text, "未知"},
        {"a formula stays text", 1, "=1+1", SheetCellType::Text, "=1+1"},
    };
    std::vector<std::vector<Text>> rows;
    for (auto const& test_case : cases) {
        std::vector<Text> row(SellerListColumns().size());
        // Only the case's own column gets text; the row's other cells stay empty Text and must not
        // appear in the sheet.
        row[static_cast<std::size_t>(test_case.column)] = Utf8ToGbk(test_case.cell);
        rows.push_back(row);
    }
    XlsxDocument const document = MakeXlsxDocument(SellerTitles(), rows);
    ASSERT_FALSE(document.failure) << *document.failure;
    Sheet const sheet = ReadBack(document.bytes);

    for (std::size_t index = 0; index < std::size(cases); ++index) {
        Case const& test_case = cases[index];
        SCOPED_TRACE(test_case.name);
        // The column letter is built as 'A' plus the index, which only holds for fewer than 26
        // columns. Case 0 in column 0 gives "A2".
        std::string const reference
            = std::string(1, static_cast<char>('A' + test_case.column)) + std::to_string(index + 2);
        auto const found = sheet.cells.find(reference);
        ASSERT_NE(found, sheet.cells.end()) << reference;
        EXPECT_EQ(found->second.type, test_case.type);
        EXPECT_EQ(found->second.value, test_case.value);
        if (test_case.type == SheetCellType::Date) {
            // Date cells must also carry the yyyy-mm-dd display format, so that the day number
            // shows as a date.
            EXPECT_EQ(found->second.shown_as, "yyyy-mm-dd");
        }
    }
    // Each row holds its one cell and nothing else: empty cells stay empty.
    EXPECT_EQ(sheet.cells.size(), SellerListColumns().size() + std::size(cases));
}

TEST(XlsxFile, HeaderRowIsFrozenAndColumnsFitTheirCells)
{
    std::vector<std::vector<Text>> const rows = {
        {"1", "a", "在线"_gbk, "http://shop.example/a-rather-long-address-of-a-shop", "杭州"_gbk, "3",
            "2010-01-02", "http://i"},
    };
    XlsxDocument const document = MakeXlsxDocument(SellerTitles(), rows);
    ASSERT_FALSE(document.failure) << *document.failure;
    Sheet const sheet = ReadBack(document.bytes);

    // Two rows: the header and the single data row.
    EXPECT_EQ(sheet.row_count, 2);
    EXPECT_EQ(sheet.frozen_rows, 1);
    for (std::size_t column = 0; column < SellerListColumns().size(); ++column) {
        std::string const reference = std::string(1, static_cast<char>('A' + column)) + "1";
        ASSERT_TRUE(sheet.cells.contains(reference)) << reference;
        EXPECT_EQ(sheet.cells.at(reference).type, SheetCellType::Text);
        EXPECT_EQ(sheet.cells.at(reference).value, SellerListColumns()[column].title);
    }
    // The address column is as wide as its address; 状态 as its title.
    ASSERT_EQ(sheet.column_widths.size(), SellerListColumns().size());
    // The width keys run one past the row's cell index. Key 4 is measured against cell 3, the long
    // address, and key 7 against the 10 characters of the date format.
    EXPECT_GT(sheet.column_widths.at(4), static_cast<double>(rows[0][3].size()));
    // The status column, sized by its short title, must stay under a quarter of the address
    // column's width.
    EXPECT_LT(sheet.column_widths.at(3), sheet.column_widths.at(4) / 4);
    EXPECT_GE(sheet.column_widths.at(7), static_cast<double>(std::string_view("yyyy-mm-dd").size()));
}

TEST(XlsxFile, IsWrittenWholeOrNotAtAllAndLeavesNoScratchFile)
{
    testing::TemporaryFolder const folder("xlsx");
    // TMPDIR points at an empty subfolder, so a scratch file left behind by the workbook writer
    // would show up there in the check at the end.
    fs::create_directory(folder / "scratch");
    ScratchFolder const scratch(folder / "scratch");
    std::vector<std::vector<Text>> const rows = {{"1", "007", "在线"_gbk}};
    std::vector<Text> const titles = {"序号"_gbk, "买家ID"_gbk, "状态"_gbk};

    fs::path const file = folder / "list.xlsx";
    // The old content must be replaced whole by the new workbook.
    testing::WriteBytes(file, "old");
    EXPECT_EQ(
        WriteListFile(file, ListFileType::Xlsx, ExportLineShape::NicknameOnly, titles, rows), std::nullopt);
    Sheet const sheet = ReadBack(testing::FileBytes(file).value_or(""));
    ASSERT_TRUE(sheet.cells.contains("B2"));
    EXPECT_EQ(sheet.cells.at("B2").value, "007");

    // The parent folder does not exist. The write must fail with a message naming the path, and it
    // must not create that folder.
    fs::path const unwritable = folder / "missing" / "list.xlsx";
    auto const failure
        = WriteListFile(unwritable, ListFileType::Xlsx, ExportLineShape::NicknameOnly, titles, rows);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->starts_with("cannot write " + unwritable.string())) << *failure;
    EXPECT_FALSE(fs::exists(folder / "missing"));

    EXPECT_TRUE(fs::is_empty(folder / "scratch"));
    // Only the scratch folder and list.xlsx remain, so no temporary file is left beside the list.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

// Only the last extension counts, in any letter case. "a.xlsx.txt", ".xls" and a bare "xlsx" with
// no dot all fall back to Text.
TEST(ListFile, TheNameChoosesTheType)
{
    struct Case {
        char const* name;
        ListFileType type;
    } const cases[] = {
        {"a.xlsx", ListFileType::Xlsx},
        {"a.XLSX", ListFileType::Xlsx},
        {"a.xLsX", ListFileType::Xlsx},
        {"a.csv", ListFileType::Csv},
        {"a.txt", ListFileType::Text},
        {"a.xls", ListFileType::Text},
        {"a.xlsx.txt", ListFileType::Text},
        {"xlsx", ListFileType::Text},
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(ListFileTypeOf(test_case.name), test_case.type) << test_case.name;
}

}
}
