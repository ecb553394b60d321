/*
 * Builds and rewrites the addresses of rating pages: a seller's page by number, an item's rating
 * address cut from its item page, and that address moved to a later page.
 */
#include "buyers/rating_addresses.h"

#include "text/decimal.h"
#include "text/marker_cursor.h"
#include "text/marker_search.h"

namespace velmora {

namespace {

constexpr std::string_view PageNumberKey = "currentPage=";

}

Text ShopRatingPageAddress(Endpoints const& endpoints, std::string_view seller_user_id, std::int32_t page)
{
    Text number = DecimalText(page);
    return "http://" + endpoints.RatingHost + "/member_rate.htm?user_id=" + Text(seller_user_id)
        + "&rater=0&content=1&direction=0&identity=1&from=rate&page=" + number + "&current_page=" + number;
}

Text ItemRatingAddressFromItemPage(std::string_view page_text, Endpoints const& endpoints)
{
    Text prefix = "http://" + endpoints.RatingHost + "/detail_rate.htm?";
    MarkerCursor cursor(page_text);
    if (!cursor.SkipTo(prefix, 0))
        return {};
    // SkipTo is given offset 0, so the cut keeps the prefix and runs up to the next double quote;
    // no prefix gives an empty address.
    return cursor.CutUpTo("\"");
}

void AdvanceItemRatingAddress(Text& address, std::int32_t page)
{
    Text const from = Text(PageNumberKey) + DecimalText(page - 1);
    Text const to = Text(PageNumberKey) + DecimalText(page);
    Text result;
    std::size_t position = 0;
    // Every occurrence is replaced, not only the first; for page 3, each currentPage=2 becomes
    // currentPage=3.
    while (auto found = FindMarker(address, from, position)) {
        result.append(address, position, *found - position);
        result += to;
        position = *found + from.size();
    }
    result.append(address, position, Text::npos);
    address = std::move(result);
}

}
