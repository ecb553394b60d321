/*
 * Cuts a shop's opening date from a page: from the given offset the cursor skips to the GBK label,
 * past the next "</span>", and takes the text up to the next "<".
 */
#include "sellers/opening_date.h"

#include "text/marker_cursor.h"

namespace velmora {

namespace {

Text const& OpeningDateLabel()
{
    return "创店时间"_gbk;
}
constexpr std::string_view LabelEnd = "</span>";
constexpr std::string_view DateEnd = "<";

}

Text CutOpeningDate(std::string_view page, std::size_t from)
{
    // LosesPlace makes a missing marker empty every cut after it.
    MarkerCursor cursor(page, from, MissingMarker::LosesPlace);
    cursor.SkipTo(OpeningDateLabel(), 0);
    cursor.SkipPast(LabelEnd);
    return cursor.CutUpTo(DateEnd);
}

}
