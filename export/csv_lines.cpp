#include "export/csv_lines.h"

#include "form/controls.h"

namespace velmora {

namespace {

template<typename CellText> std::string CsvRecord(int columns, CellText cell_text)
{
    std::string record;
    for (int column = 0; column < columns; ++column) {
        if (column > 0)
            record += ',';
        record += CsvField(GbkToUtf8(cell_text(column)));
    }
    record += CsvLineEnd;
    return record;
}

}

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

std::string CsvHeaderLine(Form const& form, Control list)
{
    return CsvRecord(ListColumnCount(list), [&](int column) { return form.ColumnTitle(list, column); });
}

std::string CsvRowLine(Form const& form, Control list, int row)
{
    return CsvRecord(ListColumnCount(list), [&](int column) { return form.Cell(list, row, column); });
}

std::string CsvDocument(Form const& form, Control list, ByteOrderMark mark)
{
    std::string document = mark == ByteOrderMark::With ? std::string(Utf8ByteOrderMark) : std::string();
    document += CsvHeaderLine(form, list);
    for (int row = 0; row < form.RowCount(list); ++row)
        document += CsvRowLine(form, list, row);
    return document;
}

}
