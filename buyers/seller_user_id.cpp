/*
 * Cuts a seller's id from a shop page, between key:user- and -prototype, and accepts it only as a
 * non-empty run of ASCII digits.
 */
#include "buyers/seller_user_id.h"

#include "text/marker_cursor.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view IdStartMarker = "key:user-";
constexpr std::string_view IdEndMarker = "-prototype";

}

Text SellerUserIdFromShopPage(std::string_view page_text)
{
    MarkerCursor cursor(page_text);
    if (!cursor.SkipPast(IdStartMarker))
        return {};
    return cursor.CutUpTo(IdEndMarker);
}

bool IsUsableSellerUserId(std::string_view id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}
