#include "app/click_dispatch.h"
#include "export/list_file.h"
#include "export/save_file_request.h"
#include "export/whole_file.h"
#include "form/memory_form.h"
#include "form/program_file.h"
#include "form/session.h"
#include "support/files.h"
#include "support/ordinary_user.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace velmora {

void PrintTo(FileFilter const& filter, std::ostream* out)
{
    *out << "{" << GbkToUtf8(filter.display_name) << ", " << GbkToUtf8(filter.pattern) << "}";
}

namespace {

namespace fs = std::filesystem;

using testing::AsOrdinaryUser;
using testing::FileBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// Answers the save dialog with one path and keeps the request it was shown.
class AnsweringChooser final : public SaveFileChooser {
public:
    explicit AnsweringChooser(fs::path answer)
        : m_answer(std::move(answer))
    {
    }
    fs::path ChooseSaveFile(SaveFileRequest const& request) override
    {
        requests.push_back(request);
        return m_answer;
    }
    std::vector<SaveFileRequest> requests;

private:
    Text m_answer;
};

using Row = std::vector<Text>;

struct ExportWorld {
    MemoryForm form;
    WindowlessEventPump pump;
    testing::RecordingDesktop desktop;
    Session session {form, pump, desktop, Endpoints::Marketplace()};

    void AddRow(Control list, Row const& cells)
    {
        int const row = form.RowCount(list);
        form.InsertRow(list, row, DecimalRowNumber(row + 1));
        for (std::size_t column = 0; column < cells.size(); ++column)
            form.SetCell(list, row, static_cast<int>(column) + 1, cells[column]);
    }
    static Text DecimalRowNumber(int number) { return std::to_string(number); }

    Text Log() const { return form.GetText(Control::编辑框提示); }
};

Text LogLine(Text const& line)
{
    return "\xA1\xA4" + line + "\r\n";
}

enum class Button {
    Buyers,
    Sellers,
};

Control ButtonControl(Button button)
{
    return button == Button::Buyers ? Control::按钮提取买家 : Control::按钮提取卖家;
}

Control ListControl(Button button)
{
    return button == Button::Buyers ? Control::超级列表框1 : Control::超级列表框店铺;
}

struct ExportCase {
    char const* name;
    Button button;
    std::vector<Row> rows;
    std::optional<std::string> existing; // the file's content before the first export
    int exports;
    std::string expected;
};

TEST(Export, WritesTheListLinesAfterWhatTheFileHeld)
{
    Text const 王 = "王小二"_gbk;
    Text const 李 = "李四"_gbk;
    Text const 在线 = "在线"_gbk;
    ExportCase const cases[] = {
        {"empty list to a new file", Button::Buyers, {}, std::nullopt, 1, ""},
        {"empty list to an existing file", Button::Sellers, {}, "old\r\n", 1, "old\r\n\r\n"},
        {"buyer file holds nicknames only, in list order", Button::Buyers,
            {{王, 在线}, {李, "离线"_gbk}, {"a b", " -  "}}, std::nullopt, 1,
            王 + "\r\n" + 李 + "\r\na b\r\n"},
        {"two exports into one file leave one empty line between the blocks", Button::Buyers, {{王}, {李}},
            std::nullopt, 2, 王 + "\r\n" + 李 + "\r\n\r\n" + 王 + "\r\n" + 李 + "\r\n"},
        {"seller row: columns 1 to 7, one blank each", Button::Sellers,
            {{王, 在线, "t", "杭州"_gbk, "3", "2010-01-02", "http://i"}}, std::nullopt, 1,
            王 + " " + 在线 + " t " + "杭州"_gbk + " 3 2010-01-02 http://i\r\n"},
        {"empty credit and date cells put their blanks side by side", Button::Sellers,
            {{王, 在线, "t", "x", "", "", "http://i"}}, std::nullopt, 1,
            王 + " " + 在线 + " t x   http://i\r\n"},
        {"a seller row of empty cells is six blanks", Button::Sellers, {{"", "", "", "", "", "", ""}},
            std::nullopt, 1, "      \r\n"},
        {"seller export after existing content", Button::Sellers, {{"a", "b", "c", "d", "e", "f", "g"}}, "x",
            1, "x\r\na b c d e f g\r\n"},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        TemporaryFolder folder;
        fs::path const file = folder.Path() / testing::PathFromText("买家信息.txt"_gbk);
        if (test_case.existing)
            WriteBytes(file, *test_case.existing);
        ExportWorld world;
        for (auto const& row : test_case.rows)
            world.AddRow(ListControl(test_case.button), row);
        AnsweringChooser chooser(file);
        world.session.save_file_chooser = &chooser;

        Text expected_log;
        for (int run = 0; run < test_case.exports; ++run) {
            OnClick(world.session, ButtonControl(test_case.button));
            expected_log += LogLine("文件已经保存。。。"_gbk);
        }
        EXPECT_EQ(FileBytes(file), test_case.expected);
        EXPECT_EQ(world.Log(), expected_log);
        // Only the target is left in the folder: no temporary file stays behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
}

// A name ending in .csv, its letters in any case, chooses the CSV file (UTF-8 with a byte-order
// mark) instead of the text file.
TEST(Export, ANameEndingInCsvInAnyCaseWritesCsv)
{
    auto exported = [](fs::path const& name) {
        TemporaryFolder folder("export-csv");
        ExportWorld world;
        world.AddRow(Control::超级列表框1, {"买家一"_gbk, "在线"_gbk});
        AnsweringChooser chooser(folder / name);
        world.session.save_file_chooser = &chooser;
        OnClick(world.session, Control::按钮提取买家);
        return FileBytes(folder / name).value_or("");
    };
    std::string const csv = exported("list.csv");
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF")) << csv;
    EXPECT_NE(csv, exported("list.txt"));
    EXPECT_NE(csv, exported("list.csvx"));
    for (char const* name : {"list.CSV", "list.Csv", "LIST.cSv"})
        EXPECT_EQ(exported(name), csv) << name;
}

// A text file is appended to by reading it as text, which ends at a NUL byte: the rest would be
// lost. Such a file is left as it is, a timed message says why and the log says the save failed.
TEST(Export, RefusesToAppendToAFileHoldingANul)
{
    struct Case {
        char const* name;
        Button button;
        std::string existing;
    };
    Case const cases[] = {
        {"a NUL in the middle", Button::Buyers, std::string("ab\0cd\r\n", 7)},
        {"a NUL first", Button::Sellers, std::string("\0PNG binary", 11)},
        {"a NUL last", Button::Buyers, std::string("old\r\n\0", 6)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        fs::path const file = folder.Path() / "list.txt";
        WriteBytes(file, c.existing);
        ExportWorld world;
        world.AddRow(ListControl(c.button), {"王小二"_gbk, "在线"_gbk});
        AnsweringChooser chooser(file);
        world.session.save_file_chooser = &chooser;
        OnClick(world.session, ButtonControl(c.button));

        EXPECT_EQ(FileBytes(file), c.existing);
        EXPECT_EQ(world.Log(), LogLine("文件保存失败。。。"_gbk));
        ASSERT_EQ(world.desktop.message_boxes.size(), 1u);
        EXPECT_EQ(GbkToUtf8(world.desktop.message_boxes[0].text),
            " 文件中含有空字节，不能在后面追加，文件没有更改。 ");
        EXPECT_EQ(world.desktop.message_boxes[0].limit_milliseconds, DefaultMessageBoxLimitMilliseconds);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
}

// A text file that is there brings one question, whose answer decides: 是 appends after the
// old rows, 否 replaces them, 取消 leaves the file and the log as they were. The file is then
// named in a timed message, with its full path.
TEST(Export, AnExistingTextFileIsAppendedToReplacedOrLeftAsTheUserAnswers)
{
    struct Case {
        char const* name;
        MessageBoxAnswer answer;
        std::string expected;
        bool saved;
    };
    std::string const old_rows = "old\r\n";
    std::string const new_rows = "王小二"_gbk + "\r\n";
    Case const cases[] = {
        {"是 appends", MessageBoxAnswer::Yes, old_rows + "\r\n" + new_rows, true},
        {"否 replaces", MessageBoxAnswer::No, new_rows, true},
        {"取消 leaves the file", MessageBoxAnswer::Cancel, old_rows, false},
        {"a question that timed out keeps the default", MessageBoxAnswer::TimedOut,
            old_rows + "\r\n" + new_rows, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        fs::path const file = folder / "list.txt";
        WriteBytes(file, old_rows);
        ExportWorld world;
        world.AddRow(Control::超级列表框1, {"王小二"_gbk, "在线"_gbk});
        AnsweringChooser chooser(file);
        world.session.save_file_chooser = &chooser;
        world.desktop.next_answer = c.answer;
        OnClick(world.session, Control::按钮提取买家);

        EXPECT_EQ(FileBytes(file), c.expected);
        EXPECT_EQ(world.Log(), c.saved ? LogLine("文件已经保存。。。"_gbk) : "");
        ASSERT_EQ(world.desktop.message_boxes.size(), c.saved ? 2u : 1u);
        auto const& question = world.desktop.message_boxes[0];
        EXPECT_EQ(question.style, StyleYesNoCancel | StyleQuestion);
        EXPECT_EQ(question.limit_milliseconds, 0);
        std::string const asked = GbkToUtf8(question.text);
        for (char const* says :
            {"已经存在", "是：把数据追加到原有内容的后面", "否：替换原有内容", "取消：不保存"})
            EXPECT_NE(asked.find(says), std::string::npos) << asked;
        EXPECT_NE(asked.find(file.string()), std::string::npos) << asked;
        if (c.saved) {
            auto const& told = world.desktop.message_boxes[1];
            EXPECT_EQ(GbkToUtf8(told.text), " 文件已经保存到：\r\n" + file.string() + " ");
            EXPECT_EQ(told.limit_milliseconds, DefaultMessageBoxLimitMilliseconds);
        }
    }
}

// CSV and spreadsheet files are tables of their own: they replace the file without the text
// file's question (the save dialog asked).
TEST(Export, TablesReplaceTheFileWithoutTheTextFilesQuestion)
{
    for (char const* name : {"list.csv", "list.xlsx"}) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        fs::path const file = folder / name;
        WriteBytes(file, "old");
        ExportWorld world;
        world.AddRow(Control::超级列表框1, {"007", "在线"_gbk});
        AnsweringChooser chooser(file);
        world.session.save_file_chooser = &chooser;
        OnClick(world.session, Control::按钮提取买家);

        std::string const bytes = FileBytes(file).value_or("");
        EXPECT_FALSE(bytes.starts_with("old"));
        EXPECT_NE(bytes.find(ListFileTypeOf(file) == ListFileType::Xlsx ? "PK" : "007"), std::string::npos);
        ASSERT_EQ(world.desktop.message_boxes.size(), 1u);
        EXPECT_TRUE(GbkToUtf8(world.desktop.message_boxes[0].text).starts_with(" 文件已经保存到："));
        EXPECT_EQ(world.Log(), LogLine("文件已经保存。。。"_gbk));
    }
}

TEST(Export, CancelledDialogWritesAndLogsNothing)
{
    TemporaryFolder folder;
    ExportWorld world;
    world.AddRow(Control::超级列表框1, {"a"});
    AnsweringChooser cancelled("");
    world.session.save_file_chooser = &cancelled;
    OnClick(world.session, Control::按钮提取买家);
    world.session.save_file_chooser = nullptr; // a window without a dialog
    OnClick(world.session, Control::按钮提取卖家);
    EXPECT_EQ(cancelled.requests.size(), 1u);
    EXPECT_EQ(world.Log(), "");
}

// Folders whose names GBK cannot hold: the file goes where the user chose it, as the file
// system names it, and nowhere else.
TEST(Export, WritesIntoFoldersWhoseNamesGbkCannotHold)
{
    for (std::u8string const folder_name : {u8"Jörg", u8"프로그램", u8"list😀"}) {
        SCOPED_TRACE(std::string(folder_name.begin(), folder_name.end()));
        TemporaryFolder root("export-names");
        fs::path const folder = root / fs::path(folder_name);
        fs::create_directories(folder);
        ExportWorld world;
        world.AddRow(Control::超级列表框1, {"买家一"_gbk, "在线"_gbk});
        AnsweringChooser chooser(folder / "list.txt");
        world.session.save_file_chooser = &chooser;

        OnClick(world.session, Control::按钮提取买家);

        EXPECT_EQ(FileBytes(folder / "list.txt"), "买家一"_gbk + "\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 1);
    }
}

TEST(Export, AsksForATextFileInTheProgramsFolder)
{
    ExportWorld world;
    AnsweringChooser chooser("");
    world.session.save_file_chooser = &chooser;
    OnClick(world.session, Control::按钮提取买家);
    OnClick(world.session, Control::按钮提取卖家);
    ASSERT_EQ(chooser.requests.size(), 2u);

    fs::path const program_folder = RunningProgramFile().directory / "";
    for (auto const& request : chooser.requests) {
        EXPECT_EQ(request.title, "保存文件"_gbk);
        EXPECT_EQ(request.filters,
            (std::vector<FileFilter> {{"文本文件"_gbk, "*.txt", OverwriteQuestion::Caller},
                {"CSV 表格"_gbk, "*.csv"}, {"Excel 工作簿"_gbk, "*.xlsx"}}));
        EXPECT_EQ(request.initial_directory, program_folder);
        EXPECT_EQ(request.default_extension, "txt");
        EXPECT_TRUE(request.confirm_overwrite);
        EXPECT_TRUE(request.folder_must_exist);
    }
    EXPECT_EQ(chooser.requests[0].default_name, "买家信息"_gbk);
    EXPECT_EQ(chooser.requests[1].default_name, "卖家信息"_gbk);
}

TEST(SaveFileRequest, PreparesFiltersAndFolder)
{
    struct Case {
        char const* name;
        Text filter_text;
        std::vector<FileFilter> filters;
    };
    Case const cases[] = {
        {"the wide separator", "文本文件丨*.txt"_gbk, {{"文本文件"_gbk, "*.txt"}}},
        {"spaces of both kinds are dropped", " 文本 文件　丨 *.txt　"_gbk, {{"文本文件"_gbk, "*.txt"}}},
        {"several pairs, either separator", "a|*.a丨b文件丨*.b"_gbk, {{"a", "*.a"}, {"b文件"_gbk, "*.b"}}},
        // D8 AD inside two other characters (xD8 ADx) is no separator.
        {"separator bytes across two characters", "\xB0\xD8\xAD\xB0|*.x", {{"\xB0\xD8\xAD\xB0", "*.x"}}},
        {"a name without a pattern is dropped", "a|*.a|b", {{"a", "*.a"}}},
    };
    for (auto const& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        EXPECT_EQ(PrepareSaveFileRequest(test_case.filter_text, "/x", "n").filters, test_case.filters);
    }

    struct FolderCase {
        fs::path given;
        fs::path prepared;
    };
    FolderCase const folders[] = {
        {"/home/a/", "/home/a/"},
        {"/home/a", "/home/a/"},
        {"/", "/"},
        // Names that GBK cannot hold stay whole.
        {u8"/home/Jörg/한국/😀", u8"/home/Jörg/한국/😀/"},
    };
    for (auto const& folder : folders)
        EXPECT_EQ(PrepareSaveFileRequest("", folder.given, "n").initial_directory, folder.prepared)
            << folder.given;
}

struct FailureWorld {
    TemporaryFolder folder;
    fs::path file = folder.Path() / "list.txt";
    ExportWorld world;
    AnsweringChooser chooser {file};

    FailureWorld()
    {
        WriteBytes(file, "old content\r\n");
        world.AddRow(Control::超级列表框1, {"a"});
        world.session.save_file_chooser = &chooser;
    }

    void ExpectOldFileKeptAndFailureLogged()
    {
        EXPECT_EQ(FileBytes(file), "old content\r\n");
        EXPECT_EQ(world.Log(), LogLine("文件保存失败。。。"_gbk));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    }
};

TEST(ExportFailure, ReadOnlyFolderKeepsTheOldFile)
{
    FailureWorld failure;
    fs::permissions(failure.folder.Path(),
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    {
        AsOrdinaryUser ordinary;
        OnClick(failure.world.session, Control::按钮提取买家);
    }
    failure.ExpectOldFileKeptAndFailureLogged();
}

TEST(ExportFailure, WriteCutShortKeepsTheOldFile)
{
    // A file-size limit below the combined text makes the write itself fail, as a full disk
    // would; it binds root as well.
    FailureWorld failure;
    rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    auto const previous_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    OnClick(failure.world.session, Control::按钮提取买家);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previous_handler);
    failure.ExpectOldFileKeptAndFailureLogged();
}

TEST(ExportFailure, FolderThatIsAFileLogsTheFailure)
{
    TemporaryFolder folder;
    WriteBytes(folder.Path() / "plain", "x");
    ExportWorld world;
    AnsweringChooser chooser(folder.Path() / "plain" / "list.txt");
    world.session.save_file_chooser = &chooser;
    OnClick(world.session, Control::按钮提取卖家);
    EXPECT_EQ(world.Log(), LogLine("文件保存失败。。。"_gbk));
    EXPECT_EQ(FileBytes(folder.Path() / "plain"), "x");
}

TEST(WriteWholeFile, KeepsPermissionsAndWritesThroughALink)
{
    TemporaryFolder folder;
    fs::path const target = folder.Path() / "target.txt";
    WriteBytes(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, folder.Path() / "link.txt");

    ASSERT_EQ(WriteWholeFile(folder.Path() / "link.txt", "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.txt"));
    EXPECT_EQ(FileBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}
}
