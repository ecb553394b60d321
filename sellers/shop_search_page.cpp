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

// The name boxes and what each adds to an address, in the order they are appended.
struct NameBox {
    Control box;
    std::string_view parameter;
};
constexpr NameBox NameBoxes[] = {
    {Control::选择框店铺名, "&title=title"},
    {Control::选择框掌柜名, "&nick=nick"},
    {Control::选择框宝贝名, "&tag=tag"},
};

void AppendNameBoxes(Form const& form, Text& url)
{
    for (auto const& name_box : NameBoxes) {
        if (form.IsChecked(name_box.box))
            url += name_box.parameter;
    }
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

Text ShopFirstPageUrl(Form const& form, CollectionState const& state, Endpoints const& endpoints)
{
    Text url = "http://" + endpoints.ShopSearchHost
        + "/browse/shop_search.htm?shopf=newsearch&stat=5&cattype=1&q="
        + state.Codec.EncodeGbk(form.GetText(Control::编辑框关键字)) + "&cat=" + state.CategoryId
        + "&catName=" + state.Codec.EncodeGbk(form.GetText(Control::组合框类别))
        + "&rootCat=" + state.RootCategoryId;
    AppendNameBoxes(form, url);
    url += "&tab=";
    return url;
}

Text ShopNextPageUrl(Form const& form, UrlCodec const& codec, Endpoints const& endpoints, int page)
{
    std::int64_t const offset = (static_cast<std::int64_t>(page) - 1) * ShopResultsPerPage;
    Text url = "http://" + endpoints.ShopSearchHost
        + "/browse/shop_search.htm?cattype=1&tab=3&title=title&shopf=newsearch&s=" + DecimalText(offset)
        + "&nick=nick&q=" + codec.EncodeGbk(form.GetText(Control::编辑框关键字))
        + "&catName=" + codec.EncodeGbk(form.GetText(Control::组合框类别)) + "&stat=4";
    AppendNameBoxes(form, url);
    return url;
}

}
