/*
 * Implements the desktop on Qt widgets. Masks split a message box style into a button set, an
 * icon, a default-button index and a stay-on-top bit. ButtonsOf and IconOf turn those parts into
 * QMessageBox settings, and ShowMessageBox maps the pressed button back to an answer through the
 * same list. Command lines are split so that a program path may contain blanks.
 */
#include "app/qt/qt_desktop.h"

#include "app/qt/system_opener.h"
#include "text/qt/gbk_qstring.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <utility>
#include <vector>

namespace velmora {

namespace {

// The parts of a message box style value.
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;
constexpr int DefaultButtonMask = 0xF00;
constexpr int DefaultButtonStep = 0x100;
constexpr int TopMost = 0x40000;

enum ButtonSet : int {
    ButtonsOk = 0,
    ButtonsOkCancel = 1,
    ButtonsAbortRetryIgnore = 2,
    ButtonsYesNoCancel = 3,
    ButtonsYesNo = 4,
    ButtonsRetryCancel = 5,
};

enum IconKind : int {
    IconStop = 0x10,
    IconQuestion = 0x20,
    IconExclamation = 0x30,
    IconInformation = 0x40,
};

// QMessageBox standard button values are positive flags, so -1 cannot be mistaken for a button
// result.
constexpr int TimedOutCode = -1;

// Pairs each Qt button with its answer in set order, and the default-button index counts into that
// order. Values outside the known sets fall back to OK alone.
std::vector<std::pair<QMessageBox::StandardButton, MessageBoxAnswer>> ButtonsOf(int style)
{
    using B = QMessageBox;
    switch (style & ButtonsMask) {
    case ButtonsOkCancel:
        return {{B::Ok, MessageBoxAnswer::Ok}, {B::Cancel, MessageBoxAnswer::Cancel}};
    case ButtonsAbortRetryIgnore:
        return {{B::Abort, MessageBoxAnswer::Abort}, {B::Retry, MessageBoxAnswer::Retry},
            {B::Ignore, MessageBoxAnswer::Ignore}};
    case ButtonsYesNoCancel:
        return {{B::Yes, MessageBoxAnswer::Yes}, {B::No, MessageBoxAnswer::No},
            {B::Cancel, MessageBoxAnswer::Cancel}};
    case ButtonsYesNo:
        return {{B::Yes, MessageBoxAnswer::Yes}, {B::No, MessageBoxAnswer::No}};
    case ButtonsRetryCancel:
        return {{B::Retry, MessageBoxAnswer::Retry}, {B::Cancel, MessageBoxAnswer::Cancel}};
    default:
        return {{B::Ok, MessageBoxAnswer::Ok}};
    }
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & IconMask) {
    case IconStop:
        return QMessageBox::Critical;
    case IconQuestion:
        return QMessageBox::Question;
    case IconExclamation:
        return QMessageBox::Warning;
    case IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

}

QtDesktop::QtDesktop(SystemOpener opener)
    : m_opener(std::move(opener))
{
}

MessageBoxAnswer QtDesktop::ShowMessageBox(
    Text const& text, int style, Text const& caption, int limit_milliseconds)
{
    // Without a QApplication, whether there is no application or only a core one, no box can be
    // built, so NotShown returns at once.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return MessageBoxAnswer::NotShown;

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQString(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setIcon(IconOf(style));
    if (style & TopMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    auto const buttons = ButtonsOf(style);
    QMessageBox::StandardButtons standard;
    for (auto const& [button, answer] : buttons)
        standard |= button;
    box.setStandardButtons(standard);
    // Style 0x201 gives OK and Cancel with index 2, which is past the end, so no default is set;
    // 0x101 makes Cancel the default.
    auto const default_index = static_cast<std::size_t>((style & DefaultButtonMask) / DefaultButtonStep);
    if (default_index < buttons.size())
        box.setDefaultButton(buttons[default_index].first);

    if (limit_milliseconds > 0)
        QTimer::singleShot(limit_milliseconds, &box, [&box] { box.done(TimedOutCode); });

    int const result = box.exec();
    if (result == TimedOutCode)
        return MessageBoxAnswer::TimedOut;
    for (auto const& [button, answer] : buttons) {
        if (result == button)
            return answer;
    }
    // Closed some other way (the window's close button): the escape button's answer.
    if (auto* escape = box.escapeButton()) {
        for (auto const& [button, answer] : buttons) {
            if (box.button(button) == escape)
                return answer;
        }
    }
    // With no matching escape button, the first button of the set gives the answer.
    return buttons.front().second;
}

bool QtDesktop::OpenWithSystemHandler(Text const& url)
{
    // url is captured by value because the failure callback can run after this call returns, while
    // the opener is still working.
    return m_opener(QUrl(ToQString(url), QUrl::TolerantMode), &m_opener_receiver,
        [this, url] { TellNoBrowser(*this, url); });
}

void QtDesktop::StartProgram(Text const& command_line)
{
    QString const line = ToQString(command_line).trimmed();
    if (line.isEmpty())
        return;
    // The longest leading part that is a file is the program.
    for (qsizetype end = line.size(); end > 0; end = line.lastIndexOf(u' ', end - 1)) {
        QString const program = line.left(end);
        if (QFileInfo(program).isFile()) {
            QProcess::startDetached(program, QProcess::splitCommand(line.mid(end)));
            return;
        }
    }
    // When no prefix names a file, ordinary splitting applies and the first word is the program.
    QStringList arguments = QProcess::splitCommand(line);
    if (arguments.isEmpty())
        return;
    QString const program = arguments.takeFirst();
    QProcess::startDetached(program, arguments);
}

bool QtDesktop::ProgramExists(Text const& path)
{
    return QFileInfo(ToQString(path)).isFile();
}

}
