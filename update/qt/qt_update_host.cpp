#include "update/qt/qt_update_host.h"

#include "text/qt/gbk_qstring.h"
#include "update/replace_script.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

namespace velmora {

QtUpdateHost::QtUpdateHost(Form& form, QWidget* main_window)
    : m_form(form)
    , m_main_window(main_window)
{
}

Text QtUpdateHost::MainWindowCaption() const
{
    return ToText(m_main_window->windowTitle());
}

void QtUpdateHost::SetMainWindowAlwaysOnTop(bool on)
{
    m_form.SetAlwaysOnTop(on);
}

void QtUpdateHost::MinimiseMainWindow()
{
    m_state_before_minimised = m_main_window->windowState() & ~Qt::WindowMinimized;
    m_main_window->showMinimized();
}

// Brings the main window back as it was before the check minimised it (normal or
// maximised), in front: on a desktop without a task bar a minimised window looks gone.
void QtUpdateHost::ShowMainWindow()
{
    m_main_window->setWindowState(m_state_before_minimised);
    m_main_window->show();
    m_main_window->raise();
    m_main_window->activateWindow();
}

bool QtUpdateHost::StartScript(std::filesystem::path const& script)
{
    return StartReplaceScript(script);
}

void QtUpdateHost::EndProgram()
{
    QCoreApplication::exit(0);
}

void QtUpdateHost::PostToUserInterface(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

}
