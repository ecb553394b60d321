// Writing a result list the way the command line asks for.
#pragma once

#include "cli/command_line.h"
#include "form/form.h"

#include <ostream>
#include <string>

namespace velmora::cli {

// What comes before the first row: csv's header row of column titles; nothing otherwise.
std::string FormatHeader(Form const& form, Control list, OutputFormat format);

// One row with its line end: tsv is UTF-8 with every column from 序号 on, tab-separated, LF;
// csv the same columns as RFC 4180 records, CR LF; export the export file's line, GBK, CR LF.
std::string FormatRow(Form const& form, Control list, int row, OutputFormat format);

// The header and every row.
std::string FormatRows(Form const& form, Control list, OutputFormat format);

// Writes the rows of a list to a stream while a run lists them, each flushed as it is written,
// so that a pipe's reader has every row as soon as it is complete.
class RowStream {
public:
    RowStream(Form const& form, Control list, OutputFormat format, std::ostream& sink);

    // Writes the rows not yet written among the first complete_rows of the list.
    void WriteUpTo(int complete_rows);
    // Writes every row not yet written (the header too when there is none).
    void WriteAll();
    // Rows listed from now on are not written: a run cut off at once may list a last row whose
    // lookups were cut short.
    void Close() { m_closed = true; }

    // Whether a write failed (a full disk, a closed output).
    bool Failed() const { return m_failed; }

private:
    void WriteHeaderOnce();
    void Write(std::string const& bytes);

    Form const& m_form;
    Control m_list;
    OutputFormat m_format;
    std::ostream& m_sink;
    int m_written {0};
    bool m_header_written {false};
    bool m_closed {false};
    bool m_failed {false};
};

} // namespace velmora::cli
