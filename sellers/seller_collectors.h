// The two seller collectors as the collector table starts them.
#pragma once

#include "collect/run.h"

namespace velmora {

// The item search: CreditFilterList rebuilt from the chosen levels, then the result pages.
void CollectItemSearch(Run& run);

// The shop search: CreditFilterList rebuilt, the category label turned into its ids, then the
// result pages from page 1.
void CollectShopSearch(Run& run);

}
