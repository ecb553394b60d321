// The window at start-up with a run that was cut off before its rows were saved: the question
// is answered with a click on its button, the rows come back numbered as they were, and saving
// them as a CSV table marks the run exported, so it is not offered again.
#include "app/qt/main_window.h"
#include "app/qt/qt_desktop.h"
#include "app/qt/qt_event_pump.h"
#include "app/qt/qt_form.h"
#include "app/qt/surface_input.h"
#include "app/window_run.h"
#include "collect/run_recorder.h"
#include "collect/run_restore.h"
#include "export/qt/save_file_dialog.h"
#include "file_dialog_hands.h"
#include "question_hands.h"
#include "screenshots.h"
#include "support/csv_reader.h"
#include "support/files.h"
#include "support/temporary_folder.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr int HandsTickMs = 20;

std::vector<Text> const ItemSearchTitles = {"序号"_gbk, "卖家ID"_gbk, "状态"_gbk, "宝贝标题"_gbk,
    "所在地"_gbk, "信用值"_gbk, "开店时间"_gbk, "宝贝地址"_gbk};

std::vector<JournalRow> const KeptRows = {
    {"1", "小丸子"_gbk, "在线"_gbk, "韩版 连衣裙, \"新款\""_gbk, "杭州"_gbk, "", "", "http://item/1"},
    {"2", "懒懒的熊"_gbk, " -  ", "  长袖"_gbk, "上海"_gbk, "一钻"_gbk, "2011-05-01", "http://item/2"},
};

// Opens folder in the save dialog, chooses the second file type with the keyboard, as a user
// does in its type box, and saves under the name the dialog proposes.
class CsvTypeHands {
public:
    explicit CsvTypeHands(QString folder)
        : m_folder(std::move(folder))
    {
        m_timer.setInterval(HandsTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start();
    }

    QStringList types;

private:
    void Step()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_accepted)
            return;
        auto* type_box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!type_box)
            return;
        for (int index = 0; index < type_box->count(); ++index)
            types << type_box->itemText(index);
        dialog->setDirectory(m_folder);
        type_box->setFocus();
        QTest::keyClick(type_box, Qt::Key_Down);
        m_accepted = dialog;
        PressAccept(*dialog);
    }

    QString m_folder;
    QTimer m_timer;
    QFileDialog* m_accepted {nullptr};
};

class RestoreAtStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            RunJournal journal(journal_path);
            ASSERT_TRUE(journal.IsUsable()) << journal.Problem();
            auto const run = journal.BeginRun(
                {"velmora", "卖家采集", "items", "连衣裙", "", "超级列表框店铺", ItemSearchTitles});
            ASSERT_TRUE(run);
            ASSERT_TRUE(journal.AddRows(*run, 0, KeptRows));
            // No end: the program was killed during the run.
        }
        window = std::make_unique<MainWindow>(
            WindowTestEndpoints(), pump, desktop, WindowOptions {EmbeddedBrowsers::None, {}});
        KeepRunsIn(window->GetSession(), recorder);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    TemporaryFolder const folder {"restore"};
    fs::path const journal_path = folder / "runs.sqlite";
    RunRecorder recorder {journal_path, "velmora"};
    QtEventPump pump;
    QtDesktop desktop;
    std::unique_ptr<MainWindow> window;
};

TEST_F(RestoreAtStartUp, YesPutsTheRowsBackAndTheCsvExportMarksTheRunExported)
{
    {
        QuestionHands hands(QMessageBox::Yes);
        OfferRestore(window->GetSession());
        EXPECT_EQ(hands.questions, 1);
        EXPECT_TRUE(hands.text.contains(QStringLiteral("没有正常结束"))) << hands.text.toStdString();
        EXPECT_TRUE(hands.text.contains(QStringLiteral("共2条数据"))) << hands.text.toStdString();
        hands.picture.save(ScreenshotPath(QStringLiteral("restore_question.png")));
    }
    EXPECT_EQ(ListRows(window->GetForm(), Control::超级列表框店铺), KeptRows);
    EXPECT_EQ(window->GetForm().ColumnTitle(Control::超级列表框店铺, 3), "宝贝标题"_gbk);
    window->grab().save(ScreenshotPath(QStringLiteral("restored_rows.png")));

    // 提取 with the CSV type chosen in the dialog.
    TemporaryFolder const saved("restore-export");
    QtSaveFileChooser chooser(window.get());
    window->GetSession().save_file_chooser = &chooser;
    {
        CsvTypeHands hands(QString::fromStdString(saved.Path().string()));
        ClickAt(*window, CentreInWindow(*window->Widget(Control::按钮提取卖家)));
        EXPECT_EQ(hands.types.join(" | ").toStdString(),
            "文本文件 (*.txt) | CSV 表格 (*.csv) | Excel 工作簿 (*.xlsx)");
    }
    auto const bytes = FileBytes(saved / "卖家信息.csv");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(bytes->starts_with("\xEF\xBB\xBF"));
    auto const read = ReadCsv(std::string_view(*bytes).substr(3));
    ASSERT_TRUE(std::holds_alternative<std::vector<CsvRecord>>(read)) << std::get<CsvError>(read).reason;
    auto const& records = std::get<std::vector<CsvRecord>>(read);
    ASSERT_EQ(records.size(), 1 + KeptRows.size());
    for (std::size_t column = 0; column < ItemSearchTitles.size(); ++column)
        EXPECT_EQ(records[0][column], GbkToUtf8(ItemSearchTitles[column]));
    for (std::size_t row = 0; row < KeptRows.size(); ++row) {
        ASSERT_EQ(records[row + 1].size(), KeptRows[row].size());
        for (std::size_t column = 0; column < KeptRows[row].size(); ++column)
            EXPECT_EQ(records[row + 1][column], GbkToUtf8(KeptRows[row][column]));
    }

    RunJournal journal(journal_path, RunJournal::Access::Read);
    auto const runs = journal.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].exported);

    // The next start asks nothing.
    QuestionHands again(QMessageBox::Yes);
    OfferRestore(window->GetSession());
    EXPECT_EQ(again.questions, 0);
}

TEST_F(RestoreAtStartUp, NoLeavesTheListEmptyAndIsNotAskedAgain)
{
    {
        QuestionHands hands(QMessageBox::No);
        OfferRestore(window->GetSession());
        EXPECT_EQ(hands.questions, 1);
    }
    EXPECT_EQ(window->GetForm().RowCount(Control::超级列表框店铺), 0);
    QuestionHands again(QMessageBox::Yes);
    OfferRestore(window->GetSession());
    EXPECT_EQ(again.questions, 0);
    EXPECT_EQ(window->GetForm().RowCount(Control::超级列表框店铺), 0);
}

}
}
