// The window's network settings kept in the window's settings file beside network/proxy
// (network/connections, network/rate, network/read-limit, network/wait-budget), and made the
// program's: the proxy at once for every request and the embedded browser, the rest for the
// window's next run.
#pragma once

#include "form/session.h"
#include "web/network_settings.h"

namespace velmora {

// The settings as kept; a setting not kept, or kept out of its range, reads as its default.
NetworkSettings ReadNetworkSettings();
void KeepNetworkSettings(NetworkSettings const& settings);

void UseNetworkSettings(Session& session, NetworkSettings const& settings);

}
