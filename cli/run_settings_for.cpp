/*
 * Builds a run's settings from the parsed command line. It starts from the collector's designed
 * settings and copies the options that every collector shares. It then copies only the options
 * that its collector's case reads, passing text through Utf8ToGbk. Options left out keep their
 * designed values, except the shop search category, which falls back to AllCategories.
 * EndpointsFor works the same way for the marketplace endpoints.
 */
#include "cli/run_settings_for.h"

#include "app/form_run_settings.h"

#include <algorithm>

namespace velmora::cli {

namespace {

// The category of a shop search without --category.
constexpr std::string_view AllCategories = "所有类目";

// When the option was not given, the designed value stands.
void SetTextIfGiven(Text& setting, std::optional<std::string> const& utf8)
{
    if (utf8)
        setting = Utf8ToGbk(*utf8);
}

// Used by both item and shop searches, after their own options.
void SetSellerFilters(CommandLine const& line, RunSettingsValues& settings)
{
    settings.show_credit = line.show_credit;
    settings.show_date = line.show_date;
    settings.credit_levels = line.levels;
    // Sorting then erasing what std::unique leaves behind removes repeated levels, so levels 3, 1,
    // 3 become 1, 3.
    std::sort(settings.credit_levels.begin(), settings.credit_levels.end());
    settings.credit_levels.erase(std::unique(settings.credit_levels.begin(), settings.credit_levels.end()),
        settings.credit_levels.end());
    // Only the bounds the chosen window uses are set; the others keep their designed values.
    switch (line.date_window) {
    case DateWindow::AllTime:
        break;
    case DateWindow::Before:
        settings.date_before = Utf8ToGbk(line.date_bound);
        break;
    case DateWindow::After:
        settings.date_after = Utf8ToGbk(line.date_bound);
        break;
    case DateWindow::Between:
        settings.date_from = Utf8ToGbk(line.date_from);
        settings.date_to = Utf8ToGbk(line.date_to);
        break;
    }
    settings.date_window = line.date_window;
    SetTextIfGiven(settings.end_page, line.end_page);
    settings.filter_mall = line.filter_mall;
}

} // namespace

RunSettingsValues RunSettingsFor(CommandLine const& line, CollectorId collector)
{
    RunSettingsValues settings = DesignedRunSettings(collector);
    settings.online_only = line.online_only;
    settings.connections_per_host = line.connections;
    settings.proxy = line.proxy;
    settings.requests_per_second = line.rate;
    settings.read_time_limit_seconds = line.read_limit_seconds;
    settings.wait_budget_seconds = line.wait_budget_seconds;
    switch (collector) {
    case CollectorId::ItemSearch:
        SetTextIfGiven(settings.keyword, line.keyword);
        settings.skip_duplicates = !line.keep_duplicates;
        SetSellerFilters(line, settings);
        break;
    case CollectorId::ShopSearch:
        SetTextIfGiven(settings.keyword, line.keyword);
        SetTextIfGiven(settings.location, line.location);
        // Unlike the other text options, the category is always overwritten, so the designed
        // category never survives.
        settings.category_label = Utf8ToGbk(line.category.value_or(std::string(AllCategories)));
        SetTextIfGiven(settings.start_page, line.start_page);
        // Without a match list the designed match fields stand; with one, a field is on only if
        // named, so shop and item alone turn keeper off.
        if (line.match) {
            auto has = [&](std::string_view field) {
                return std::find(line.match->begin(), line.match->end(), field) != line.match->end();
            };
            settings.match_shop_name = has("shop");
            settings.match_keeper_name = has("keeper");
            settings.match_item_name = has("item");
            // A shop search with no field chosen searches all three, as the window does.
            if (!settings.match_shop_name && !settings.match_keeper_name && !settings.match_item_name)
                settings.match_shop_name = settings.match_keeper_name = settings.match_item_name = true;
        }
        SetSellerFilters(line, settings);
        break;
    // The buyer collectors take only their address; keyword and seller filters are not set for
    // them.
    case CollectorId::ShopBuyers:
        SetTextIfGiven(settings.shop_address, line.shop_address);
        break;
    case CollectorId::ItemBuyers:
        SetTextIfGiven(settings.item_address, line.item_address);
        break;
    }
    return settings;
}

Endpoints EndpointsFor(CommandLine const& line)
{
    // Set is called once for each pair the command line gives, in their order.
    auto endpoints = Endpoints::Marketplace();
    for (auto const& [name, value] : line.endpoints)
        endpoints.Set(name, Utf8ToGbk(value));
    return endpoints;
}

} // namespace velmora::cli
