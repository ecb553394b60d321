// Qt's own texts in the program's dialogs read like the rest of the window: the buttons of
// its message boxes and the save dialog's accept and cancel buttons are Chinese.
#include "app/qt/qt_desktop.h"
#include "export/qt/save_file_dialog.h"
#include "file_dialog_hands.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

constexpr int TickMs = 20;

// A button's caption without its keyboard mnemonic ("是(&Y)" reads 是).
QString Caption(QAbstractButton const* button)
{
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return text;
}

// Reads the captions of the buttons of the first message box that opens, then presses the
// one with role answer.
class MessageBoxReader {
public:
    explicit MessageBoxReader(QMessageBox::StandardButton answer)
    {
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !captions.isEmpty())
                return;
            for (QAbstractButton* button : box->buttons())
                captions << Caption(button);
            QMetaObject::invokeMethod(box->button(answer), "click", Qt::QueuedConnection);
        });
        m_timer.start();
    }

    QStringList captions;

private:
    QTimer m_timer;
};

TEST(DialogTexts, MessageBoxButtonsAreChinese)
{
    QtDesktop desktop;
    {
        MessageBoxReader reader(QMessageBox::No);
        EXPECT_EQ(desktop.ShowMessageBox(
                      "是否现在开始更新？"_gbk, StyleYesNo | StyleInformation, "发现新版"_gbk, 0),
            MessageBoxAnswer::No);
        EXPECT_EQ(reader.captions.join(" ").toStdString(), "是 否");
    }
    {
        MessageBoxReader reader(QMessageBox::Ok);
        EXPECT_EQ(desktop.ShowMessageBox("暂时还没有新版本！"_gbk, StyleOk, "无需升级"_gbk, 0),
            MessageBoxAnswer::Ok);
        EXPECT_EQ(reader.captions.join(" ").toStdString(), "确定");
    }
}

TEST(DialogTexts, SaveDialogAcceptsWithSaveAndCancels)
{
    QString accept_caption;
    QString cancel_caption;
    QTimer hands;
    hands.setInterval(TickMs);
    QObject::connect(&hands, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !accept_caption.isEmpty())
            return;
        if (QPushButton* accept = AcceptButtonOf(*dialog))
            accept_caption = Caption(accept);
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
                cancel_caption = Caption(cancel);
                QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
            }
        }
    });
    hands.start();
    QtSaveFileChooser chooser;
    EXPECT_EQ(
        chooser.ChooseSaveFile(PrepareSaveFileRequest("文本文件丨*.txt"_gbk, "/tmp", "卖家信息"_gbk)), "");
    EXPECT_EQ(accept_caption.toStdString(), "保存");
    EXPECT_EQ(cancel_caption.toStdString(), "取消");
}

}
}
