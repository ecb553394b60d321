// A result list as a spreadsheet workbook (.xlsx): typed cells, so that a spreadsheet keeps a
// nickname such as 007 as written and reads an opening date as a date.
#pragma once

#include "text/gbk.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The bytes of an .xlsx file, or why none could be made.
struct XlsxDocument {
    std::string bytes;
    std::optional<std::string> failure;
};

// Why a build without libxlsxwriter (the Windows build) makes no workbook.
constexpr std::string_view XlsxMissingReason = "spreadsheet files (.xlsx) are not part of this build";

// Whether this build writes workbooks, so that a command can refuse the format before a run
// whose rows it could not save.
bool XlsxIsPartOfThisBuild();

// One sheet: the column titles (GBK) as its frozen header row, then every row (GBK cells,
// column 0 first). A cell is typed by its column's title: the row number a number, the
// opening date a date shown yyyy-mm-dd, everything else text; a cell that does not read as
// its column's type is text, an empty cell stays empty. Each column is as wide as its widest
// cell. The workbook is written to a new file in the system's temporary folder, read back and
// removed: the caller writes the bytes where they belong, whole.
XlsxDocument MakeXlsxDocument(std::span<Text const> titles, std::span<std::vector<Text> const> rows);

}
