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

bool PassesCreditAndDate(Session const& session, SellerStanding const& standing)
{
    Form const& form = session.form;
    if (standing.level_number && form.IsChecked(Control::选择框显示信誉)
        && !PassesCreditFilter(session.state, *standing.level_number))
        return false;
    if (standing.date && form.IsChecked(Control::选择框创店时间) && !PassesDateWindow(form, *standing.date))
        return false;
    return true;
}

int ReadEndPage(Form const& form)
{
    std::int64_t end_page = ReadLeadingInteger(TrimSpaces(form.GetText(Control::编辑框结束页)));
    return static_cast<int>(
        std::clamp<std::int64_t>(end_page, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsLastSellerPage(Session& session)
{
    CollectionState const& state = session.state;
    return !(state.CurrentPage < state.PageCount && state.CurrentPage < ReadEndPage(session.form));
}

CollectorSteps SellerCollectorSteps()
{
    CollectorSteps steps;
    steps.start_button = SellerStartButton;
    steps.end_line = "数据采集完毕 。。。"_gbk;
    steps.is_last_page = IsLastSellerPage;
    return steps;
}

void ListSellerEntry(Session& session, PipelineEntry const& entry, DuplicateTest duplicates)
{
    ListEntry(session, entry, duplicates, Control::超级列表框店铺);
}

void EndSellerRun(Form& form)
{
    ShowIdle(form, SellerStartButton);
}

}
