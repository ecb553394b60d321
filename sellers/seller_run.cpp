/*
 * Holds what the seller collectors share: the row cells in column order, the credit and date
 * tests, the end page setting, and the next-page rule with the end line.
 */
#include "sellers/seller_run.h"

#include "sellers/credit_filter.h"
#include "sellers/date_window.h"
#include "text/decimal.h"
#include "text/spaces.h"

#include <algorithm>
#include <limits>

namespace velmora {

std::vector<Text> SellerRow::Cells() const
{
    return {nickname, status, title_or_shop, location, level_name, date, item_link};
}

bool PassesCreditAndDate(Run const& run, SellerStanding const& standing)
{
    RunSettings const& settings = run.settings;
    // A level or date that is not known yet is not tested, so it passes.
    if (standing.level_number && settings.ShowCredit()
        && !PassesCreditFilter(run.state, *standing.level_number))
        return false;
    if (standing.date && settings.ShowDate() && !PassesDateWindow(settings, *standing.date))
        return false;
    return true;
}

int ReadEndPage(RunSettings const& settings)
{
    // The trimmed end page text gives its leading whole number, held to the int range.
    std::int64_t end_page = ReadLeadingInteger(TrimSpaces(settings.EndPage()));
    return static_cast<int>(
        std::clamp<std::int64_t>(end_page, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsLastSellerPage(Run& run)
{
    CollectionState const& state = run.state;
    // With CurrentPage 3, PageCount 10 and end page 3, page 3 is the last. An end page of 0, or a
    // PageCount of 0, makes page 1 the last.
    return !(state.CurrentPage < state.PageCount && state.CurrentPage < ReadEndPage(run.settings));
}

CollectorSteps SellerCollectorSteps()
{
    CollectorSteps steps;
    steps.end_line = "数据采集完毕 。。。"_gbk;
    steps.is_last_page = IsLastSellerPage;
    return steps;
}

}
