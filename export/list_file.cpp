/*
 * Chooses a list file's format by its extension and writes the file whole. CSV and workbook
 * content replace the file, while a text file gets the export lines after any kept earlier
 * content.
 */
#include "export/list_file.h"

#include "export/csv_lines.h"
#include "export/export_lines.h"
#include "export/whole_file.h"
#include "export/xlsx_document.h"
#include "text/letter_case.h"

namespace velmora {

ListFileType ListFileTypeOf(std::filesystem::path const& path)
{
    // The extension includes its dot, so "list.CSV" gives ".CSV" and matches in any case; a name
    // without one gives the text type.
    std::string const extension = path.extension().string();
    if (EqualsIgnoringCase(extension, ".csv"))
        return ListFileType::Csv;
    if (EqualsIgnoringCase(extension, ".xlsx"))
        return ListFileType::Xlsx;
    return ListFileType::Text;
}

std::optional<std::string> WriteListFile(std::filesystem::path const& path, ListFileType type,
    ExportLineShape shape, std::span<Text const> titles, std::span<std::vector<Text> const> rows,
    std::optional<std::string_view> text_before)
{
    switch (type) {
    case ListFileType::Csv:
        return WriteWholeFile(path, CsvDocument(titles, rows, ByteOrderMark::With));
    case ListFileType::Xlsx: {
        XlsxDocument const document = MakeXlsxDocument(titles, rows);
        // A workbook that cannot be built is reported before anything touches the file.
        if (document.failure)
            return CannotWrite(path, *document.failure);
        return WriteWholeFile(path, document.bytes);
    }
    case ListFileType::Text:
        break;
    }
    return WriteWholeFile(path, CombinedExportText(text_before, ExportLines(shape, rows)));
}

}
