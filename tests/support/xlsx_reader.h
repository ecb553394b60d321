// A small reader of .xlsx files for the tests: the zip container's parts and the first
// sheet's cells as a spreadsheet program reads them, with their types, so that a test can
// say "text", "number" or "date" about a cell without a spreadsheet program.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::testing {

// Every part of a zip file by name, inflated; or why the bytes are no zip file.
std::variant<std::map<std::string, std::string>, std::string> ZipParts(std::string_view bytes);

enum class SheetCellType {
    Text, // a shared or inline string
    Number,
    Date, // a number shown by a date format
};

struct SheetCell {
    SheetCellType type;
    std::string value; // the text (UTF-8), or the number as written
    std::string shown_as; // the number format's code, for numbers and dates
};

struct Sheet {
    // Rows from 1, columns from A; a cell not written is absent.
    std::map<std::string, SheetCell> cells; // by reference: "A1", "G2"
    int frozen_rows {0};
    std::map<int, double> column_widths; // by column from 1
    int row_count {0};
};

// The first sheet of an .xlsx file; or why it cannot be read.
std::variant<Sheet, std::string> ReadFirstSheet(std::string_view xlsx_bytes);

}
