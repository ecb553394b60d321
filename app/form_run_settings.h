// The window's run settings: each read at the moment the run asks, from the control that
// shows it, so that a box ticked during a page acts from then on.
#pragma once

#include "collect/run_settings.h"
#include "form/form.h"
#include "web/network_settings.h"

namespace velmora {

class FormRunSettings final : public RunSettings {
public:
    FormRunSettings(Form const& form, CollectorId collector, NetworkSettings network = {})
        : m_form(form)
        , m_collector(collector)
        , m_network(std::move(network))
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
    int ConnectionsPerHost() const override { return m_network.connections_per_host; }
    Text Proxy() const override { return m_network.proxy; }
    int RequestsPerSecond() const override { return m_network.requests_per_second; }
    int ReadTimeLimitSeconds() const override { return m_network.read_time_limit_seconds; }
    int WaitBudgetSeconds() const override { return m_network.wait_budget_seconds; }

private:
    Form const& m_form;
    CollectorId m_collector;
    // The window's network settings, kept with its settings rather than in a control.
    NetworkSettings m_network;
};

// Puts settings into the controls that show them (the collector's search mode excepted: that
// is the window's own switch).
void ShowSettings(Form& form, RunSettingsValues const& settings);

// The settings the window shows as designed, for a run of collector.
RunSettingsValues DesignedRunSettings(CollectorId collector);

}
