// velmora-demo: the program's window on a sample marketplace that it starts itself on
// loopback, with a keyword and example shop and item addresses that give results at once.
// With --pictures FOLDER it tours the window by itself instead (for a machine without a
// display: run it offscreen), saves pictures into FOLDER and ends.
#include "app/qt/demo/demo_tour.h"
#include "app/qt/toolkit_setup.h"
#include "app/qt/velmora_application.h"
#include "app/window_run.h"
#include "app/window_settings_path.h"
#include "collect/run_recorder.h"
#include "collect/run_restore.h"
#include "export/qt/save_file_dialog.h"
#include "market/sample_market.h"
#include "update/qt/make_update_window.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr char const* DemoKeyword = "连衣裙";
constexpr std::string_view PicturesOption = "--pictures";
// The demo keeps its window settings apart from the program's, in a group of the same file.
constexpr char const* DemoSettingsGroup = "demo";

// The folder of --pictures FOLDER, when given.
std::optional<std::filesystem::path> PicturesFolder(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == PicturesOption)
            return std::filesystem::path(argv[i + 1]);
    }
    return std::nullopt;
}

}

int main(int argc, char** argv)
{
    velmora::market::SampleMarket market;
    if (auto started = market.Start(); !started) {
        std::cerr << "velmora-demo: the sample marketplace cannot start: " << started.message << "\n";
        return 1;
    }

    velmora::PrepareToolkit();
    QApplication toolkit(argc, argv);
    velmora::ApplyWindowLook(toolkit);

    velmora::WindowOptions options;
    options.make_update_window = velmora::MakeUpdateWindow;
    velmora::VelmoraApplication application(market.Endpoints(), std::move(options));
    velmora::QtSaveFileChooser save_dialog(&application.Window());
    auto& session = application.Window().GetSession();
    session.save_file_chooser = &save_dialog;
    session.form.SetText(velmora::Control::编辑框关键字, velmora::Utf8ToGbk(DemoKeyword));

    int exit_code = 0;
    // The tour keeps no runs: it would fill the journal with its own.
    std::optional<velmora::RunRecorder> recorder;
    if (auto pictures = PicturesFolder(argc, argv)) {
        auto& window = application.Window();
        QTimer::singleShot(0, &window, [&window, &exit_code, folder = *pictures] {
            exit_code = velmora::RunDemoTour(window, folder);
            window.close();
        });
    } else {
        auto& window = application.Window();
        window.KeepSettingsIn({velmora::WindowSettingsPath(), QString::fromLatin1(DemoSettingsGroup)});
        // The sample marketplace's addresses change with every start: the example shop and item
        // are today's, whatever the last demo showed.
        session.form.SetText(velmora::Control::编辑框店铺地址, market.Endpoints().ExampleShopAddress);
        session.form.SetText(velmora::Control::编辑框宝贝地址, market.Endpoints().ExampleItemAddress);
        recorder.emplace(velmora::DefaultJournalPath(), "velmora-demo");
        velmora::KeepRunsIn(session, *recorder);
        QTimer::singleShot(0, &application.Window(), [&session] { velmora::OfferRestore(session); });
    }
    int const loop_status = application.Run();
    market.Stop();
    return exit_code != 0 ? exit_code : loop_status;
}
