// The window's surface as a user meets it: the widget that a window position shows, and
// mouse and key events sent to that widget at that position, never to a control by name.
// The window tests and the demo's headless tour drive the window through it.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace velmora {

// The centre of widget in the coordinates of its top-level window.
inline QPoint CentreInWindow(QWidget const& widget)
{
    return widget.mapTo(widget.window(), widget.rect().center());
}

// The widget that a mouse event at point of window reaches: the topmost visible child there,
// or the window itself.
inline QWidget* WidgetAt(QWidget& window, QPoint point)
{
    QWidget* found = window.childAt(point);
    return found ? found : &window;
}

// Whether found is control or lies inside it.
inline bool IsControlOrInside(QWidget const* found, QWidget const& control)
{
    return found == &control || control.isAncestorOf(found);
}

// A click of the left mouse button at point of window.
inline void ClickAt(QWidget& window, QPoint point)
{
    QWidget* target = WidgetAt(window, point);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, point));
}

// A double-click of the left mouse button at point of window.
inline void DoubleClickAt(QWidget& window, QPoint point)
{
    QWidget* target = WidgetAt(window, point);
    QPoint const local = target->mapFrom(&window, point);
    // A double-click begins with a click of its own, as a mouse makes it.
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    QTest::mouseDClick(target, Qt::LeftButton, {}, local);
}

// Types text into target, one key per character, as a keyboard or an input method
// delivers it.
inline void TypeKeys(QWidget* target, QString const& text)
{
    for (QChar const character : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Clicks at point of window and types text there.
inline void TypeAt(QWidget& window, QPoint point, QString const& text)
{
    ClickAt(window, point);
    TypeKeys(WidgetAt(window, point), text);
}

// Clicks at point of window, selects all the text there (Ctrl+A) and types text over it.
inline void ReplaceTextAt(QWidget& window, QPoint point, QString const& text)
{
    ClickAt(window, point);
    QWidget* target = WidgetAt(window, point);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(target, text);
}

}
