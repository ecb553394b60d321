#include "sellers/item_search_collector.h"

#include "form/status_log.h"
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
bool IsDroppedMallEntry(Session const& session, std::string_view entry_text)
{
    return ContainsMarker(entry_text, session.endpoints.MallHost)
        && session.form.IsChecked(Control::选择框过滤商城用户);
}

}

void CollectItemSearchPagesAlt(Session& session)
{
    CollectorSteps steps = SellerCollectorSteps();
    steps.address = WriteItemSearchPageUrl;
    steps.read = [](Session& s, RetryHooks const& retry) {
        return FetchPage(s.pump, s.state.CurrentUrl, {.retry = retry});
    };
    steps.inspect = [](Session& s, PageRead const&, std::string_view page) {
        if (s.state.PageCount == 0) {
            s.state.PageCount = ResultPageCount(ResultBlock(page));
            StatusLog(s.form, "可以采集"_gbk + DecimalText(s.state.PageCount) + "页"_gbk);
        }
        return PageVerdict::ListEntries;
    };
    steps.list_entries = [](Session& s, std::string_view page) {
        return ListItemEntries(s, ResultBlock(page), CutEnlargedItemEntry, IsDroppedMallEntry);
    };
    RunCollection(session, steps);
}

}
