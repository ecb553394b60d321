/*
 * Builds the update window for a given program file from the session's form, desktop, pump and
 * endpoints, and queues its Start.
 */
#include "update/qt/make_update_window.h"

#include "form/session.h"
#include "update/qt/qt_update_host.h"
#include "update/qt/update_window_widget.h"

#include <QTimer>

namespace velmora {

QWidget* MakeUpdateWindow(Session& session, QWidget& main_window)
{
    return UpdateWindowFactoryFor(RunningProgramFile())(session, main_window);
}

UpdateWindowFactory UpdateWindowFactoryFor(ProgramFile program)
{
    return [program](Session& session, QWidget& main_window) -> QWidget* {
        auto* window = new UpdateWindowWidget(std::make_unique<QtUpdateHost>(session.form, &main_window),
            session.desktop, session.pump, session.endpoints, program);
        // The zero-delay timer runs Start from the event loop after this returns. Because the
        // window is the timer's context, a window destroyed first cancels the call.
        QTimer::singleShot(0, window, [window] { window->Start(); });
        return window;
    };
}

}
