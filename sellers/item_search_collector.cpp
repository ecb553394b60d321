#include "sellers/item_search_collector.h"

#include "form/status_log.h"
#include "sellers/item_search_entry.h"
#include "sellers/item_search_page.h"
#include "sellers/seller_run.h"
#include "text/decimal.h"
#include "web/read_url.h"

namespace velmora {

void WriteItemSearchPageUrl(Session& session)
{
    session.state.CurrentUrl = ItemSearchPageUrl(session.endpoints, session.state.Codec,
        session.form.GetText(Control::编辑框关键字), session.state.CurrentPage);
}

void CollectItemSearchPages(Session& session)
{
    CollectorSteps steps = SellerCollectorSteps();
    steps.address = WriteItemSearchPageUrl;
    steps.read = [](Session& s, RetryHooks const& retry) {
        return ReadPage(s.pump, s.state.CurrentUrl, AgentChoice::Default, {}, retry);
    };
    steps.inspect = [](Session& s, PageRead const&, std::string_view page) {
        // Only page 1 decides the layout of the whole run.
        if (s.state.CurrentPage == 1 && IsEnlargedLayout(ListBlock(page))) {
            StatusLog(s.form, "采集失败，更换方法。。。"_gbk);
            return PageVerdict::HandOver;
        }
        if (s.state.PageCount == 0) {
            s.state.PageCount = ListPageCount(page);
            StatusLog(s.form, "可以采集"_gbk + DecimalText(s.state.PageCount) + "页   每页40"_gbk);
        }
        return PageVerdict::ListEntries;
    };
    steps.list_entries = [](Session& s, std::string_view page) {
        return ListItemEntries(s, ListBlock(page), CutListItemEntry);
    };
    if (RunCollection(session, steps) == RunEnd::HandedOver)
        CollectItemSearchPagesAlt(session);
}

}
