/*
 * Builds item search addresses and finds the parts of a result page: the list block with its
 * enlarged-layout marker, the result block between two GBK markers, and the page count for each
 * layout.
 */
#include "sellers/item_search_page.h"

#include "sellers/page_count.h"
#include "text/decimal.h"
#include "text/marker_search.h"

#include <optional>

namespace velmora {

namespace {

constexpr std::string_view ListBlockStart = "list-view";
constexpr std::string_view ListBlockEnd = "endlistview";
constexpr std::string_view EnlargedLayoutMarker = "list-view-enlarge-4pic";
constexpr std::string_view PageNumberSeparator = "&s=";
constexpr std::string_view LaterPageFragment = "#J_FilterTabBar";

Text const& ResultBlockStart()
{
    return "的用户喜欢"_gbk;
}
Text const& ResultBlockEnd()
{
    return "你是不是想找"_gbk;
}

}

Text ItemSearchPageUrl(Endpoints const& endpoints, UrlCodec const& codec, std::string_view keyword, int page)
{
    Text url = "http://" + endpoints.ItemSearchHost + "/search?q=" + codec.EncodeGbk(keyword);
    // Page 1 carries no offset. Page n ≥ 2 adds "&s=" with (n − 1) × ItemsPerSearchPage, computed
    // in 64 bits, so page 3 gives twice ItemsPerSearchPage.
    if (page >= 2) {
        url += PageNumberSeparator;
        url += DecimalText(static_cast<std::int64_t>(page - 1) * ItemsPerSearchPage);
        url += LaterPageFragment;
    }
    return url;
}

std::string_view ListBlock(std::string_view page)
{
    return BlockBetween(page, ListBlockStart, ListBlockEnd);
}

bool IsEnlargedLayout(std::string_view list_block)
{
    return ContainsMarker(list_block, EnlargedLayoutMarker);
}

std::int32_t ListPageCount(std::string_view page)
{
    std::optional<std::size_t> block_end;
    // The count is searched from the end marker of the list block on; when either marker is
    // missing, it is searched from the start of the page.
    if (auto start = FindMarker(page, ListBlockStart))
        block_end = FindMarker(page, ListBlockEnd, *start);
    return ReadPageCount(page, block_end.value_or(0));
}

std::string_view ResultBlock(std::string_view page)
{
    return BlockBetween(page, ResultBlockStart(), ResultBlockEnd());
}

std::int32_t ResultPageCount(std::string_view result_block)
{
    return ReadPageCount(result_block, 0);
}

}
