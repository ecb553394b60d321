// A test's hands on the message boxes that open while the window runs a click: each box, in
// the order they open, is answered as a user does, by a key or by a mouse click on one of its
// buttons; its text and a picture of it are kept.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <vector>

namespace velmora::testing {

struct BoxAnswer {
    enum class By {
        Key, // a key press on the box: Return takes the default button, Escape cancels
        Click, // a left click in the middle of a button
    };
    By by;
    Qt::Key key {Qt::Key_Return};
    QMessageBox::StandardButton button {QMessageBox::NoButton};

    static BoxAnswer Press(Qt::Key key) { return {By::Key, key, QMessageBox::NoButton}; }
    static BoxAnswer ClickOn(QMessageBox::StandardButton button)
    {
        return {By::Click, Qt::Key_Return, button};
    }
};

class MessageBoxHands {
public:
    // Answers the boxes with answers, in order; a box beyond them is answered with Return.
    explicit MessageBoxHands(std::vector<BoxAnswer> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start();
    }

    std::vector<QString> texts;
    std::vector<QPixmap> pictures;
    std::vector<bool> selectable; // whether each box's text can be selected with the mouse

private:
    static constexpr int TickMs = 20;

    void Step()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_answered)
            return;
        m_answered = box;
        texts.push_back(box->text());
        pictures.push_back(box->grab());
        selectable.push_back(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        std::size_t const index = texts.size() - 1;
        BoxAnswer const answer
            = index < m_answers.size() ? m_answers[index] : BoxAnswer::Press(Qt::Key_Return);
        if (answer.by == BoxAnswer::By::Click && box->button(answer.button))
            QTest::mouseClick(box->button(answer.button), Qt::LeftButton);
        else
            QTest::keyClick(box, answer.key);
    }

    std::vector<BoxAnswer> m_answers;
    QMessageBox* m_answered {nullptr};
    QTimer m_timer;
};

}
