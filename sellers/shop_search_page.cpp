/*
 * Cuts the parts the shop search needs out of a result page and a shop page by marker search, and
 * builds the result page addresses. ShopTableRegion and ShopPageCount share the table's start and
 * end markers: the count is sought only after the end marker, so a count marker inside the table
 * is not read as the page count. ReadShopOpeningDate reads the text that follows the closing span
 * after the opening-date label. Both address builders end with AppendNameBoxes.
 */
#include "sellers/shop_search_page.h"

#include "text/cut.h"
#include "text/decimal.h"
#include "text/marker_search.h"

#include <algorithm>
#include <limits>
#include <optional>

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
Text const& PageCountStart()
{
    return "共"_gbk;
}
Text const& PageCountEnd()
{
    return "页"_gbk;
}
Text const& OpeningDateLabel()
{
    return "创店时间"_gbk;
}

constexpr std::string_view LabelEnd = "</span>";
constexpr std::string_view DateEnd = "<";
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
    // With the start marker missing, the end marker is sought from 0; with the end marker missing,
    // table_end stays 0 and the count is sought from the start of the page.
    auto start = FindMarker(page, TableStart());
    if (auto end = FindMarker(page, TableEnd(), start.value_or(0)))
        table_end = *end;
    auto count_start = FindMarker(page, PageCountStart(), table_end);
    if (!count_start)
        return 0;
    std::size_t const number_begin = *count_start + PageCountStart().size();
    auto count_end = FindMarker(page, PageCountEnd(), number_begin);
    std::int64_t const count = ReadLeadingInteger(CutBetween(page, number_begin, count_end));
    // The clamp keeps an oversized count from wrapping: 5000000000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Text ReadShopOpeningDate(std::string_view shop_page)
{
    auto label = FindMarker(shop_page, OpeningDateLabel());
    if (!label)
        return {};
    // The first "</span>" at or after the label closes it, and the date starts right after it.
    auto label_end = FindMarker(shop_page, LabelEnd, *label);
    if (!label_end)
        return {};
    std::size_t const begin = *label_end + LabelEnd.size();
    Text date = CutBetween(shop_page, begin, FindMarker(shop_page, DateEnd, begin));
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
    // The page is widened to 64 bits before the multiplication; page 3 gives (3 − 1) × 40 = 80,
    // and page 1 gives 0.
    std::int64_t const offset = (static_cast<std::int64_t>(page) - 1) * ShopResultsPerPage;
    Text url = "http://" + endpoints.ShopSearchHost
        + "/browse/shop_search.htm?cattype=1&tab=3&title=title&shopf=newsearch&s=" + DecimalText(offset)
        + "&nick=nick&q=" + codec.EncodeGbk(terms.keyword)
        + "&catName=" + codec.EncodeGbk(terms.category_text) + "&stat=4";
    // The address already holds title and nick, so ticked shop-name or keeper-name boxes repeat
    // those keys.
    AppendNameBoxes(terms, url);
    return url;
}

}
