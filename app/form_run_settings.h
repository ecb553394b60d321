// The window's run settings: each read at the moment the run asks, from the control that
// shows it, so that a box ticked during a page acts from then on.
#pragma once

#include "collect/run_settings.h"
#include "form/form.h"

namespace velmora {

class FormRunSettings final : public RunSettings {
public:
    FormRunSettings(Form const& form, CollectorId collector,
        int connections_per_host = DefaultConnectionsPerHost, int requests_per_second = 0,
        int read_time_limit_seconds = static_cast<int>(DefaultReadTimeLimit.count()), Text proxy = {})
        : m_form(form)
        , m_collector(collector)
        , m_connections_per_host(connections_per_host)
        , m_requests_per_second(requests_per_second)
        , m_read_time_limit_seconds(read_time_limit_seconds)
        , m_proxy(std::move(proxy))
    {
    }

    CollectorId Collector() const override { return m_collector; }
    Text Keyword() const override;
    Text CategoryLabel() const override;
    Text Location() const override;
    bool MatchShopName() const override;
    bool MatchKeeperName() const override;
    bool MatchItemName() const override;
    Text StartPage() const override;
    Text EndPage() const override;
    bool OnlineOnly() const override;
    bool SkipDuplicates() const override;
    bool ShowCredit() const override;
    std::vector<int> CreditLevels() const override;
    bool ShowDate() const override;
    DateWindow ChosenDateWindow() const override;
    Text DateBefore() const override;
    Text DateAfter() const override;
    Text DateFrom() const override;
    Text DateTo() const override;
    bool FilterMall() const override;
    Text ShopAddress() const override;
    Text ItemAddress() const override;
    int ConnectionsPerHost() const override { return m_connections_per_host; }
    Text Proxy() const override { return m_proxy; }
    int RequestsPerSecond() const override { return m_requests_per_second; }
    int ReadTimeLimitSeconds() const override { return m_read_time_limit_seconds; }

private:
    Form const& m_form;
    CollectorId m_collector;
    int m_connections_per_host;
    int m_requests_per_second;
    int m_read_time_limit_seconds;
    Text m_proxy; // the window's proxy setting, kept with its settings rather than in a control
};

// Puts settings into the controls that show them (the collector's search mode excepted: that
// is the window's own switch).
void ShowSettings(Form& form, RunSettingsValues const& settings);

// The settings the window shows as designed, for a run of collector.
RunSettingsValues DesignedRunSettings(CollectorId collector);

}
