#include "export/qt/save_file_dialog.h"
#include "file_dialog_hands.h"
#include "form/program_file.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int HandsTickMs = 20;

class SaveDialogFolder : public ::testing::Test {
protected:
    SaveFileRequest Request() const
    {
        return PrepareSaveFileRequest("文本文件丨*.txt"_gbk, m_folder.Path(), "买家信息"_gbk);
    }
    fs::path const& Folder() const { return m_folder.Path(); }

private:
    testing::TemporaryFolder m_folder {"dialog"};
};

// Answers the modal dialogs that open while the chooser runs, one step per tick.
class DialogAnswerer {
public:
    // Accepts the file dialog; answers an overwrite question with answer.
    explicit DialogAnswerer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start();
    }

    bool asked_to_overwrite {false};
    QString asked_title;

private:
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked_to_overwrite = true;
            QMetaObject::invokeMethod(box->button(m_answer), "click", Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            asked_title = dialog->windowTitle();
            // Queued: the overwrite question runs its own loop, in which this timer must tick again.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

TEST_F(SaveDialogFolder, DialogIsSetUpAsTheRequestAsks)
{
    QFileDialog dialog;
    ConfigureSaveDialog(dialog, Request());
    EXPECT_EQ(dialog.windowTitle(), QString("保存文件"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), QStringList {"文本文件 (*.txt)"});
    EXPECT_EQ(fs::path(dialog.directory().absolutePath().toStdString()), Folder());
    EXPECT_EQ(dialog.defaultSuffix(), QString("txt"));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(SaveDialogFolder, AcceptingTheDefaultNameAddsTheExtension)
{
    QtSaveFileChooser chooser;
    DialogAnswerer answerer(QMessageBox::Yes);
    fs::path const chosen = chooser.ChooseSaveFile(Request());
    EXPECT_EQ(answerer.asked_title, QString("保存文件"));
    EXPECT_EQ(chosen, Folder() / "买家信息.txt");
    EXPECT_FALSE(answerer.asked_to_overwrite);
}

TEST_F(SaveDialogFolder, ExistingFileIsReplacedOnlyAfterTheQuestion)
{
    std::ofstream(Folder() / "买家信息.txt") << "old";
    {
        QtSaveFileChooser chooser;
        DialogAnswerer answerer(QMessageBox::Yes);
        EXPECT_EQ(chooser.ChooseSaveFile(Request()), Folder() / "买家信息.txt");
        EXPECT_TRUE(answerer.asked_to_overwrite);
    }
}

TEST_F(SaveDialogFolder, FileInAFolderThatDoesNotExistIsRefused)
{
    fs::path const missing = Folder() / "missing" / "list.txt";
    fs::path const good = Folder() / "good.txt";
    QtSaveFileChooser chooser;
    int pressed = 0;
    QString warning;
    QTimer hands;
    hands.setInterval(HandsTickMs);
    QObject::connect(&hands, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            QMetaObject::invokeMethod(box->button(QMessageBox::Ok), "click", Qt::QueuedConnection);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // First the name in the missing folder; once it was refused, a good one.
        if (!dialog || pressed > 1 || (pressed == 1 && warning.isEmpty()))
            return;
        // The dialog puts its first name back when its folder has loaded in the background,
        // so the name is put in again until the dialog holds it, and only then accepted. It
        // is set whole: typed key by key, a path opens the name box's completion list.
        QString const name = QString::fromStdString((pressed == 0 ? missing : good).string());
        if (dialog->selectedFiles() != QStringList {name}) {
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(name);
            return;
        }
        pressed += testing::PressAccept(*dialog) ? 1 : 0;
    });
    hands.start();
    Text const chosen = chooser.ChooseSaveFile(Request());
    hands.stop();

    EXPECT_EQ(testing::PathFromText(chosen), good);
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(warning.contains(QString::fromStdString(missing.parent_path().string())))
        << warning.toStdString();
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

}
}
