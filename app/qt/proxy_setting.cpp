#include "app/qt/proxy_setting.h"

#include "app/qt/main_window.h"
#include "app/window_settings_path.h"
#include "web/proxy_setting.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

namespace velmora {

namespace {

constexpr char const* ProxyKey = "network/proxy";

}

QString WindowSettingsFile()
{
    return QString::fromStdString(WindowSettingsPath().string());
}

QString ReadProxySetting()
{
    QSettings const settings(WindowSettingsFile(), QSettings::IniFormat);
    return settings.value(ProxyKey).toString().trimmed();
}

void KeepProxySetting(QString const& proxy)
{
    QDir().mkpath(QFileInfo(WindowSettingsFile()).path());
    QSettings settings(WindowSettingsFile(), QSettings::IniFormat);
    settings.setValue(ProxyKey, proxy);
    settings.sync();
}

std::optional<QNetworkProxy> BrowserProxy(QString const& proxy)
{
    if (proxy.isEmpty() || !IsProxyAddress(proxy.toStdString()))
        return std::nullopt;
    QUrl const url(proxy);
    QNetworkProxy::ProxyType const type = url.scheme().compare("socks5h", Qt::CaseInsensitive) == 0
        ? QNetworkProxy::Socks5Proxy
        : QNetworkProxy::HttpProxy;
    // The port libcurl assumes for a proxy address without one.
    constexpr int DefaultProxyPort = 1080;
    return QNetworkProxy(
        type, url.host(), static_cast<quint16>(url.port(DefaultProxyPort)), url.userName(), url.password());
}

void UseProxySetting(Session& session, QString const& proxy)
{
    session.network.proxy = proxy.toStdString();
    ChooseProxy(session.network.proxy);
    if (auto browser = BrowserProxy(proxy)) {
        QNetworkProxy::setApplicationProxy(*browser);
    } else {
        // The variables decide, for the browser as for the program's own requests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
}

void InstallProxySetting(MainWindow& window, Session& session)
{
    UseProxySetting(session, ReadProxySetting());
    auto* button = new QPushButton(QStringLiteral("代理"), &window);
    button->setObjectName(QStringLiteral("按钮代理"));
    button->setToolTip(QStringLiteral("网络代理"));
    window.PlaceOnTabRow(*button);
    QObject::connect(button, &QPushButton::clicked, &window, [&window, &session] {
        bool accepted = false;
        QString const proxy = QInputDialog::getText(&window, QStringLiteral("网络代理"),
            QStringLiteral("代理地址（http://、https:// 或 socks5h://，可带 用户名:密码@；空：按环境变量）"),
            QLineEdit::Normal, ReadProxySetting(), &accepted)
                                  .trimmed();
        if (!accepted)
            return;
        if (!proxy.isEmpty() && !IsProxyAddress(proxy.toStdString())) {
            QMessageBox::warning(&window, QStringLiteral("网络代理"),
                QStringLiteral("代理地址须以 http://、https:// 或 socks5h:// 开头，设置没有更改。"));
            return;
        }
        KeepProxySetting(proxy);
        UseProxySetting(session, proxy);
    });
}

}
