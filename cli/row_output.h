// Writing rows the way the command line asks for.
#pragma once

#include "cli/command_line.h"
#include "collect/collector_info.h"
#include "text/gbk.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace velmora::cli {

// How rows are written: the format, the list's column titles (csv's header) and the shape of
// an export line.
struct RowFormat {
    OutputFormat format {OutputFormat::Tsv};
    std::vector<Text> titles;
    ExportLineShape export_line {ExportLineShape::AllColumns};
};

// What comes before the first row: csv's header row of column titles; nothing otherwise.
std::string FormatHeader(RowFormat const& format);

// One row (its cells as the list shows them, column 0 first) with its line end: tsv is UTF-8
// with every column, tab-separated, LF; csv the same columns as an RFC 4180 record, CR LF;
// export the export file's line, GBK, CR LF.
std::string FormatRow(RowFormat const& format, std::span<Text const> cells);

// The header and every row.
std::string FormatRows(RowFormat const& format, std::span<std::vector<Text> const> rows);

// Writes the --output file whole: the bytes written for it, or for xlsx the workbook of rows.
// None when written, else why not.
std::optional<std::string> WriteOutputFile(std::filesystem::path const& path, RowFormat const& format,
    std::string_view bytes, std::span<std::vector<Text> const> rows);

// Writes rows to a stream while a run makes them, each flushed as it is written, so that a
// pipe's reader has every row as soon as it is complete.
class RowStream {
public:
    RowStream(RowFormat format, std::ostream& sink);

    // Writes one row (the header first, once).
    void Write(std::span<Text const> cells);
    // Writes the header when no row has brought it.
    void Finish();
    // Rows made from now on are not written: a run cut off at once may make a last row whose
    // lookups were cut short.
    void Close() { m_closed = true; }

    // Whether a write failed (a full disk, a closed output).
    bool Failed() const { return m_failed; }
    int RowsWritten() const { return m_written; }
    // The rows of a format that is written whole at the end (xlsx), kept instead of written.
    std::span<std::vector<Text> const> KeptRows() const { return m_kept; }

private:
    void WriteHeaderOnce();
    void WriteBytes(std::string const& bytes);

    RowFormat m_format;
    std::ostream& m_sink;
    std::vector<std::vector<Text>> m_kept;
    int m_written {0};
    bool m_header_written {false};
    bool m_closed {false};
    bool m_failed {false};
};

} // namespace velmora::cli
