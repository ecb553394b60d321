#include "buyers/shop_buyers.h"

#include "buyers/buyer_run.h"
#include "buyers/nickname_scanner.h"
#include "buyers/rating_addresses.h"
#include "buyers/seller_user_id.h"
#include "collect/reset_run.h"
#include "form/status_log.h"
#include "text/decimal.h"
#include "text/marker_search.h"
#include "text/spaces.h"
#include "web/fetch_page.h"
#include "web/read_url.h"

namespace velmora {

namespace {

constexpr Control StartButton = ShopBuyersStartButton;
constexpr std::string_view FirstPageMarker = "currentPageNum\":1}";
// A run whose rating pages cannot be read ends after this many failed reads in a row.
constexpr int MostFailedReadsInARow = 3;

Text const& EndLine()
{
    return "采集结束。。。"_gbk;
}

}

bool IsReportedAsFirstPage(std::string_view page_text)
{
    return ContainsMarker(page_text, FirstPageMarker);
}

SellerIdResult FindSellerUserId(Session& session, Text const& shop_address)
{
    Text page = RemoveSpaces(
        FetchPage(session.pump, shop_address, {.retry = BuyerRetryHooks(session, StartButton)}).body);
    session.state.SellerUserId = SellerUserIdFromShopPage(page);
    return IsUsableSellerUserId(session.state.SellerUserId) ? SellerIdResult::Found : SellerIdResult::Missing;
}

void StartOrStopShopBuyers(Session& session)
{
    Form& form = session.form;
    if (!IsIdle(form, StartButton)) {
        StopBuyerRun(session, StartButton);
        return;
    }
    if (!session.run_gate.TryBegin(form, StartButton))
        return;
    RunScope run(session.run_gate, form);
    ShowRunning(form, StartButton);
    ResetRun(form, session.state);
    StatusLog(form, "开始采集数据 。。。"_gbk);
    if (FindSellerUserId(session, form.GetText(Control::编辑框店铺地址)) == SellerIdResult::Missing) {
        // Without the id every rating address would be broken; end as a run without buyers.
        StatusLog(form, "找不到卖家ID。。。"_gbk);
        FinishBuyerRun(session, StartButton, EndLine());
        return;
    }
    CollectRatingPages(session);
}

void CollectRatingPages(Session& session)
{
    CollectionState& state = session.state;
    int failed_in_a_row = 0;
    while (!StopRequested(session, StartButton)) {
        state.CurrentUrl = ShopRatingPageAddress(session.endpoints, state.SellerUserId, state.CurrentPage);
        PageRead read = ReadPage(
            session.pump, state.CurrentUrl, AgentChoice::Default, {}, BuyerRetryHooks(session, StartButton));
        failed_in_a_row = read.Failed() ? failed_in_a_row + 1 : 0;
        if (failed_in_a_row >= MostFailedReadsInARow) {
            FinishBuyerRun(session, StartButton, EndLine());
            return;
        }
        Text page = RemoveSpaces(read.body);
        // Page 1 is always scanned; the marker only tells that a later page does not exist.
        if (state.CurrentPage > 1 && IsReportedAsFirstPage(page)) {
            FinishBuyerRun(session, StartButton, EndLine());
            return;
        }
        StatusLog(session.form, "正在采集第"_gbk + DecimalText(state.CurrentPage) + "页。。。"_gbk);
        NicknameScanner scanner(page, NicknameEnd::BeforeCommaLessOne, ShopRatingCutLimit);
        while (auto nickname = scanner.Next())
            ListBuyer(session, *nickname, LongNicknames::Keep);
        ++state.CurrentPage;
    }
}

}
