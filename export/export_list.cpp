#include "export/export_list.h"

#include "collect/run_recorder.h"
#include "export/csv_lines.h"
#include "export/export_lines.h"
#include "export/save_file_request.h"
#include "export/whole_file.h"
#include "form/desktop.h"
#include "form/program_file.h"
#include "form/status_log.h"
#include "text/letter_case.h"

namespace velmora {

namespace {

enum class ExportedList {
    Buyers,
    Sellers,
};

// The save dialog's second file type, beside the text file.
FileFilter const& CsvFileFilter()
{
    static FileFilter const filter {"CSV 表格"_gbk, "*.csv"};
    return filter;
}

bool IsCsvName(std::filesystem::path const& path)
{
    return EqualsIgnoringCase(path.extension().string(), ".csv");
}

// The rows of a list as it shows them, column 0 first. The row count is taken once: rows that
// a running collection adds meanwhile wait for the next export.
std::vector<std::vector<Text>> ListRows(Form const& form, Control list)
{
    int const row_count = form.RowCount(list);
    std::vector<std::vector<Text>> rows(static_cast<std::size_t>(row_count));
    for (int row = 0; row < row_count; ++row) {
        for (int column = 0; column < ListColumnCount(list); ++column)
            rows[static_cast<std::size_t>(row)].push_back(form.Cell(list, row, column));
    }
    return rows;
}

std::vector<Text> ListTitles(Form const& form, Control list)
{
    std::vector<Text> titles;
    for (int column = 0; column < ListColumnCount(list); ++column)
        titles.push_back(form.ColumnTitle(list, column));
    return titles;
}

// The text file: the list's export lines after what the file already holds. A file that is
// there but cannot be read, or holds a NUL byte, is not replaced: its content would be lost.
bool SaveTextFile(Session& session, ExportedList list, std::filesystem::path const& path)
{
    ExistingFile const existing = ReadWholeFile(path);
    if (existing.outcome == ReadOutcome::Failed)
        return false;
    // The file is read as text, which ends at a NUL byte: appending would drop the rest of it.
    if (existing.outcome == ReadOutcome::Read && existing.bytes.find('\0') != std::string::npos) {
        TimedMessageBox(session.desktop, "文件中含有空字节，不能在后面追加，文件没有更改。"_gbk);
        return false;
    }
    bool const buyers = list == ExportedList::Buyers;
    Text const lines = ExportLines(buyers ? ExportLineShape::NicknameOnly : ExportLineShape::AllColumns,
        ListRows(session.form, buyers ? Control::超级列表框1 : Control::超级列表框店铺));
    std::optional<std::string_view> existing_content;
    if (existing.outcome == ReadOutcome::Read)
        existing_content = existing.bytes;
    return !WriteWholeFile(path, CombinedExportText(existing_content, lines));
}

void ExportList(Session& session, ExportedList list)
{
    Text const& default_name = list == ExportedList::Buyers ? "买家信息"_gbk : "卖家信息"_gbk;
    SaveFileRequest request
        = PrepareSaveFileRequest("文本文件丨*.txt"_gbk, RunningProgramFile().directory, default_name);
    request.filters.push_back(CsvFileFilter());
    std::filesystem::path const path = session.save_file_chooser
        ? session.save_file_chooser->ChooseSaveFile(request)
        : std::filesystem::path();
    if (path.empty())
        return;

    Control const list_control
        = list == ExportedList::Buyers ? Control::超级列表框1 : Control::超级列表框店铺;
    // A CSV file is a table of its own: a header and the rows, replacing the file (the dialog
    // has asked before an existing file is replaced); appending would put a second header in
    // the middle of the table.
    bool const saved = IsCsvName(path) ? !WriteWholeFile(path,
                           CsvDocument(ListTitles(session.form, list_control),
                               ListRows(session.form, list_control), ByteOrderMark::With))
                                       : SaveTextFile(session, list, path);
    StatusLog(session.form, saved ? "文件已经保存。。。"_gbk : "文件保存失败。。。"_gbk);
    // A run still going on lists more rows after these: only the rows saved count as exported.
    if (saved && session.run_recorder)
        session.run_recorder->ListExported(
            DefinitionOf(list_control).name, session.form.RowCount(list_control));
}

}

void ExportBuyers(Session& session)
{
    ExportList(session, ExportedList::Buyers);
}

void ExportSellers(Session& session)
{
    ExportList(session, ExportedList::Sellers);
}

}
