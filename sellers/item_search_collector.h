// The item search: the sellers of the items found for the keyword, page by page from page 1
// up to the smaller of the reported page count and the end page.
#pragma once

#include "collect/run.h"

namespace velmora {

// Reads the pages with ReadUrl in the list layout. When page 1 comes in the enlarged
// four-picture layout it logs "采集失败，更换方法。。。" and hands the whole run to
// CollectItemSearchPagesAlt. Returns when the run is over, stopped or handed over and done.
void CollectItemSearchPages(Run& run);

// Reads the pages with FetchPage in the enlarged layout, from the current page on, and drops
// mall sellers while mall shops are filtered out.
void CollectItemSearchPagesAlt(Run& run);

// The address of page CurrentPage into CurrentUrl, from the keyword as it reads now.
void WriteItemSearchPageUrl(Run& run);

// The address of the page after CurrentPage, from the keyword as it reads now: the next page
// is read while this one is listed.
Text NextItemSearchPageUrl(Run& run);

}
