// The update check minimises the main window for its question; whatever ends the check
// without an update (否, the question closed, a failed check, no new version) brings the main
// window back as it was: normal or maximised, not minimised.
#include "window_fixture.h"

#include "update/qt/qt_update_host.h"

namespace velmora::testing {
namespace {

TEST_F(WindowTest, TheMainWindowComesBackAsItWasBeforeTheCheck)
{
    struct Case {
        char const* name;
        Qt::WindowStates before;
    } const cases[] = {
        {"a normal window", Qt::WindowNoState},
        {"a maximised window", Qt::WindowMaximized},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        window->setWindowState(c.before);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowState() == c.before; }));
        QtUpdateHost host(form(), window.get());

        host.MinimiseMainWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }));
        host.ShowMainWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }));
        EXPECT_EQ(window->windowState(), c.before);
        EXPECT_TRUE(window->isVisible());
    }
}

}
}
