// The window's proxy setting: kept as network/proxy in the window's settings file
// ($XDG_CONFIG_HOME/velmora/window.ini), used by every request of the program and of its runs,
// and by the embedded browser. The network settings dialog (network_settings_dialog.h) changes
// it; an empty setting leaves the choice to the http_proxy, https_proxy, all_proxy and no_proxy
// variables.
#pragma once

#include "form/session.h"

#include <QNetworkProxy>
#include <QString>

#include <optional>

namespace velmora {

// The settings file of the window.
QString WindowSettingsFile();

// The setting as kept; empty when none is kept.
QString ReadProxySetting();
void KeepProxySetting(QString const& proxy);

// The embedded browser's proxy for a proxy address (http:// and https:// proxies both speak
// HTTP to it, socks5h:// is SOCKS 5 with names resolved by the proxy); none when the address
// is empty or not a proxy address.
std::optional<QNetworkProxy> BrowserProxy(QString const& proxy);

// Makes the setting the program's: the session's runs, every other request, the browser.
void UseProxySetting(Session& session, QString const& proxy);

}
