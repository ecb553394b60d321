// A list saved as a file of one of the save dialog's types: the export's text file, a CSV
// table or a spreadsheet workbook.
#pragma once

#include "collect/collector_info.h"
#include "text/gbk.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ListFileType {
    Text, // the export lines, GBK, CR LF
    Csv, // UTF-8 with a byte-order mark, a header row, RFC 4180
    Xlsx, // one sheet of typed cells under a frozen header row
};

// The type a name chooses by its extension, its letters in any case: .csv and .xlsx, and the
// text file for every other name.
ListFileType ListFileTypeOf(std::filesystem::path const& path);

// Writes a list (its column titles and rows, GBK cells column 0 first) whole as a file of
// type at path, by the rules of WriteWholeFile. The text file holds the export lines of
// shape, after text_before ("文件已经存在" and the user chose to append) as
// CombinedExportText joins them. None when written, else why not.
std::optional<std::string> WriteListFile(std::filesystem::path const& path, ListFileType type,
    ExportLineShape shape, std::span<Text const> titles, std::span<std::vector<Text> const> rows,
    std::optional<std::string_view> text_before = std::nullopt);

}
