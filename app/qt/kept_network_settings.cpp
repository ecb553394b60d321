/*
 * Reads and writes the window's network settings in its INI settings file. The proxy goes through
 * the proxy setting's own helpers, and the four whole numbers through a table that pairs each key
 * with a member pointer and an allowed range. UseNetworkSettings puts the settings into the
 * session and applies the proxy to it.
 */
#include "app/qt/kept_network_settings.h"

#include "app/qt/proxy_setting.h"

#include <QSettings>

namespace velmora {

namespace {

struct KeptNumber {
    char const* key;
    int NetworkSettings::*member;
    WholeNumberRange range;
};

constexpr KeptNumber KeptNumbers[] = {
    {"network/connections", &NetworkSettings::connections_per_host, ConnectionsRange},
    {"network/rate", &NetworkSettings::requests_per_second, RateRange},
    {"network/read-limit", &NetworkSettings::read_time_limit_seconds, ReadLimitRange},
    {"network/wait-budget", &NetworkSettings::wait_budget_seconds, WaitBudgetRange},
};

}

NetworkSettings ReadNetworkSettings()
{
    NetworkSettings settings;
    settings.proxy = ReadProxySetting().toStdString();
    QSettings const file(WindowSettingsFile(), QSettings::IniFormat);
    for (KeptNumber const& kept : KeptNumbers) {
        // The stored value is read as text and trimmed, so " 5 " counts as 5; only a number
        // WholeNumberIn accepts for the range replaces the member.
        std::string const text = file.value(kept.key).toString().trimmed().toStdString();
        if (auto const number = WholeNumberIn(kept.range, text))
            settings.*kept.member = *number;
    }
    return settings;
}

void KeepNetworkSettings(NetworkSettings const& settings)
{
    KeepProxySetting(QString::fromStdString(settings.proxy));
    QSettings file(WindowSettingsFile(), QSettings::IniFormat);
    for (KeptNumber const& kept : KeptNumbers)
        file.setValue(kept.key, settings.*kept.member);
    // Writes the keys to the file now rather than when QSettings is destroyed.
    file.sync();
}

void UseNetworkSettings(Session& session, NetworkSettings const& settings)
{
    session.network = settings;
    UseProxySetting(session, QString::fromStdString(settings.proxy));
}

}
