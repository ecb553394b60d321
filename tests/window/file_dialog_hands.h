// A test's hands on the save dialog: while a modal file dialog is open, they open a folder
// in it, type a file name and press its accept button, as a user does.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velmora::testing {

// The dialog's accept button ("保存" in a save dialog); null when it has none.
inline QPushButton* AcceptButtonOf(QFileDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons)
        return nullptr;
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// Types name into dialog's name box, key by key. False when the dialog has none.
inline bool TypeFileName(QFileDialog& dialog, QString const& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->selectAll();
    QTest::keyClicks(edit, name);
    return true;
}

// Presses the dialog's accept button (queued: the dialog's own loop must be running when it
// is pressed). False when it has none.
inline bool PressAccept(QFileDialog& dialog)
{
    QPushButton* accept = AcceptButtonOf(dialog);
    if (!accept)
        return false;
    QMetaObject::invokeMethod(accept, "click", Qt::QueuedConnection);
    return true;
}

class SaveDialogHands {
public:
    // Answers every file dialog that opens from now on with the file name (ASCII, without
    // folder) in folder.
    SaveDialogHands(QString folder, QString name)
        : m_folder(std::move(folder))
        , m_name(std::move(name))
    {
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start();
    }

    int answered {0};
    QString accept_text; // the accept button's caption, as the user saw it

private:
    static constexpr int TickMs = 20;

    // One step per tick: the folder is opened, the name typed, and the accept button pressed
    // once the dialog has settled on that one file (the folder loads in the background).
    void Step()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_accepted)
            return;
        if (dialog != m_opened) {
            if (QPushButton* accept = AcceptButtonOf(*dialog))
                accept_text = accept->text();
            dialog->setDirectory(m_folder);
            m_opened = dialog;
            m_typed = false;
            return;
        }
        if (!m_typed) {
            m_typed = TypeFileName(*dialog, m_name);
            return;
        }
        QStringList const chosen = dialog->selectedFiles();
        if (chosen.size() == 1 && chosen.constFirst().startsWith(m_folder + "/" + m_name)
            && PressAccept(*dialog)) {
            m_accepted = dialog;
            ++answered;
        }
    }

    QString m_folder;
    QString m_name;
    QFileDialog* m_opened {nullptr};
    QFileDialog* m_accepted {nullptr};
    bool m_typed {false};
    QTimer m_timer;
};

}
