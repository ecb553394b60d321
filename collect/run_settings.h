// What a run collects and how, in the user's terms: the collector, the search terms, the
// filters, the pages, the credit levels and the date window, the shop or item address and how
// many lookups may run at once. Collectors ask these typed questions and never name a control.
//
// Two sources stand behind one interface: the window's, which reads its controls at the moment
// a value is asked for (a box ticked during a page acts from then on), and a plain value
// (RunSettingsValues), which the command line, the tests, the journal and a restored run use.
#pragma once

#include "text/gbk.h"
#include "web/connections_per_host.h"
#include "web/network_client.h"
#include "web/network_settings.h"

#include <vector>

namespace velmora {

// The collectors of the program, one per kind of run.
enum class CollectorId {
    ItemSearch, // 宝贝搜索: the sellers of the items found
    ShopSearch, // 店铺搜索: the shops found
    ShopBuyers, // the buyers in a shop's ratings
    ItemBuyers, // the buyers in an item's ratings
};

// The period a shop's opening date must fall in.
enum class DateWindow {
    AllTime, // 所有时间: every date
    Before, // 早于: on or before the before bound
    After, // 晚于: on or after the after bound
    Between, // 介于: from the from bound to the to bound
};

// Every setting of a run as one value. Texts are GBK, as the window holds them. A value made
// here holds nothing chosen; the window's designed settings are DesignedRunSettings (app/).
struct RunSettingsValues {
    CollectorId collector {CollectorId::ItemSearch};
    Text keyword;
    Text category_label; // the category box's text; all categories when it names none
    Text location; // a shop's location must hold it; empty: any location
    bool match_shop_name {false};
    bool match_keeper_name {false};
    bool match_item_name {false};
    Text start_page; // the text the first result page's address ends with
    Text end_page; // the last page to read, as typed: its leading whole number counts
    bool online_only {false};
    bool skip_duplicates {false}; // a seller met before in the run is not listed again
    bool show_credit {false};
    std::vector<int> credit_levels; // the ticked level boxes, by their numbers, ascending
    bool show_date {false};
    DateWindow date_window {DateWindow::AllTime};
    Text date_before, date_after, date_from, date_to; // the bounds, as typed
    bool filter_mall {false};
    Text shop_address; // the shop whose buyers are collected
    Text item_address; // the item whose buyers are collected
    int connections_per_host {DefaultConnectionsPerHost};
    // The proxy every request of the run goes through, as a URL (http://, https:// or
    // socks5h://, optionally with user:password@); empty: the http_proxy, https_proxy,
    // all_proxy and no_proxy variables decide.
    Text proxy;
    // The network's pace and limits for the run.
    int requests_per_second {0}; // the most requests a second to one host; 0: learnt from the host
    int read_time_limit_seconds {static_cast<int>(DefaultReadTimeLimit.count())};
    // How long the run may wait for busy hosts in all before a busy reply counts as failed.
    int wait_budget_seconds {static_cast<int>(DefaultWaitBudget.count())};

    friend bool operator==(RunSettingsValues const&, RunSettingsValues const&) = default;
};

class RunSettings {
public:
    virtual ~RunSettings() = default;

    virtual CollectorId Collector() const = 0;
    virtual Text Keyword() const = 0;
    virtual Text CategoryLabel() const = 0;
    virtual Text Location() const = 0;
    virtual bool MatchShopName() const = 0;
    virtual bool MatchKeeperName() const = 0;
    virtual bool MatchItemName() const = 0;
    virtual Text StartPage() const = 0;
    virtual Text EndPage() const = 0;
    virtual bool OnlineOnly() const = 0;
    virtual bool SkipDuplicates() const = 0;
    virtual bool ShowCredit() const = 0;
    virtual std::vector<int> CreditLevels() const = 0;
    virtual bool ShowDate() const = 0;
    virtual DateWindow ChosenDateWindow() const = 0;
    virtual Text DateBefore() const = 0;
    virtual Text DateAfter() const = 0;
    virtual Text DateFrom() const = 0;
    virtual Text DateTo() const = 0;
    virtual bool FilterMall() const = 0;
    virtual Text ShopAddress() const = 0;
    virtual Text ItemAddress() const = 0;
    virtual int ConnectionsPerHost() const = 0;
    virtual Text Proxy() const = 0;
    virtual int RequestsPerSecond() const = 0;
    virtual int ReadTimeLimitSeconds() const = 0;
    virtual int WaitBudgetSeconds() const = 0;

    // Every setting as it reads now: a value that can be kept and compared.
    RunSettingsValues Snapshot() const;
};

// Settings that are a plain value.
class FixedRunSettings final : public RunSettings {
public:
    explicit FixedRunSettings(RunSettingsValues values)
        : m_values(std::move(values))
    {
    }

    CollectorId Collector() const override { return m_values.collector; }
    Text Keyword() const override { return m_values.keyword; }
    Text CategoryLabel() const override { return m_values.category_label; }
    Text Location() const override { return m_values.location; }
    bool MatchShopName() const override { return m_values.match_shop_name; }
    bool MatchKeeperName() const override { return m_values.match_keeper_name; }
    bool MatchItemName() const override { return m_values.match_item_name; }
    Text StartPage() const override { return m_values.start_page; }
    Text EndPage() const override { return m_values.end_page; }
    bool OnlineOnly() const override { return m_values.online_only; }
    bool SkipDuplicates() const override { return m_values.skip_duplicates; }
    bool ShowCredit() const override { return m_values.show_credit; }
    std::vector<int> CreditLevels() const override { return m_values.credit_levels; }
    bool ShowDate() const override { return m_values.show_date; }
    DateWindow ChosenDateWindow() const override { return m_values.date_window; }
    Text DateBefore() const override { return m_values.date_before; }
    Text DateAfter() const override { return m_values.date_after; }
    Text DateFrom() const override { return m_values.date_from; }
    Text DateTo() const override { return m_values.date_to; }
    bool FilterMall() const override { return m_values.filter_mall; }
    Text ShopAddress() const override { return m_values.shop_address; }
    Text ItemAddress() const override { return m_values.item_address; }
    int ConnectionsPerHost() const override { return m_values.connections_per_host; }
    Text Proxy() const override { return m_values.proxy; }
    int RequestsPerSecond() const override { return m_values.requests_per_second; }
    int ReadTimeLimitSeconds() const override { return m_values.read_time_limit_seconds; }
    int WaitBudgetSeconds() const override { return m_values.wait_budget_seconds; }

private:
    RunSettingsValues m_values;
};

}
