#include "cli/row_output.h"

#include "export/csv_lines.h"
#include "export/export_lines.h"

namespace velmora::cli {

std::string FormatHeader(Form const& form, Control list, OutputFormat format)
{
    return format == OutputFormat::Csv ? CsvHeaderLine(form, list) : std::string();
}

std::string FormatRow(Form const& form, Control list, int row, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Export: {
        bool const buyers = list == Control::超级列表框1;
        return (buyers ? BuyerExportLine(form, row) : SellerExportLine(form, row))
            + std::string(ExportLineEnd);
    }
    case OutputFormat::Csv:
        return CsvRowLine(form, list, row);
    case OutputFormat::Tsv:
        break;
    }
    std::string line;
    for (int column = 0; column < ListColumnCount(list); ++column) {
        if (column > 0)
            line += '\t';
        line += GbkToUtf8(form.Cell(list, row, column));
    }
    line += '\n';
    return line;
}

std::string FormatRows(Form const& form, Control list, OutputFormat format)
{
    // The same writer as the window's CSV export, which only adds the byte-order mark.
    if (format == OutputFormat::Csv)
        return CsvDocument(form, list, ByteOrderMark::Without);
    std::string text = FormatHeader(form, list, format);
    for (int row = 0; row < form.RowCount(list); ++row)
        text += FormatRow(form, list, row, format);
    return text;
}

RowStream::RowStream(Form const& form, Control list, OutputFormat format, std::ostream& sink)
    : m_form(form)
    , m_list(list)
    , m_format(format)
    , m_sink(sink)
{
}

void RowStream::WriteUpTo(int complete_rows)
{
    if (m_closed || m_failed)
        return;
    for (; m_written < complete_rows && !m_failed; ++m_written) {
        WriteHeaderOnce();
        Write(FormatRow(m_form, m_list, m_written, m_format));
    }
}

void RowStream::WriteAll()
{
    WriteUpTo(m_form.RowCount(m_list));
    if (!m_failed)
        WriteHeaderOnce();
}

void RowStream::WriteHeaderOnce()
{
    if (m_header_written)
        return;
    m_header_written = true;
    if (std::string header = FormatHeader(m_form, m_list, m_format); !header.empty())
        Write(header);
}

void RowStream::Write(std::string const& bytes)
{
    m_sink << bytes << std::flush;
    if (!m_sink)
        m_failed = true;
}

} // namespace velmora::cli
