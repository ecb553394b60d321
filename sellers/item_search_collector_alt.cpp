/*
 * Runs the item search in the enlarged layout. It keeps the list-layout collector's addresses and
 * next-page rule, but reads pages with FetchPage and takes the page count from the result block.
 * Entries are cut with the enlarged cutter, and mall entries can be passed over before they are
 * cut. No layout check is made, so this collector never hands over.
 */
#include "sellers/item_search_collector.h"

#include "sellers/item_search_entry.h"
#include "sellers/item_search_page.h"
#include "sellers/seller_run.h"
#include "text/decimal.h"
#include "text/marker_search.h"
#include "web/fetch_page.h"

namespace velmora {

namespace {

// Mall shops carry the mall's host name inside their entry's links. Passed over before the
// cut and the duplicate test: a dropped mall seller is not remembered.
bool IsDroppedMallEntry(Run const& run, std::string_view entry_text)
{
    // Both conditions are needed: the mall host appears in the entry text, and the mall filter is
    // on, as the settings read now.
    return ContainsMarker(entry_text, run.endpoints.MallHost) && run.settings.FilterMall();
}

PageRead ReadEnlargedLayoutPage(EventPump& pump, Text const& address, RetryHooks const& retry)
{
    return FetchPage(pump, address, {.retry = retry});
}

}

void CollectItemSearchPagesAlt(Run& run)
{
    CollectorSteps steps = SellerCollectorSteps();
    steps.address = WriteItemSearchPageUrl;
    steps.read = [](Run& s, RetryHooks const& retry) {
        return ReadEnlargedLayoutPage(s.pump, s.state.CurrentUrl, retry);
    };
    steps.next_address = NextItemSearchPageUrl;
    steps.read_ahead = PageReader::Fetch;
    steps.inspect = [](Run& s, PageRead const&, std::string_view page) {
        // The count is read once, from the first page that shows one.
        if (s.state.PageCount == 0) {
            s.state.PageCount = ResultPageCount(ResultBlock(page));
            s.Log("可以采集"_gbk + DecimalText(s.state.PageCount) + "页"_gbk);
        }
        return PageVerdict::ListEntries;
    };
    steps.list_entries = [](Run& s, std::string_view page) {
        return ListItemEntries(s, ResultBlock(page), CutEnlargedItemEntry, IsDroppedMallEntry);
    };
    // The run's end is ignored, since the inspect step here only ever returns ListEntries.
    RunCollection(run, steps);
}

}
