// A test's hands on the program's questions: while a message box is open, they read it, take
// a picture of it and click the button of the answer they were given, as a user does.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace velmora::testing {

// Answers each message box that opens with a mouse click on its button for answer (确定 on a
// notice that has no such button), and
// keeps the box's text and a picture of it.
class QuestionHands {
public:
    static constexpr int TickMs = 20;

    explicit QuestionHands(QMessageBox::StandardButton answer)
    {
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_answered)
                return;
            m_answered = box;
            ++questions;
            text = box->text();
            picture = box->grab();
            // A notice that offers only 确定 is acknowledged with it.
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        m_timer.start();
    }

    int questions {0};
    QString text;
    QPixmap picture;

private:
    QTimer m_timer;
    // Cleared when that box goes, so that a later box made at the same address is answered too.
    QPointer<QMessageBox> m_answered;
};

}
