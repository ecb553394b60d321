// A small RFC 4180 reader for the tests: reads a CSV text back into records, as a spreadsheet
// program would, and says where the text breaks the format.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::testing {

using CsvRecord = std::vector<std::string>;

struct CsvError {
    std::size_t offset; // of the byte where reading failed
    std::string reason;
};

// Records end with CR LF (the last one may end the text without it). A field is either plain
// (no comma, quote, CR or LF) or quoted, with inner quotes doubled; anything else is an error.
std::variant<std::vector<CsvRecord>, CsvError> ReadCsv(std::string_view text);

}
