// The text of an export file: one line per list row, CR LF after each, GBK bytes.
#pragma once

#include "collect/collector_info.h"
#include "text/gbk.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

constexpr std::string_view ExportLineEnd = "\r\n";

// The line of one row (its cells as the list shows them, column 0 first), without its line
// end: column 1 alone for NicknameOnly; columns 1 to 7 joined by one blank each for
// AllColumns, where an empty cell contributes nothing, so its neighbouring blanks stand side
// by side.
Text ExportLine(ExportLineShape shape, std::span<Text const> cells);

// The lines of every row, each followed by its line end.
Text ExportLines(ExportLineShape shape, std::span<std::vector<Text> const> rows);

// What is written when the file already holds existing_content (absent: no file): its
// content up to a first NUL byte, CR LF, then the new lines.
Text CombinedExportText(std::optional<std::string_view> existing_content, std::string_view new_lines);

}
