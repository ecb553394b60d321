/*
 * Runs the item search in the list layout through the shared collector loop. Each page address is
 * built from the keyword and CurrentPage, and the page is read with ReadPage. The next page's
 * address is prepared so it can be read ahead. Page 1 is checked for the enlarged layout; if
 * found, the same Run is handed to CollectItemSearchPagesAlt, which goes on from the current page.
 */
#include "sellers/item_search_collector.h"

#include "sellers/item_search_entry.h"
#include "sellers/item_search_page.h"
#include "sellers/seller_run.h"
#include "text/decimal.h"
#include "web/read_url.h"

namespace velmora {

void WriteItemSearchPageUrl(Run& run)
{
    // The keyword is read from the settings on every call, not once per run.
    run.state.CurrentUrl
        = ItemSearchPageUrl(run.endpoints, run.state.Codec, run.settings.Keyword(), run.state.CurrentPage);
}

Text NextItemSearchPageUrl(Run& run)
{
    // Looks one page ahead without changing CurrentPage.
    return ItemSearchPageUrl(
        run.endpoints, run.state.Codec, run.settings.Keyword(), run.state.CurrentPage + 1);
}

namespace {

PageRead ReadListLayoutPage(EventPump& pump, Text& address, RetryHooks const& retry)
{
    return ReadPage(pump, address, AgentChoice::Default, {}, retry);
}

}

void CollectItemSearchPages(Run& run)
{
    CollectorSteps steps = SellerCollectorSteps();
    steps.address = WriteItemSearchPageUrl;
    steps.read = [](Run& s, RetryHooks const& retry) {
        return ReadListLayoutPage(s.pump, s.state.CurrentUrl, retry);
    };
    steps.next_address = NextItemSearchPageUrl;
    steps.read_ahead = PageReader::Direct;
    steps.inspect = [](Run& s, PageRead const&, std::string_view page) {
        // Only page 1 decides the layout of the whole run.
        if (s.state.CurrentPage == 1 && IsEnlargedLayout(ListBlock(page))) {
            s.Log("采集失败，更换方法。。。"_gbk);
            return PageVerdict::HandOver;
        }
        // PageCount 0 means not yet read. A page that shows no count leaves it at 0, which
        // IsLastSellerPage treats as the last page.
        if (s.state.PageCount == 0) {
            s.state.PageCount = ListPageCount(page);
            s.Log("可以采集"_gbk + DecimalText(s.state.PageCount) + "页   每页40"_gbk);
        }
        return PageVerdict::ListEntries;
    };
    steps.list_entries
        = [](Run& s, std::string_view page) { return ListItemEntries(s, ListBlock(page), CutListItemEntry); };
    // Only the HandOver verdict from page 1 leads here; any other end of the run returns without
    // the enlarged collector.
    if (RunCollection(run, steps) == RunEnd::HandedOver)
        CollectItemSearchPagesAlt(run);
}

}
