#include "sellers/shop_search_page.h"

#include "sellers/opening_date.h"
#include "sellers/page_count.h"
#include "text/decimal.h"
#include "text/marker_search.h"

namespace velmora {

namespace {

Text const& TableStart()
{
    return "表格内容循环开始"_gbk;
}
Text const& TableEnd()
{
    return "表格内容循环结束"_gbk;
}
// A date the shop page writes holds the century; any other text there is no date.
constexpr std::string_view DateMark = "20";

// The ticked name boxes and what each adds to an address, in the order they are appended.
void AppendNameBoxes(ShopSearchTerms const& terms, Text& url)
{
    if (terms.shop_name)
        url += "&title=title";
    if (terms.keeper_name)
        url += "&nick=nick";
    if (terms.item_name)
        url += "&tag=tag";
}

}

std::string_view ShopTableRegion(std::string_view page)
{
    return BlockBetween(page, TableStart(), TableEnd());
}

std::int32_t ShopPageCount(std::string_view page)
{
    std::size_t table_end = 0;
    auto start = FindMarker(page, TableStart());
    if (auto end = FindMarker(page, TableEnd(), start.value_or(0)))
        table_end = *end;
    return ReadPageCount(page, table_end);
}

Text ReadShopOpeningDate(std::string_view shop_page)
{
    Text date = CutOpeningDate(shop_page);
    if (!ContainsMarker(date, DateMark))
        return {};
    return date;
}

Text ShopFirstPageUrl(ShopSearchTerms const& terms, CollectionState const& state, Endpoints const& endpoints)
{
    Text url = "http://" + endpoints.ShopSearchHost
        + "/browse/shop_search.htm?shopf=newsearch&stat=5&cattype=1&q=" + state.Codec.EncodeGbk(terms.keyword)
        + "&cat=" + state.CategoryId + "&catName=" + state.Codec.EncodeGbk(terms.category_text)
        + "&rootCat=" + state.RootCategoryId;
    AppendNameBoxes(terms, url);
    url += "&tab=";
    return url;
}

Text ShopNextPageUrl(
    ShopSearchTerms const& terms, UrlCodec const& codec, Endpoints const& endpoints, int page)
{
    std::int64_t const offset = (static_cast<std::int64_t>(page) - 1) * ShopResultsPerPage;
    Text url = "http://" + endpoints.ShopSearchHost
        + "/browse/shop_search.htm?cattype=1&tab=3&title=title&shopf=newsearch&s=" + DecimalText(offset)
        + "&nick=nick&q=" + codec.EncodeGbk(terms.keyword)
        + "&catName=" + codec.EncodeGbk(terms.category_text) + "&stat=4";
    AppendNameBoxes(terms, url);
    return url;
}

}
