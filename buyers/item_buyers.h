// Buyers from an item's ratings: the rating address cut from the item page, then the page loop
// over the item's rating-detail pages.
#pragma once

#include "collect/run.h"

namespace velmora {

// The last page an item run reads.
constexpr int LastItemRatingPage = 100;

// Before the run's first line: the rating address is cut from the item page into CurrentUrl.
void FindItemRatingAddress(Run& run);

// The page loop: reads the rating pages from CurrentUrl and CurrentPage on and lists their
// new buyers, until a page runs out of nicknames, page 100 is done or the user stops the run.
void CollectItemRatingPages(Run& run);

}
