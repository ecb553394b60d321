/*
 * Entry points for the two seller collectors. Each first rebuilds the credit filter list from the
 * settings, since the entry tests read that list.
 */
#include "sellers/seller_collectors.h"

#include "sellers/category_box.h"
#include "sellers/credit_filter.h"
#include "sellers/item_search_collector.h"
#include "sellers/shop_search.h"

namespace velmora {

void CollectItemSearch(Run& run)
{
    BuildCreditFilterList(run.settings, run.state);
    CollectItemSearchPages(run);
}

void CollectShopSearch(Run& run)
{
    BuildCreditFilterList(run.settings, run.state);
    // The category label is turned into its ids before the first page is read.
    ResolveCategory(run.state, run.endpoints, run.settings.CategoryLabel());
    CollectShopFirstPage(run);
}

}
