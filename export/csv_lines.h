// A result list as a spreadsheet reads it: RFC 4180 lines in UTF-8, every column from 序号 on.
#pragma once

#include "text/gbk.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

constexpr std::string_view CsvLineEnd = "\r\n";
// Spreadsheet programs read a CSV file as UTF-8 only when it begins with the byte-order mark.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

enum class ByteOrderMark {
    Without, // the command line's standard output: the text goes on to other programs
    With, // a file for spreadsheet programs
};

// GBK cells (column titles, or a row's cells column 0 first) as one CSV record, with its line
// end.
std::string CsvRecord(std::span<Text const> cells);

// The whole list as a CSV text: the header record of the column titles, then every row.
std::string CsvDocument(
    std::span<Text const> titles, std::span<std::vector<Text> const> rows, ByteOrderMark mark);

// A field as RFC 4180 writes it: as it is, or in double quotes (inner quotes doubled) when it
// holds a comma, a double quote, a line break or a blank at either end. A field that begins
// with "=", "+", "-", "@", TAB or CR, which a spreadsheet would run as a formula, is quoted
// with a "'" before it.
std::string CsvField(std::string_view utf8);

}
