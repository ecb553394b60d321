// The window's proxy setting: the button beside 更新 opens a one-line dialog; what is typed
// there is kept in the window's settings file and used by the runs, every other request and
// the embedded browser.
#include "window_fixture.h"

#include "app/qt/proxy_setting.h"
#include "support/files.h"
#include "support/temporary_folder.h"
#include "web/proxy_setting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace velmora::testing {
namespace {

class ProxySetting : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (char const* old = std::getenv("XDG_CONFIG_HOME"))
            m_old_config_home = old;
        setenv("XDG_CONFIG_HOME", m_config_home.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_old_config_home)
            setenv("XDG_CONFIG_HOME", m_old_config_home->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        UseProxySetting(session(), {});
        WindowTest::TearDown();
    }

    // Types text into the dialog the next click opens, then presses Enter.
    void TypeIntoNextDialog(QString const& text)
    {
        QTimer::singleShot(0, [text] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* line = dialog->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            line->selectAll();
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Return);
        });
    }

    TemporaryFolder m_config_home {"config-home"};
    std::optional<std::string> m_old_config_home;
};

TEST_F(ProxySetting, TypedInTheDialogItIsKeptAndUsedEverywhere)
{
    InstallProxySetting(*window, session());
    auto* button = window->findChild<QPushButton*>(QStringLiteral("按钮代理"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // It covers no control of the window.
    for (QWidget const* other :
        {widget(Control::按钮更新), widget(Control::按钮帮助), window->HistoryButton()}) {
        ASSERT_NE(other, nullptr);
        QRect const place(other->mapTo(window.get(), QPoint(0, 0)), other->size());
        EXPECT_FALSE(button->geometry().intersects(place)) << other->objectName().toStdString();
    }

    QString const proxy = QStringLiteral("socks5h://reader:s3cret@127.0.0.1:1080");
    TypeIntoNextDialog(proxy);
    ClickAt(*window, button->geometry().center());

    EXPECT_EQ(ReadProxySetting(), proxy);
    auto const file = FileBytes(m_config_home.Path() / "velmora" / "window.ini");
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("[network]"), std::string::npos) << *file;
    EXPECT_EQ(session().network.proxy, proxy.toStdString());
    EXPECT_EQ(ChosenProxy(), proxy.toStdString());
    QNetworkProxy const browser = QNetworkProxy::applicationProxy();
    EXPECT_EQ(browser.type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(browser.hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(browser.port(), 1080);
    EXPECT_EQ(browser.user(), QStringLiteral("reader"));

    // A text that is no proxy address changes nothing.
    TypeIntoNextDialog(QStringLiteral("127.0.0.1:3128"));
    QTimer::singleShot(0, [] {
        // The warning that follows the dialog.
        QTimer::singleShot(0, [] {
            if (QWidget* warning = QApplication::activeModalWidget())
                QTest::keyClick(warning, Qt::Key_Return);
        });
    });
    ClickAt(*window, button->geometry().center());
    EXPECT_EQ(ReadProxySetting(), proxy);
    EXPECT_EQ(ChosenProxy(), proxy.toStdString());
}

TEST(BrowserProxy, EachProxyAddressBecomesTheBrowsersProxy)
{
    struct Case {
        QString address;
        std::optional<QNetworkProxy::ProxyType> type;
        QString host;
        int port;
        QString user;
    };
    Case const cases[] = {
        {"http://10.0.0.1:3128", QNetworkProxy::HttpProxy, "10.0.0.1", 3128, ""},
        {"https://proxy.example:8443", QNetworkProxy::HttpProxy, "proxy.example", 8443, ""},
        {"socks5h://u:p@127.0.0.1:1080", QNetworkProxy::Socks5Proxy, "127.0.0.1", 1080, "u"},
        {"", std::nullopt, "", 0, ""},
        {"10.0.0.1:3128", std::nullopt, "", 0, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        auto const proxy = BrowserProxy(c.address);
        ASSERT_EQ(proxy.has_value(), c.type.has_value());
        if (!proxy)
            continue;
        EXPECT_EQ(proxy->type(), *c.type);
        EXPECT_EQ(proxy->hostName(), c.host);
        EXPECT_EQ(proxy->port(), c.port);
        EXPECT_EQ(proxy->user(), c.user);
    }
}

}
}
