// The shop search: the shops found for the keyword, location and category, page by page from
// page 1 up to the smaller of the reported page count and the end page (page 2 always, when
// there is one).
#pragma once

#include "collect/run.h"
#include "sellers/shop_entry.h"
#include "sellers/shop_search_page.h"

#include <string_view>

namespace velmora {

// The keyword, the category text and the match fields as the settings read now.
ShopSearchTerms ReadShopSearchTerms(RunSettings const& settings);

// Reads the first result page with FetchPage, logs its page count and lists its shops. A
// result of one page or none ends the run with the end lines; otherwise the run goes on with
// page 2 in CollectShopNextPage.
void CollectShopFirstPage(Run& run);

// Advances CurrentPage by one and writes that page's address into CurrentUrl, from the
// keyword, category text and match fields as they read now.
void BuildShopNextPageUrl(Run& run);

// Collects the page at CurrentUrl with ReadUrl and every following page, until the run is
// stopped (at the start of a page) or its last page is done.
void CollectShopNextPage(Run& run);

// Lists the shops of a table region, each through the tests of the seller tab in order: the
// location, the status probe (made for every shop that passes the location) with the
// online-only filter, the credit filter while the credit is shown, and, while the opening date
// is shown or mall shops are filtered out, the opening date from the shop page: an empty one
// drops the shop as a mall shop while mall shops are filtered out; a date is shown and tested
// against the date window while the date is shown, an empty one is shown empty. With the
// switch on, a shop carrying the mall-shop icon is passed over first while mall shops are
// filtered out.
void ScanShopEntries(Run& run, std::string_view region, MallIconSwitch mall_icons);

// The address of the shop's page that FetchShopOpeningDate reads: none for an empty address
// or one outside the marketplace.
Text ShopPageAddress(Endpoints const& endpoints, std::string_view shop_address);

// The opening date of the shop at the address, read from its page with FetchPage; empty when
// the page cannot be read or shows no date.
Text FetchShopOpeningDate(
    EventPump& pump, Endpoints const& endpoints, std::string_view shop_address, RetryHooks const& retry = {});

}
