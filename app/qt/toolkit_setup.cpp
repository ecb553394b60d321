/*
 * Sets up Qt in two steps: PrepareToolkit before the application object exists, and
 * ApplyWindowLook after it. ApplyWindowLook sets the Fusion style and a fixed font, then loads
 * Qt's Chinese texts.
 */
#include "app/qt/toolkit_setup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QStyleFactory>
#include <QTranslator>

#include <iostream>

namespace velmora {

void PrepareToolkit()
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The browser engine describes its graphics set-up at start; that is no news for the user.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void ApplyWindowLook(QApplication& application)
{
    // When Fusion is not available, the platform's default style stays.
    if (auto* style = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(style);
    QFont font(QString::fromLatin1(WindowFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(WindowFontPixelSize);
    application.setFont(font);
    LoadQtChineseTexts(application);
}

bool LoadQtChineseTexts(QApplication& application)
{
    QString const folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application so that it lives as long as the application does; it is deleted
    // again when loading fails.
    auto* translator = new QTranslator(&application);
    // Looks for qtbase_zh_CN.qm in Qt's translations folder.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
            QStringLiteral("_"), folder)) {
        delete translator;
        std::cerr << "velmora: Qt's Chinese texts (qtbase_zh_CN.qm) are not in " << folder.toStdString()
                  << "; the dialogs' own texts stay English (scripts/setup installs them)\n";
        return false;
    }
    application.installTranslator(translator);
    return true;
}

}
