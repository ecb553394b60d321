#include "buyers/shop_buyers.h"

#include "buyers/buyer_run.h"
#include "buyers/rating_addresses.h"
#include "buyers/seller_user_id.h"
#include "collect/run_collection.h"
#include "text/decimal.h"
#include "text/marker_search.h"
#include "text/spaces.h"
#include "web/fetch_page.h"
#include "web/read_url.h"

#include <memory>

namespace velmora {

namespace {

constexpr std::string_view FirstPageMarker = "currentPageNum\":1}";
// A run whose rating pages cannot be read ends after this many failed reads in a row.
constexpr int MostFailedReadsInARow = 3;

// Why the run ends before its last page: the address that could not be read and the reason.
Text FailedReadsEndLine(Text const& address, std::string const& reason)
{
    return "连续"_gbk + DecimalText(MostFailedReadsInARow) + "次读取失败，停止采集："_gbk + address + "（"_gbk
        + reason + "）"_gbk;
}

Text const& EndLine()
{
    return "采集结束。。。"_gbk;
}

}

void CollectShopBuyers(Run& run)
{
    if (FindSellerUserId(run, run.settings.ShopAddress()) == SellerIdResult::Missing) {
        // Without the id every rating address would be broken; end as a run without buyers.
        run.Log("找不到卖家ID。。。"_gbk);
        FinishRun(run, EndLine());
        return;
    }
    CollectRatingPages(run);
}

bool IsReportedAsFirstPage(std::string_view page_text)
{
    return ContainsMarker(page_text, FirstPageMarker);
}

SellerIdResult FindSellerUserId(Run& run, Text const& shop_address)
{
    Text page = RemoveSpaces(FetchPage(run.pump, shop_address, {.retry = run.BusyServerNotices()}).body);
    run.state.SellerUserId = SellerUserIdFromShopPage(page);
    return IsUsableSellerUserId(run.state.SellerUserId) ? SellerIdResult::Found : SellerIdResult::Missing;
}

void CollectRatingPages(Run& run)
{
    auto failed_in_a_row = std::make_shared<int>(0);
    CollectorSteps steps {.end_line = EndLine()};
    steps.address = [](Run& s) {
        s.state.CurrentUrl = ShopRatingPageAddress(s.endpoints, s.state.SellerUserId, s.state.CurrentPage);
    };
    steps.read = [](Run& s, RetryHooks const& retry) {
        return ReadPage(s.pump, s.state.CurrentUrl, AgentChoice::Default, {}, retry);
    };
    steps.inspect = [failed_in_a_row](Run& s, PageRead const& read, std::string_view page) {
        *failed_in_a_row = read.Failed() ? *failed_in_a_row + 1 : 0;
        if (*failed_in_a_row >= MostFailedReadsInARow) {
            s.Log(FailedReadsEndLine(s.state.CurrentUrl, *read.failure));
            return PageVerdict::EndRun;
        }
        // Page 1 is always scanned; the marker only tells that a later page does not exist.
        if (s.state.CurrentPage > 1 && IsReportedAsFirstPage(page))
            return PageVerdict::EndRun;
        return PageVerdict::ListEntries;
    };
    steps.list_entries = [](Run& s, std::string_view page) {
        ListBuyers(s, page, {NicknameEnd::BeforeCommaLessOne, ShopRatingCutLimit, LongNicknames::Keep});
        return PageScan::MoreMayFollow;
    };
    RunCollection(run, steps);
}

}
