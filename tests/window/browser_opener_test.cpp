// Addresses go to the system's opener, found on PATH; an opener that starts and then fails
// (no browser behind it) brings the timed message with the address, as when none starts. The
// banner's links, new-window links among them, go there too instead of into the strip. The
// opener here is a small program of the test's own that notes its address and fails.
#include "message_box_hands.h"
#include "window_fixture.h"

#include "app/qt/qt_desktop.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <filesystem>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr int LimitMilliseconds = 60000;

// Puts a program named xdg-open first on PATH for the test's life: it writes its argument to
// a file and ends with a failure, as xdg-open does when it finds no browser.
class FailingOpener {
public:
    FailingOpener()
    {
        fs::path const program = m_folder / "xdg-open";
        WriteBytes(program,
            "#!/bin/sh\nprintf '%s' \"$1\" > '" + (m_folder / "opened").string()
                + "'\necho \"xdg-open: no method available for opening $1\" >&2\nexit 3\n");
        fs::permissions(program, fs::perms::owner_all);
        m_old_path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(m_folder.Path().string()) + ":" + m_old_path);
    }
    ~FailingOpener() { qputenv("PATH", m_old_path); }

    // Forgets the address noted last, so that Opened waits for the next one.
    void Forget() { fs::remove(m_folder / "opened"); }

    // The address the opener was given, once it has run. The window's events run meanwhile:
    // the click reaches the page and comes back from it through them.
    std::optional<std::string> Opened() const
    {
        fs::path const noted = m_folder / "opened";
        if (!QTest::qWaitFor([&] { return !FileBytes(noted).value_or("").empty(); }, LimitMilliseconds))
            return std::nullopt;
        return FileBytes(noted);
    }

private:
    TemporaryFolder m_folder {"opener"};
    QByteArray m_old_path;
};

class BrowserOpener : public MarketWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.Start());
        endpoints = market.Endpoints();
    }

    void Open(EmbeddedBrowsers browsers)
    {
        window = std::make_unique<MainWindow>(endpoints, pump, real_desktop, WindowOptions {browsers, {}});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Waits until the hands have answered count boxes.
    static bool BoxesAnswered(MessageBoxHands const& hands, std::size_t count)
    {
        return QTest::qWaitFor([&] { return hands.texts.size() >= count; }, LimitMilliseconds);
    }

    // The centre of the banner's link whose text is text, in the window's coordinates.
    std::optional<QPoint> LinkCentre(QString const& text)
    {
        QWebEngineView* banner = window->Banner();
        std::optional<QPoint> centre;
        bool answered = false;
        banner->page()->runJavaScript(
            QStringLiteral("(function(){var a=Array.from(document.links).find(l=>l.textContent=='%1');"
                           "if(!a)return [];var r=a.getBoundingClientRect();"
                           "return [r.left+r.width/2,r.top+r.height/2];})()")
                .arg(text),
            [&](QVariant const& result) {
                QVariantList const point = result.toList();
                if (point.size() == 2)
                    centre = banner->mapTo(window.get(), QPoint(point[0].toInt(), point[1].toInt()));
                answered = true;
            });
        if (!QTest::qWaitFor([&] { return answered; }, LimitMilliseconds))
            return std::nullopt;
        return centre;
    }

    QtDesktop real_desktop;
};

// The desktop that started an opener may be gone when the opener fails (the window closed, the
// program ending): that failure is told to nobody, and a later one still is.
TEST(SystemOpener, AFailureAfterItsDesktopHasGoneIsToldToNobody)
{
    FailingOpener opener;
    MessageBoxHands hands({BoxAnswer::Press(Qt::Key_Return)});
    auto gone = std::make_unique<QtDesktop>();
    Text const first = "http://127.0.0.1:9/first";
    ASSERT_TRUE(gone->OpenWithSystemHandler(first));
    gone.reset();
    EXPECT_EQ(opener.Opened(), first);

    QtDesktop desktop;
    Text const second = "http://127.0.0.1:9/second";
    opener.Forget();
    ASSERT_TRUE(desktop.OpenWithSystemHandler(second));
    EXPECT_EQ(opener.Opened(), second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hands.texts.empty(); }, LimitMilliseconds));
    EXPECT_EQ(hands.texts.size(), 1u);
    EXPECT_TRUE(hands.texts[0].trimmed().endsWith(QString::fromStdString(second)))
        << hands.texts[0].toStdString();
}

TEST_F(BrowserOpener, AFailingOpenerBringsTheMessageWithTheAddress)
{
    Open(EmbeddedBrowsers::None);
    FailingOpener opener;
    MessageBoxHands hands({BoxAnswer::Press(Qt::Key_Return)});
    ClickOnSurface(Control::按钮帮助);

    EXPECT_EQ(opener.Opened(), endpoints.HelpPageUrl);
    ASSERT_TRUE(BoxesAnswered(hands, 1));
    EXPECT_TRUE(hands.texts[0].contains(QStringLiteral("无法打开浏览器"))) << hands.texts[0].toStdString();
    EXPECT_TRUE(hands.texts[0].trimmed().endsWith(QString::fromStdString(endpoints.HelpPageUrl)))
        << hands.texts[0].toStdString();
    EXPECT_TRUE(hands.selectable[0]);
    // The window was never held up: it answered while the opener ran.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(BrowserOpener, BannerLinksOpenOutsideAndTellWhenNoBrowserTakesThem)
{
    Open(EmbeddedBrowsers::Load);
    QWebEngineView* banner = window->Banner();
    ASSERT_NE(banner, nullptr);
    QSignalSpy loads(banner, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loads.wait(LimitMilliseconds));
    ASSERT_TRUE(loads.takeFirst().at(0).toBool());
    QUrl const banner_page = banner->url();

    struct Case {
        QString link;
        Text address;
    };
    Case const cases[] = {
        {QStringLiteral("官方店铺"), endpoints.MakerShopUrl},
        {QStringLiteral("使用帮助"), endpoints.HelpPageUrl},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        FailingOpener opener;
        MessageBoxHands hands({BoxAnswer::Press(Qt::Key_Return)});
        std::optional<QPoint> const centre = LinkCentre(c.link);
        ASSERT_TRUE(centre);
        ClickAt(*window, *centre);

        EXPECT_EQ(opener.Opened(), c.address);
        ASSERT_TRUE(BoxesAnswered(hands, 1));
        EXPECT_TRUE(hands.texts[0].trimmed().endsWith(QString::fromStdString(c.address)))
            << hands.texts[0].toStdString();
        // The strip still shows the banner.
        EXPECT_EQ(banner->url(), banner_page);
    }
}

}
}
