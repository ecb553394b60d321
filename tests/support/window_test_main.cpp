// The main of the window tests: the toolkit's application object around GoogleTest.
#include "app/qt/toolkit_setup.h"
#include "support/temporary_folder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Run without a display unless one was chosen, also when the tests are only listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser engine refuses its sandbox to root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The window's settings and the toolkit's own (the file dialog's history of folders) are
    // read from and written to a folder of the tests' own, never the user's: what one run of
    // the tests leaves there must not change the next.
    velmora::testing::TemporaryFolder const config_home("window-config");
    setenv("XDG_CONFIG_HOME", config_home.Path().c_str(), 1);

    velmora::PrepareToolkit();
    QApplication application(argc, argv);
    velmora::ApplyWindowLook(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
