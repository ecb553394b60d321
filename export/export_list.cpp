#include "export/export_list.h"

#include "collect/run_recorder.h"
#include "export/list_file.h"
#include "export/save_file_request.h"
#include "export/whole_file.h"
#include "form/desktop.h"
#include "form/program_file.h"
#include "form/status_log.h"

namespace velmora {

namespace {

enum class ExportedList {
    Buyers,
    Sellers,
};

// The save dialog's types beside the text file. Each replaces a file that is there, after
// the dialog's own question.
FileFilter const& CsvFileFilter()
{
    static FileFilter const filter {"CSV 表格"_gbk, "*.csv"};
    return filter;
}

FileFilter const& XlsxFileFilter()
{
    static FileFilter const filter {"Excel 工作簿"_gbk, "*.xlsx"};
    return filter;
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

// What becomes of a text file that is there already.
enum class ExistingTextFile {
    Append,
    Replace,
    Cancel,
};

// The one question before a text file that is there is written: 是 appends after its rows
// (the default, as every export of the list has done), 否 replaces it, 取消 saves nothing. A
// box that cannot be shown, or closes by its time, leaves the default.
ExistingTextFile AskAboutExistingTextFile(Desktop& desktop, std::filesystem::path const& path)
{
    Text const question = "文件“"_gbk + TextFromPath(path) + "”已经存在。\r\n\r\n"_gbk
        + "是：把数据追加到原有内容的后面\r\n"_gbk + "否：替换原有内容\r\n"_gbk + "取消：不保存"_gbk;
    switch (desktop.ShowMessageBox(question, StyleYesNoCancel | StyleQuestion, "保存文件"_gbk, 0)) {
    case MessageBoxAnswer::No:
        return ExistingTextFile::Replace;
    case MessageBoxAnswer::Cancel:
        return ExistingTextFile::Cancel;
    default:
        return ExistingTextFile::Append;
    }
}

enum class SaveOutcome {
    Saved,
    Failed,
    Cancelled,
};

// The text file: the list's export lines after what the file already holds, or in its place
// when the user says so. A file that is there but cannot be read, or holds a NUL byte, is not
// written: it is no text file of ours, and appending would lose its content.
SaveOutcome SaveTextFile(Session& session, Control list, std::filesystem::path const& path)
{
    ExistingFile const existing = ReadWholeFile(path);
    if (existing.outcome == ReadOutcome::Failed)
        return SaveOutcome::Failed;
    // The file is read as text, which ends at a NUL byte: appending would drop the rest of it.
    if (existing.outcome == ReadOutcome::Read && existing.bytes.find('\0') != std::string::npos) {
        TimedMessageBox(session.desktop, "文件中含有空字节，不能在后面追加，文件没有更改。"_gbk);
        return SaveOutcome::Failed;
    }
    std::optional<std::string_view> text_before;
    if (existing.outcome == ReadOutcome::Read) {
        switch (AskAboutExistingTextFile(session.desktop, path)) {
        case ExistingTextFile::Cancel:
            return SaveOutcome::Cancelled;
        case ExistingTextFile::Append:
            text_before = existing.bytes;
            break;
        case ExistingTextFile::Replace:
            break;
        }
    }
    bool const buyers = list == Control::超级列表框1;
    return WriteListFile(path, ListFileType::Text,
               buyers ? ExportLineShape::NicknameOnly : ExportLineShape::AllColumns, {},
               ListRows(session.form, list), text_before)
        ? SaveOutcome::Failed
        : SaveOutcome::Saved;
}

SaveOutcome SaveListFile(Session& session, Control list, std::filesystem::path const& path)
{
    ListFileType const type = ListFileTypeOf(path);
    if (type == ListFileType::Text)
        return SaveTextFile(session, list, path);
    // A table of its own: a header and the rows, replacing the file (the dialog has asked);
    // appending would put a second header in the middle of it.
    return WriteListFile(path, type, ExportLineShape::AllColumns, ListTitles(session.form, list),
               ListRows(session.form, list))
        ? SaveOutcome::Failed
        : SaveOutcome::Saved;
}

void ExportList(Session& session, ExportedList list)
{
    Text const& default_name = list == ExportedList::Buyers ? "买家信息"_gbk : "卖家信息"_gbk;
    SaveFileRequest request
        = PrepareSaveFileRequest("文本文件丨*.txt"_gbk, RunningProgramFile().directory, default_name);
    // The export asks its own question before a text file is written: append or replace.
    for (FileFilter& filter : request.filters)
        filter.overwrite = OverwriteQuestion::Caller;
    request.filters.push_back(CsvFileFilter());
    request.filters.push_back(XlsxFileFilter());
    std::filesystem::path const path = session.save_file_chooser
        ? session.save_file_chooser->ChooseSaveFile(request)
        : std::filesystem::path();
    if (path.empty())
        return;

    Control const list_control
        = list == ExportedList::Buyers ? Control::超级列表框1 : Control::超级列表框店铺;
    SaveOutcome const outcome = SaveListFile(session, list_control, path);
    if (outcome == SaveOutcome::Cancelled)
        return;
    bool const saved = outcome == SaveOutcome::Saved;
    StatusLog(session.form, saved ? "文件已经保存。。。"_gbk : "文件保存失败。。。"_gbk);
    if (!saved)
        return;
    // A run still going on lists more rows after these: only the rows saved count as exported.
    if (session.run_recorder)
        session.run_recorder->ListExported(
            DefinitionOf(list_control).name, session.form.RowCount(list_control));
    // The log panel is often closed: the message names the file, so that the user can find it.
    TimedMessageBox(session.desktop,
        "文件已经保存到：\r\n"_gbk + TextFromPath(std::filesystem::absolute(path)),
        StyleOk | StyleInformation);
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
