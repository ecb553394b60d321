/*
 * Reads and writes the proxy string under one key of the window's INI settings file. It turns a
 * proxy address into a QNetworkProxy and applies the setting to the session, to ChooseProxy and to
 * Qt's application-wide proxy, which the embedded browser uses.
 */
#include "app/qt/proxy_setting.h"

#include "app/window_settings_path.h"
#include "web/proxy_setting.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkProxyFactory>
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
    // The settings file's folder is created first, so the write has a folder to go into when no
    // settings exist yet.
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
    // Only a socks5h scheme gives SOCKS 5; http and https both map to an HTTP proxy.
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
    // An empty or refused address still reaches the session and ChooseProxy unchanged; only the
    // browser side falls back.
    if (auto browser = BrowserProxy(proxy)) {
        QNetworkProxy::setApplicationProxy(*browser);
    } else {
        // The variables decide, for the browser as for the program's own requests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
}

}
