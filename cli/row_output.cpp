#include "cli/row_output.h"

#include "export/csv_lines.h"
#include "export/export_lines.h"
#include "export/list_file.h"
#include "export/whole_file.h"

namespace velmora::cli {

std::string FormatHeader(RowFormat const& format)
{
    return format.format == OutputFormat::Csv ? CsvRecord(format.titles) : std::string();
}

std::string FormatRow(RowFormat const& format, std::span<Text const> cells)
{
    switch (format.format) {
    case OutputFormat::Export:
        return ExportLine(format.export_line, cells) + std::string(ExportLineEnd);
    case OutputFormat::Csv:
        return CsvRecord(cells);
    case OutputFormat::Xlsx:
        return {};
    case OutputFormat::Tsv:
        break;
    }
    std::string line;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (column > 0)
            line += '\t';
        line += GbkToUtf8(cells[column]);
    }
    line += '\n';
    return line;
}

std::string FormatRows(RowFormat const& format, std::span<std::vector<Text> const> rows)
{
    // The same writer as the window's CSV export, which only adds the byte-order mark.
    if (format.format == OutputFormat::Csv)
        return CsvDocument(format.titles, rows, ByteOrderMark::Without);
    std::string text = FormatHeader(format);
    for (auto const& row : rows)
        text += FormatRow(format, row);
    return text;
}

std::optional<std::string> WriteOutputFile(std::filesystem::path const& path, RowFormat const& format,
    std::string_view bytes, std::span<std::vector<Text> const> rows)
{
    if (format.format == OutputFormat::Xlsx)
        return WriteListFile(path, ListFileType::Xlsx, format.export_line, format.titles, rows);
    return WriteWholeFile(path, bytes);
}

RowStream::RowStream(RowFormat format, std::ostream& sink)
    : m_format(std::move(format))
    , m_sink(sink)
{
}

void RowStream::Write(std::span<Text const> cells)
{
    if (m_closed || m_failed)
        return;
    WriteHeaderOnce();
    if (m_failed)
        return;
    if (m_format.format == OutputFormat::Xlsx)
        m_kept.emplace_back(cells.begin(), cells.end());
    else
        WriteBytes(FormatRow(m_format, cells));
    if (!m_failed)
        ++m_written;
}

void RowStream::Finish()
{
    if (!m_failed)
        WriteHeaderOnce();
}

void RowStream::WriteHeaderOnce()
{
    if (m_header_written)
        return;
    m_header_written = true;
    if (std::string header = FormatHeader(m_format); !header.empty())
        WriteBytes(header);
}

void RowStream::WriteBytes(std::string const& bytes)
{
    m_sink << bytes << std::flush;
    if (!m_sink)
        m_failed = true;
}

} // namespace velmora::cli
