/*
 * Builds an .xlsx workbook with libxlsxwriter in a scratch file in the system temporary folder and
 * hands back its bytes. MakeXlsxDocument reserves a fresh file name, types each column by its
 * title, and passes every cell through SheetWriter, which writes it as a number, a date or UTF-8
 * text and keeps the first library error. Column widths grow to the widest cell written. A local
 * guard removes the scratch file on every return once the name exists, after its bytes are read
 * back.
 */
#include "export/xlsx_document.h"

#include "export/whole_file.h"
#include "form/controls.h"
#include "sellers/date_text.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>

namespace velmora {

namespace {

constexpr char const* SheetName = "Sheet1";
constexpr char const* DateShown = "yyyy-mm-dd";
// Column widths in characters of the default font: a GBK text's bytes are its width in
// characters (a Chinese character takes two), and a little room on either side.
constexpr double ColumnPadding = 2;
// Bounds of the clamp on each column width, padding included.
constexpr double NarrowestColumn = 6;
constexpr double WidestColumn = 80;
// A date cell is shown as yyyy-mm-dd whatever its source text, so its width is always 10
// characters.
constexpr std::size_t DateWidth = std::string_view("yyyy-mm-dd").size();

// Lets an early return close the workbook; the normal path releases it and closes it itself, so it
// is closed once.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// The whole cell must be digits, with an optional leading minus: "007" gives 7, while "12a" stops
// early and "" or a value beyond long long fails, so those cells stay text.
std::optional<double> WholeNumber(Text const& cell)
{
    long long value = 0;
    auto const [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || error != std::errc() || end != cell.data() + cell.size())
        return std::nullopt;
    return static_cast<double>(value);
}

// Splits the read date into a calendar day and the time since midnight: flooring to days keeps
// that remainder in one day, so 2010-05-03 14:30:00 gives {2010, 5, 3, 14, 30, 0}. Whole seconds
// only; any fraction is dropped.
std::optional<lxw_datetime> CalendarDate(Text const& cell)
{
    DateTime const date = ReadDateText(cell);
    if (date == UnreadableDate)
        return std::nullopt;
    auto const day = std::chrono::floor<std::chrono::days>(date);
    std::chrono::year_month_day const calendar {day};
    std::chrono::hh_mm_ss const time {date - day};
    return lxw_datetime {static_cast<int>(calendar.year()), static_cast<int>(unsigned(calendar.month())),
        static_cast<int>(unsigned(calendar.day())), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<double>(time.seconds().count())};
}

// One date format is made per workbook and shared by every date cell. Errors latch: only the first
// failing write is kept, so later successes cannot hide it.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* workbook, lxw_worksheet* sheet)
        : m_sheet(sheet)
        , m_date_format(workbook_add_format(workbook))
    {
        format_set_num_format(m_date_format, DateShown);
    }

    // Writes one cell as its column's type; returns its width in characters.
    std::size_t Write(lxw_row_t row, lxw_col_t column, CellType type, Text const& cell)
    {
        // An empty cell writes nothing and returns 0, so it never widens its column.
        if (cell.empty())
            return 0;
        // A cell that does not read as its column's type falls through to the text write below.
        if (type == CellType::Number) {
            if (auto number = WholeNumber(cell)) {
                Check(worksheet_write_number(m_sheet, row, column, *number, nullptr));
                // The width is the text's length, not the shown number's: "007" counts 3 though 7
                // is shown.
                return cell.size();
            }
        } else if (type == CellType::Date) {
            if (auto date = CalendarDate(cell)) {
                Check(worksheet_write_datetime(m_sheet, row, column, &*date, m_date_format));
                return DateWidth;
            }
        }
        // The workbook holds UTF-8, so GBK cells are converted; the width stays in GBK bytes, two
        // per Chinese character.
        Check(worksheet_write_string(m_sheet, row, column, GbkToUtf8(cell).c_str(), nullptr));
        return cell.size();
    }

    lxw_error FirstError() const { return m_error; }

private:
    void Check(lxw_error error)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    lxw_worksheet* m_sheet;
    lxw_format* m_date_format;
    lxw_error m_error {LXW_NO_ERROR};
};

}

bool XlsxIsPartOfThisBuild()
{
    return true;
}

// The name is reserved before the workbook opens it, and the guard below removes it whatever
// happens after.
XlsxDocument MakeXlsxDocument(std::span<Text const> titles, std::span<std::vector<Text> const> rows)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path const folder = fs::temp_directory_path(error);
    if (error)
        return {{}, "no temporary folder: " + error.message()};
    // A name of our own, made before the workbook writes it, so that no other file is written.
    TemporaryFile scratch = CreateTemporaryBeside(folder / "velmora.xlsx");
    if (!scratch.handle)
        return {{}, CannotWrite(folder, "no temporary file could be made")};
    // Only our handle is closed; the empty file stays, so the library reopens that same name by
    // path.
    scratch.handle.reset();
    // Runs on every return below, including after the read-back, since the bytes are moved out
    // first. A failed removal is ignored and does not change the result.
    struct Remover {
        fs::path path;
        ~Remover()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } const remover {scratch.path};

    // workbook_new may fail and give null; the sheet is then null too and the run stops.
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(scratch.path.c_str()));
    lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook.get(), SheetName) : nullptr;
    if (!sheet)
        return {{}, "the spreadsheet library could not start a workbook"};

    // Titles are converted to UTF-8 because CellTypeOfColumn compares UTF-8 titles. Each width
    // starts at the title's byte length.
    std::vector<CellType> types;
    std::vector<std::size_t> widths;
    for (Text const& title : titles) {
        types.push_back(CellTypeOfColumn(GbkToUtf8(title)));
        widths.push_back(title.size());
    }
    SheetWriter writer(workbook.get(), sheet);
    // The header row is always text, so the title 序号 is not read as a number.
    for (std::size_t column = 0; column < titles.size(); ++column)
        writer.Write(0, static_cast<lxw_col_t>(column), CellType::Text, titles[column]);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Row 0 is the header, hence row + 1. Cells past the last title are dropped; a short row
        // leaves its remaining cells empty.
        for (std::size_t column = 0; column < rows[row].size() && column < titles.size(); ++column) {
            std::size_t const width = writer.Write(static_cast<lxw_row_t>(row + 1),
                static_cast<lxw_col_t>(column), types[column], rows[row][column]);
            widths[column] = std::max(widths[column], width);
        }
    }
    // Widest cell plus 2, kept between 6 and 80: a 序号 column with title 4 bytes and numbers up to
    // 99 gets 6; a 100-byte address gets 80.
    for (std::size_t column = 0; column < widths.size(); ++column) {
        double const width
            = std::clamp(static_cast<double>(widths[column]) + ColumnPadding, NarrowestColumn, WidestColumn);
        worksheet_set_column(
            sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
    }
    // Freezes the first row, the header.
    worksheet_freeze_panes(sheet, 1, 0);

    // Closing writes the file. A write error found earlier wins over the close's own result.
    lxw_error const closed = workbook_close(workbook.release());
    lxw_error const failed = writer.FirstError() != LXW_NO_ERROR ? writer.FirstError() : closed;
    if (failed != LXW_NO_ERROR)
        return {{}, std::string("the spreadsheet could not be written: ") + lxw_strerror(failed)};
    ExistingFile written = ReadWholeFile(scratch.path);
    if (written.outcome != ReadOutcome::Read)
        return {{}, "the spreadsheet written in the temporary folder could not be read back"};
    return {std::move(written.bytes), std::nullopt};
}

}
