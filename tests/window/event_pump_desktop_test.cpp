// The window's event pump and desktop: waiting in the event loop for a worker's signal, and
// message boxes, addresses and programs handed to the desktop.
#include "app/qt/qt_desktop.h"
#include "app/qt/qt_event_pump.h"
#include "text/qt/gbk_qstring.h"
#include "web/endpoints.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Receives the addresses given to the system's handler of a scheme.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Each address the handler was given, in the order it got them. QDesktopServices calls the
    // slot by its name, so Open must keep that name and signature.
    QList<QUrl> urls;

public slots:
    void Open(QUrl const& url) { urls << url; }
};

constexpr auto Long = 60s; // a limit that is never reached when the test passes

TEST(QtEventPump, WakesWhenAWorkerSetsTheSignal)
{
    QtEventPump pump;
    CompletionSignal signal;
    // The worker waits 20 ms so that Set comes from another thread after the wait has begun. The
    // case where the signal is already set before the wait is the next test.
    std::thread worker([&signal] {
        std::this_thread::sleep_for(20ms);
        signal.Set();
    });
    WakeReason const reason = pump.WaitForSignalOrEvent(signal, Long);
    // The worker holds signal by reference, so it is joined before signal leaves scope.
    worker.join();
    EXPECT_EQ(reason, WakeReason::Signalled);
}

TEST(QtEventPump, ASignalSetBeforeTheWaitEndsItAtOnce)
{
    QtEventPump pump;
    CompletionSignal signal;
    signal.Set();
    EXPECT_EQ(pump.WaitForSignalOrEvent(signal, Long), WakeReason::Signalled);
}

// The window's own activity runs during the wait but cannot hold the wait off its limit: a
// busy picture turns all through a run.
TEST(QtEventPump, ReachesItsLimitWhileTheWindowKeepsBusy)
{
    QtEventPump pump;
    CompletionSignal signal;
    int ticks = 0;
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 1 ms timer keeps events coming all through the wait. The result is still TimedOut at 100
    // ms, so timer ticks do not end the wait. ticks > 0 shows that they ran during it.
    busy.start(1);
    EXPECT_EQ(pump.WaitForSignalOrEvent(signal, 100ms), WakeReason::TimedOut);
    EXPECT_GT(ticks, 0);
}

TEST(QtEventPump, TheUsersInputEndsTheWaitAfterItHasRun)
{
    QtEventPump pump;
    CompletionSignal signal;
    QWidget target;
    struct KeyCount : QObject {
        int keys = 0;
        // Counts key presses only and returns false, so the key still reaches target.
        bool eventFilter(QObject*, QEvent* event) override
        {
            keys += event->type() == QEvent::KeyPress ? 1 : 0;
            return false;
        }
    } count;
    target.installEventFilter(&count);
    // Posted 10 ms later, so the key arrives while the wait is already running.
    QTimer::singleShot(10, [&target] {
        QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    });
    EXPECT_EQ(pump.WaitForSignalOrEvent(signal, Long), WakeReason::EventArrived);
    // A count of one shows the key was delivered before the wait returned EventArrived, not left
    // queued.
    EXPECT_EQ(count.keys, 1);
    // The waker went with the wait: a later Set calls nothing of the pump.
    signal.Set();
}

TEST(QtEventPump, RunPendingEventsRunsWhatIsQueued)
{
    QtEventPump pump;
    int calls = 0;
    // Queued calls on qApp wait for the event loop, so calls stays 0 until RunPendingEvents
    // delivers both of them.
    QMetaObject::invokeMethod(
        qApp, [&calls] { ++calls; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        qApp, [&calls] { ++calls; }, Qt::QueuedConnection);
    EXPECT_EQ(calls, 0);
    pump.RunPendingEvents();
    EXPECT_EQ(calls, 2);
}

// Runs inspect on the message box as soon as it shows.
void WhenTheBoxShows(std::function<void(QMessageBox&)> inspect)
{
    // TimedMessageBox blocks in the box's own loop. A zero-time single shot fires inside that
    // loop, once the box is the active modal widget. A failing ASSERT here leaves only the lambda.
    QTimer::singleShot(0, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(*box);
    });
}

TEST(QtDesktop, TimedMessageBoxPadsTheTextAndClosesItselfAtTheLimit)
{
    QtDesktop desktop;
    QString text, caption;
    int buttons = 0;
    WhenTheBoxShows([&](QMessageBox& box) {
        text = box.text();
        caption = box.windowTitle();
        buttons = static_cast<int>(box.buttons().size());
        EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
    });
    // Nobody presses, so the 200 ms limit closes the box and the call returns 31999. The text
    // comes back padded with a space on each side, and the empty caption becomes 提示.
    EXPECT_EQ(TimedMessageBox(desktop, "请输入关键字！"_gbk, StyleOk, {}, 200), 31999);
    EXPECT_EQ(text, QStringLiteral(" 请输入关键字！ "));
    EXPECT_EQ(caption, QStringLiteral("提示"));
    EXPECT_EQ(buttons, 1);
}

TEST(QtDesktop, TheAnswerIsThePressedButtonMinusOne)
{
    struct Case {
        int style;
        QMessageBox::StandardButton pressed;
        int result;
    };
    // Each row clicks pressed in a box of the given style and expects result back. For example, No
    // in a StyleYesNo box returns 6.
    Case const cases[] = {
        {StyleOk, QMessageBox::Ok, 0},
        {StyleYesNo, QMessageBox::Yes, 5},
        {StyleYesNo | StyleInformation, QMessageBox::No, 6},
        {1 /* OK and Cancel */, QMessageBox::Cancel, 1},
        {2 /* Abort, Retry and Ignore */, QMessageBox::Retry, 3},
    };
    QtDesktop desktop;
    for (auto const& c : cases) {
        WhenTheBoxShows([&c](QMessageBox& box) {
            QAbstractButton* button = box.button(c.pressed);
            ASSERT_NE(button, nullptr);
            button->click();
        });
        // The 60000 ms limit is long enough that the click, not the timer, ends each box.
        // Streaming c.style names the failing row.
        EXPECT_EQ(TimedMessageBox(desktop, "x", c.style, "caption", 60000), c.result) << c.style;
    }
}

TEST(QtDesktop, OpensAddressesWithTheHandlerOfTheirScheme)
{
    UrlRecorder handler;
    // Both schemes go to one recorder. The empty address below arrives under http.
    QDesktopServices::setUrlHandler(QStringLiteral("tencent"), &handler, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &handler, "Open");

    // OpenWithToolkit sends addresses through QDesktopServices, where the handlers set above catch
    // them.
    QtDesktop desktop(OpenWithToolkit);
    Endpoints endpoints = Endpoints::Marketplace();
    endpoints.MakerShopUrl = "http://127.0.0.1:9/maker-shop/";
    OpenInBrowser(desktop, endpoints, "tencent://Message/?uin=12345678");
    // As the expected list shows, an empty address opens endpoints.MakerShopUrl.
    OpenInBrowser(desktop, endpoints, "");

    // Unset before handler goes out of scope, so no handler is left registered for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("tencent"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(handler.urls,
        (QList<QUrl> {QUrl(QStringLiteral("tencent://Message/?uin=12345678")),
            QUrl(QStringLiteral("http://127.0.0.1:9/maker-shop/"))}));
}

TEST(QtDesktop, AnAddressWithoutAHandlerIsShownSelectable)
{
    // An opener that finds no handler for the address.
    QtDesktop desktop([](QUrl const&, QObject*, std::function<void()>) { return false; });
    QString text;
    Qt::TextInteractionFlags flags;
    WhenTheBoxShows([&](QMessageBox& box) {
        text = box.text();
        flags = box.textInteractionFlags();
        box.button(QMessageBox::Ok)->click();
    });
    // The opener given above returns false for every address. The box must then show the address
    // with mouse-selectable text, and the lambda clicks Ok so that this call returns.
    OpenInBrowser(desktop, Endpoints::Marketplace(), "velmora-no-handler://127.0.0.1/page");
    EXPECT_TRUE(text.contains(QStringLiteral("velmora-no-handler://127.0.0.1/page"))) << text.toStdString();
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
}

// Waits for a file that a started program writes; false when it does not come.
bool FileAppears(QString const& path)
{
    // At most 600 tries of 50 ms, about 30 s. qWait keeps events running while the started program
    // works.
    for (int tries = 0; tries < 600 && !QFile::exists(path); ++tries)
        QTest::qWait(50);
    return QFile::exists(path);
}

TEST(QtDesktop, StartsProgramsWhosePathHasBlanks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Program Files")));
    QString const program = folder.filePath(QStringLiteral("Program Files/touch"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/touch"), program));

    QtDesktop desktop;
    EXPECT_TRUE(desktop.ProgramExists(ToText(program)));
    EXPECT_FALSE(desktop.ProgramExists(ToText(folder.filePath(QStringLiteral("Program Files/none")))));

    QString const marker = folder.filePath(QStringLiteral("started"));
    // The command line holds two blanks: one inside "Program Files" and one before the argument.
    // The marker appears only if touch ran with the whole path as the program and marker as its
    // argument.
    desktop.StartProgram(ToText(program + u' ' + marker));
    EXPECT_TRUE(FileAppears(marker));
}

}
}

#include "event_pump_desktop_test.moc"
