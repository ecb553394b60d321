// The window's network settings: the 网络 button on the tab row opens one dialog with the
// proxy, the requests at once per host, the requests a second, the read time limit and the
// wait budget. What is typed there is kept in the window's settings file and used by the next
// run (the proxy at once by every request and the embedded browser); a value out of its range
// is refused in the dialog with a line that says what it takes, and nothing changes. Every
// click and key goes to a window position.
#include "window_fixture.h"

#include "app/qt/kept_network_settings.h"
#include "app/qt/network_settings_dialog.h"
#include "app/qt/proxy_setting.h"
#include "collect/run.h"
#include "screenshots.h"
#include "support/files.h"
#include "support/temporary_folder.h"
#include "web/proxy_setting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstdlib>

namespace velmora::testing {
namespace {

// Keeps the settings of the last run started.
class StartedRunSettings final : public RunObserver {
public:
    void RunStarted(Run const& run) override { settings = run.settings.Snapshot(); }
    std::optional<RunSettingsValues> settings;
};

class NetworkSettingsWindow : public MarketWindowTest {
protected:
    void SetUp() override
    {
        if (char const* old = std::getenv("XDG_CONFIG_HOME"))
            m_old_config_home = old;
        setenv("XDG_CONFIG_HOME", m_config_home.Path().c_str(), 1);
        MarketWindowTest::SetUp();
        InstallNetworkSettings(*window, session());
        button = window->findChild<QPushButton*>(QStringLiteral("按钮网络设置"));
        ASSERT_NE(button, nullptr);
    }
    void TearDown() override
    {
        UseNetworkSettings(session(), {});
        if (m_old_config_home)
            setenv("XDG_CONFIG_HOME", m_old_config_home->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        MarketWindowTest::TearDown();
    }

    // Clicks the button where the window shows it; the dialog that opens.
    NetworkSettingsDialog* OpenDialog()
    {
        ClickAt(*window, button->geometry().center());
        // A dialog closed before is deleted later: the one shown now is the one opened.
        for (auto* dialog : window->findChildren<NetworkSettingsDialog*>()) {
            if (dialog->isVisible()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                return dialog;
            }
        }
        return nullptr;
    }

    static QWidget& Field(QWidget& dialog, char const* name)
    {
        auto* field = dialog.findChild<QLineEdit*>(QString::fromUtf8(name));
        EXPECT_NE(field, nullptr) << name;
        return field ? *field : dialog;
    }

    static QPushButton* ButtonTitled(QWidget& dialog, QString const& title)
    {
        for (auto* found : dialog.findChildren<QPushButton*>()) {
            if (found->text() == title)
                return found;
        }
        return nullptr;
    }

    // Types text over the field's text, at its place in the dialog.
    static void TypeInto(QWidget& dialog, char const* field, QString const& text)
    {
        ReplaceTextAt(dialog, CentreInWindow(Field(dialog, field)), text);
    }

    static void Press(QWidget& dialog, QString const& title)
    {
        QPushButton* pressed = ButtonTitled(dialog, title);
        ASSERT_NE(pressed, nullptr) << title.toStdString();
        ClickAt(dialog, CentreInWindow(*pressed));
    }

    static void SavePicture(QWidget& widget, QString const& name)
    {
        ASSERT_TRUE(widget.grab().save(ScreenshotPath(name)));
    }

    std::filesystem::path SettingsFile() const { return m_config_home.Path() / "velmora" / "window.ini"; }

    QPushButton* button {nullptr};

private:
    TemporaryFolder m_config_home {"config-home"};
    std::optional<std::string> m_old_config_home;
};

// The button lies on the tab row clear of every other control there, and the dialog shows each
// of its controls whole, none over another.
TEST_F(NetworkSettingsWindow, ButtonAndDialogCoverNoOtherControl)
{
    ASSERT_TRUE(button->isVisible());
    std::vector<QRect> others;
    for (QWidget const* other :
        {widget(Control::按钮更新), widget(Control::按钮帮助), window->HistoryButton()})
        others.emplace_back(other->mapTo(window.get(), QPoint(0, 0)), other->size());
    QTabBar const* bar = window->Tabs().Bar();
    for (int tab = 0; tab < bar->count(); ++tab)
        others.emplace_back(bar->tabRect(tab).translated(bar->mapTo(window.get(), QPoint(0, 0))));
    for (QRect const& place : others)
        EXPECT_FALSE(button->geometry().intersects(place));
    // Where the user clicks, the button is what takes the click.
    EXPECT_EQ(WidgetAt(*window, button->geometry().center()), button);
    SavePicture(*window, QStringLiteral("network_settings_button.png"));

    QPointer<NetworkSettingsDialog> dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("网络设置"));
    std::vector<QWidget*> controls;
    for (auto* control : dialog->findChildren<QWidget*>()) {
        if (control->isVisible()
            && (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control)
                || (qobject_cast<QLabel*>(control) && !static_cast<QLabel*>(control)->text().isEmpty())))
            controls.push_back(control);
    }
    // The proxy, four numbers with their labels and ranges, 确定 and 取消.
    EXPECT_EQ(std::ranges::count_if(controls, [](QWidget* c) { return qobject_cast<QLineEdit*>(c); }), 5);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QRect const place(controls[i]->mapTo(dialog, QPoint(0, 0)), controls[i]->size());
        EXPECT_TRUE(dialog->rect().contains(place)) << controls[i]->objectName().toStdString();
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QRect const other(controls[j]->mapTo(dialog, QPoint(0, 0)), controls[j]->size());
            EXPECT_FALSE(place.intersects(other)) << controls[i]->objectName().toStdString() << " / "
                                                  << controls[j]->objectName().toStdString();
        }
    }
    SavePicture(*dialog, QStringLiteral("network_settings_dialog.png"));
    Press(*dialog, QStringLiteral("取消"));
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

// What 确定 takes is kept beside network/proxy and is what the next run started from the
// window goes by.
TEST_F(NetworkSettingsWindow, TypedSettingsAreKeptAndTheNextRunUsesThem)
{
    QPointer<NetworkSettingsDialog> dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeInto(*dialog, "编辑框同时请求数", QStringLiteral("2"));
    TypeInto(*dialog, "编辑框每秒请求数", QStringLiteral("7"));
    TypeInto(*dialog, "编辑框读取时限", QStringLiteral("45"));
    TypeInto(*dialog, "编辑框等待总时长", QStringLiteral("12"));
    Press(*dialog, QStringLiteral("确定"));
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());

    NetworkSettings const typed {.connections_per_host = 2,
        .proxy = {},
        .requests_per_second = 7,
        .read_time_limit_seconds = 45,
        .wait_budget_seconds = 12};
    EXPECT_EQ(session().network, typed);
    EXPECT_EQ(ReadNetworkSettings(), typed);
    auto const file = FileBytes(SettingsFile());
    ASSERT_TRUE(file.has_value());
    for (std::string_view line : {"[network]", "connections=2", "rate=7", "read-limit=45", "wait-budget=12"})
        EXPECT_NE(file->find(line), std::string::npos) << line << "\n" << *file;

    StartedRunSettings started;
    session().run_observer = &started;
    ReplaceTextAt(*window, Centre(Control::编辑框关键字), QStringLiteral("连衣裙"));
    ReplaceTextAt(*window, Centre(Control::编辑框结束页), QStringLiteral("1"));
    ClickOnSurface(Control::按钮搜索卖家);
    session().run_observer = nullptr;
    ASSERT_TRUE(started.settings.has_value());
    EXPECT_EQ(started.settings->connections_per_host, 2);
    EXPECT_EQ(started.settings->requests_per_second, 7);
    EXPECT_EQ(started.settings->read_time_limit_seconds, 45);
    EXPECT_EQ(started.settings->wait_budget_seconds, 12);
    EXPECT_EQ(NetworkClient::Shared().Settings().read_time_limit, std::chrono::seconds(45));
    EXPECT_EQ(NetworkClient::Shared().Settings().pace.connections, 2);
}

// The proxy typed in the dialog is kept and used at once by every request and the browser.
TEST_F(NetworkSettingsWindow, TypedProxyIsKeptAndUsedEverywhere)
{
    QString const proxy = QStringLiteral("socks5h://reader:s3cret@127.0.0.1:1080");
    QPointer<NetworkSettingsDialog> dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeInto(*dialog, "编辑框代理", proxy);
    Press(*dialog, QStringLiteral("确定"));
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());

    EXPECT_EQ(ReadProxySetting(), proxy);
    EXPECT_EQ(session().network.proxy, proxy.toStdString());
    EXPECT_EQ(ChosenProxy(), proxy.toStdString());
    QNetworkProxy const browser = QNetworkProxy::applicationProxy();
    EXPECT_EQ(browser.type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(browser.hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(browser.port(), 1080);
    EXPECT_EQ(browser.user(), QStringLiteral("reader"));
}

// A value out of its range is refused in the dialog: it stays open, a line names the value and
// what it takes, and neither the kept settings nor those in use change.
TEST_F(NetworkSettingsWindow, ValueOutOfRangeIsRefusedInTheDialog)
{
    auto range = [](WholeNumberRange r) {
        return "须为 " + std::to_string(r.lowest) + " 到 " + std::to_string(r.highest) + " 之间的整数";
    };
    struct {
        char const* field;
        char const* typed;
        std::string message_part;
    } const cases[] = {
        {"编辑框同时请求数", "0", "每主机同时请求数" + range(ConnectionsRange)},
        {"编辑框同时请求数", "65", "每主机同时请求数" + range(ConnectionsRange)},
        {"编辑框每秒请求数", "1001", "每秒请求数" + range(RateRange)},
        {"编辑框读取时限", "abc", "单次读取时限（秒）" + range(ReadLimitRange) + "，不能是“abc”"},
        {"编辑框等待总时长", "-5", "繁忙等待总时长（秒）" + range(WaitBudgetRange)},
        {"编辑框等待总时长", "86401", "繁忙等待总时长（秒）" + range(WaitBudgetRange)},
        {"编辑框代理", "127.0.0.1:3128", "代理地址须以 http://、https:// 或 socks5h:// 开头"},
    };
    NetworkSettings const before = session().network;
    bool pictured = false;
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        QPointer<NetworkSettingsDialog> dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        TypeInto(*dialog, c.field, QString::fromUtf8(c.typed));
        Press(*dialog, QStringLiteral("确定"));
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("标签网络设置提示"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        EXPECT_NE(message->text().toStdString().find(c.message_part), std::string::npos)
            << message->text().toStdString();
        if (!pictured) {
            SavePicture(*dialog, QStringLiteral("network_settings_refused.png"));
            pictured = true;
        }
        Press(*dialog, QStringLiteral("取消"));
        EXPECT_EQ(session().network, before);
        EXPECT_EQ(ReadNetworkSettings(), before);
    }
}

}
}
