#include "export/csv_lines.h"

namespace velmora {

std::string CsvField(std::string_view utf8)
{
    // A spreadsheet takes a cell that begins with one of these as a formula (or, for TAB and
    // CR, strips them and may then see one): a leading apostrophe keeps the cell text.
    constexpr std::string_view FormulaStarts = "=+-@\t\r";
    bool const guarded = !utf8.empty() && FormulaStarts.find(utf8.front()) != std::string_view::npos;
    bool const quoted = guarded || utf8.find_first_of(",\"\r\n") != std::string_view::npos
        || (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quoted)
        return std::string(utf8);
    std::string field = guarded ? "\"'" : "\"";
    for (char character : utf8) {
        if (character == '"')
            field += '"';
        field += character;
    }
    field += '"';
    return field;
}

std::string CsvRecord(std::span<Text const> cells)
{
    std::string record;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (column > 0)
            record += ',';
        record += CsvField(GbkToUtf8(cells[column]));
    }
    record += CsvLineEnd;
    return record;
}

std::string CsvDocument(
    std::span<Text const> titles, std::span<std::vector<Text> const> rows, ByteOrderMark mark)
{
    std::string document = mark == ByteOrderMark::With ? std::string(Utf8ByteOrderMark) : std::string();
    document += CsvRecord(titles);
    for (auto const& row : rows)
        document += CsvRecord(row);
    return document;
}

}
