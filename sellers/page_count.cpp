/*
 * Reads a page count written between a GBK start marker and the GBK end marker after it.
 */
#include "sellers/page_count.h"

#include "text/decimal.h"
#include "text/gbk.h"
#include "text/marker_cursor.h"

namespace velmora {

namespace {

Text const& PageCountStart()
{
    return "共"_gbk;
}
Text const& PageCountEnd()
{
    return "页"_gbk;
}

}

std::int32_t ReadPageCount(std::string_view text, std::size_t from)
{
    MarkerCursor cursor(text, from);
    if (!cursor.SkipPast(PageCountStart()))
        return 0;
    // "共12页" gives 12; a count beyond the 32-bit range is held at its limit.
    return ClampToInt32(ReadLeadingInteger(cursor.CutUpTo(PageCountEnd())));
}

}
