/*
 * Reads a seller's credit level and shop opening date from a credit page: it finds the rank image
 * name after image_host plus "/newrank/", maps that name to a level, then cuts the opening date
 * from where the image search stopped.
 */
#include "sellers/seller_credit.h"

#include "sellers/opening_date.h"
#include "text/marker_cursor.h"

namespace velmora {

namespace {

constexpr std::string_view RankImageFolder = "/newrank/";
constexpr std::string_view RankImageEnd = ".gif";

}

SellerCredit ReadCreditPage(std::string_view page, std::string_view image_host)
{
    Text const image_marker = Text(image_host) + Text(RankImageFolder);
    MarkerCursor cursor(page);
    // Row 0 of the level table stands when the page has no rank image marker.
    CreditLevel const* level = &CreditLevels()[0];
    if (cursor.SkipPast(image_marker))
        level = &LevelFromRankImage(cursor.CutUpTo(RankImageEnd));
    return {*level, CutOpeningDate(page, cursor.Position())};
}

}
