/*
 * Snapshot calls each virtual getter once and gathers the answers into a RunSettingsValues. For
 * the window's source, this fixes the controls as they read at that call, and later changes do not
 * reach the copy.
 */
#include "collect/run_settings.h"

namespace velmora {

RunSettingsValues RunSettings::Snapshot() const
{
    // Designated initializers must follow the member order of RunSettingsValues, so a new setting
    // goes at the same place here. A member left out would silently keep its default.
    return {.collector = Collector(),
        .keyword = Keyword(),
        .category_label = CategoryLabel(),
        .location = Location(),
        .match_shop_name = MatchShopName(),
        .match_keeper_name = MatchKeeperName(),
        .match_item_name = MatchItemName(),
        .start_page = StartPage(),
        .end_page = EndPage(),
        .online_only = OnlineOnly(),
        .skip_duplicates = SkipDuplicates(),
        .show_credit = ShowCredit(),
        .credit_levels = CreditLevels(),
        .show_date = ShowDate(),
        .date_window = ChosenDateWindow(),
        .date_before = DateBefore(),
        .date_after = DateAfter(),
        .date_from = DateFrom(),
        .date_to = DateTo(),
        .filter_mall = FilterMall(),
        .shop_address = ShopAddress(),
        .item_address = ItemAddress(),
        .connections_per_host = ConnectionsPerHost(),
        .proxy = Proxy(),
        .requests_per_second = RequestsPerSecond(),
        .read_time_limit_seconds = ReadTimeLimitSeconds(),
        .wait_budget_seconds = WaitBudgetSeconds()};
}

}
