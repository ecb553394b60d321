// velmora: the program on the real marketplace.
#include "app/qt/toolkit_setup.h"
#include "app/qt/velmora_application.h"
#include "app/window_run.h"
#include "app/window_settings_path.h"
#include "collect/run_recorder.h"
#include "collect/run_restore.h"
#include "export/qt/save_file_dialog.h"
#include "update/qt/make_update_window.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    velmora::PrepareToolkit();
    QApplication toolkit(argc, argv);
    velmora::ApplyWindowLook(toolkit);

    velmora::WindowOptions options;
    options.make_update_window = velmora::MakeUpdateWindow;
    velmora::VelmoraApplication application(velmora::Endpoints::Marketplace(), std::move(options));
    velmora::QtSaveFileChooser save_dialog(&application.Window());
    application.Window().KeepSettingsIn({velmora::WindowSettingsPath(), {}});
    auto& session = application.Window().GetSession();
    session.save_file_chooser = &save_dialog;
    velmora::RunRecorder recorder(velmora::DefaultJournalPath(), "velmora");
    velmora::KeepRunsIn(session, recorder);
    // Once the window is up: the rows of a run that was cut off may be put back.
    QTimer::singleShot(0, &application.Window(), [&session] { velmora::OfferRestore(session); });
    return application.Run();
}
