// Buyers from a shop's ratings: the seller's id from the shop page, then the page loop over the
// seller's rating pages.
#pragma once

#include "collect/run.h"

#include <string_view>

namespace velmora {

// A rating page that reports itself as page 1 (currentPageNum":1}) although a later page was
// asked for: the seller's ratings have run out.
bool IsReportedAsFirstPage(std::string_view page_text);

enum class SellerIdResult {
    Found,
    Missing, // the shop page gave no usable id
};

// Fetches the shop page, stores the seller id it gives in SellerUserId (replacing the last
// run's) and tells whether that id is usable.
SellerIdResult FindSellerUserId(Run& run, Text const& shop_address);

// The collector: the seller's id from the shop address, then its rating pages. Without an id
// the run ends as a run without buyers.
void CollectShopBuyers(Run& run);

// The page loop: reads the seller's rating pages from CurrentPage on and lists their new
// buyers, until the ratings run out or the user stops the run.
void CollectRatingPages(Run& run);

}
