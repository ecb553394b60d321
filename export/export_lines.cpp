/*
 * Builds export text from list rows. Each row becomes one line of chosen cells, every line ends in
 * CR LF, and earlier file content can be put in front of the new lines.
 */
#include "export/export_lines.h"

namespace velmora {

namespace {

constexpr std::size_t NicknameColumn = 1;
constexpr std::size_t FirstSellerColumn = 1;
constexpr std::size_t LastSellerColumn = 7;

// A row shorter than the column asked for yields an empty cell instead of reading past its end.
Text CellAt(std::span<Text const> cells, std::size_t column)
{
    return column < cells.size() ? cells[column] : Text();
}

}

Text ExportLine(ExportLineShape shape, std::span<Text const> cells)
{
    if (shape == ExportLineShape::NicknameOnly)
        return CellAt(cells, NicknameColumn);
    Text line = CellAt(cells, FirstSellerColumn);
    for (std::size_t column = FirstSellerColumn + 1; column <= LastSellerColumn; ++column) {
        line += ' ';
        line += CellAt(cells, column);
    }
    return line;
}

Text ExportLines(ExportLineShape shape, std::span<std::vector<Text> const> rows)
{
    Text text;
    for (auto const& row : rows) {
        text += ExportLine(shape, row);
        text += ExportLineEnd;
    }
    return text;
}

Text CombinedExportText(std::optional<std::string_view> existing_content, std::string_view new_lines)
{
    Text text;
    if (existing_content) {
        // Only the part before a first NUL byte is kept, so "ab\0cd" gives text that starts
        // "ab\r\n".
        std::string_view const content = existing_content->substr(0, existing_content->find('\0'));
        text.append(content);
        text.append(ExportLineEnd);
    }
    text.append(new_lines);
    return text;
}

}
