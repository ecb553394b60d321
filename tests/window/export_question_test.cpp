// Saving a list into a text file that is there: the save dialog asks nothing of its own, one
// question of the program's offers 是 (append, the default), 否 (replace) and 取消, and after
// a save a message names the file. Driven by mouse and keys in the real dialogs.
#include "file_dialog_hands.h"
#include "message_box_hands.h"
#include "window_fixture.h"

#include "app/qt/qt_desktop.h"
#include "export/qt/save_file_dialog.h"
#include "screenshots.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <filesystem>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

class ExportQuestion : public WindowTest {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>(
            endpoints, pump, real_desktop, WindowOptions {EmbeddedBrowsers::None, {}});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        session().save_file_chooser = &chooser;
        ShowTab(1);
        for (char const* nickname : {"007", "王小二"}) {
            int const row = form().RowCount(Control::超级列表框1);
            form().InsertRow(Control::超级列表框1, row, std::to_string(row + 1));
            form().SetCell(Control::超级列表框1, row, 1, Utf8ToGbk(nickname));
        }
    }

    QtDesktop real_desktop;
    QtSaveFileChooser chooser;
    TemporaryFolder const folder {"export-question"};
};

TEST_F(ExportQuestion, TheAnswerDecidesWhatBecomesOfTheOldRows)
{
    std::string const old_rows = "old\r\n";
    std::string const new_rows = "007\r\n" + "王小二"_gbk + "\r\n";
    struct Case {
        char const* name;
        BoxAnswer answer;
        std::string expected;
        bool saved;
    };
    Case const cases[] = {
        {"Return takes the default, 是: append", BoxAnswer::Press(Qt::Key_Return),
            old_rows + "\r\n" + new_rows, true},
        {"a click on 否: replace", BoxAnswer::ClickOn(QMessageBox::No), new_rows, true},
        {"Escape: 取消, the file stays", BoxAnswer::Press(Qt::Key_Escape), old_rows, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path const file = folder / "buyers.txt";
        WriteBytes(file, old_rows);
        std::size_t const log_size_before = form().GetText(Control::编辑框提示).size();
        {
            SaveDialogHands dialog(
                QString::fromStdString(folder.Path().string()), QStringLiteral("buyers.txt"));
            MessageBoxHands boxes({c.answer, BoxAnswer::Press(Qt::Key_Return)});
            ClickOnSurface(Control::按钮提取买家);

            EXPECT_EQ(dialog.answered, 1);
            // One question, the program's own: the dialog asked nothing before it.
            ASSERT_EQ(boxes.texts.size(), c.saved ? 2u : 1u);
            QString const question = boxes.texts[0];
            EXPECT_TRUE(question.contains(QStringLiteral("已经存在"))) << question.toStdString();
            EXPECT_TRUE(question.contains(QString::fromStdString(file.string()))) << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("是：把数据追加到原有内容的后面")));
            EXPECT_FALSE(question.contains(QStringLiteral("替换它吗"))) << question.toStdString();
            if (c.saved) {
                EXPECT_EQ(
                    boxes.texts[1].trimmed(), "文件已经保存到：\r\n" + QString::fromStdString(file.string()));
                EXPECT_TRUE(boxes.selectable[1]);
            }
            if (c.answer.by == BoxAnswer::By::Click) {
                boxes.pictures[0].save(ScreenshotPath(QStringLiteral("export_question.png")));
                if (c.saved)
                    boxes.pictures[1].save(ScreenshotPath(QStringLiteral("export_saved_message.png")));
            }
        }
        EXPECT_EQ(FileBytes(file), c.expected);
        bool const logged = form().GetText(Control::编辑框提示).size() > log_size_before;
        EXPECT_EQ(logged, c.saved);
    }
}

// The CSV and spreadsheet types replace a file that is there after the dialog's own
// question; the text file's question does not come.
TEST_F(ExportQuestion, TablesAreReplacedAfterTheDialogsQuestion)
{
    fs::path const file = folder / "buyers.xlsx";
    WriteBytes(file, "old");
    {
        SaveDialogHands dialog(QString::fromStdString(folder.Path().string()), QStringLiteral("buyers.xlsx"));
        MessageBoxHands boxes({BoxAnswer::ClickOn(QMessageBox::Yes), BoxAnswer::Press(Qt::Key_Return)});
        ClickOnSurface(Control::按钮提取买家);
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_FALSE(boxes.texts[0].contains(QStringLiteral("追加"))) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[1].contains(QString::fromStdString(file.string())));
    }
    EXPECT_TRUE(FileBytes(file).value_or("").starts_with("PK"));
}

}
}
