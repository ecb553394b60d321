// What the toolkit needs before and after the application object exists, shared by the
// program, the demo and the window tests.
#pragma once

class QApplication;

namespace velmora {

// Before QApplication: the embedded browsers share the window's graphics contexts.
void PrepareToolkit();

// After QApplication, before the first window: one style everywhere, a CJK font at the
// size the window was designed for, so that every caption fits its control, and Qt's own
// texts in Chinese (LoadQtChineseTexts).
void ApplyWindowLook(QApplication& application);

// Loads Qt's own translations for zh_CN, so that the standard texts of message boxes and
// the save dialog (是/否, 确定, 保存/取消 …) read like the rest of the window. False, with a
// notice on standard error, when they are not installed: those texts then stay English.
bool LoadQtChineseTexts(QApplication& application);

// The font every caption is drawn in.
constexpr char const* WindowFontFamily = "WenQuanYi Micro Hei";
constexpr int WindowFontPixelSize = 12;

}
