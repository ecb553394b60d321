/*
 * Wires the seller start/stop button to the shared start/stop handler. Before a start, item-search
 * mode requires a keyword. The collect step rebuilds the credit filter list from the form, then
 * runs the item search or the shop search, as the radio button chooses.
 */
#include "sellers/seller_search_controller.h"

#include "collect/start_stop.h"
#include "form/desktop.h"
#include "sellers/category_box.h"
#include "sellers/credit_filter.h"
#include "sellers/item_search_collector.h"
#include "sellers/shop_search.h"

namespace velmora {

namespace {

constexpr Control ShopSearchNameBoxes[]
    = {Control::选择框店铺名, Control::选择框掌柜名, Control::选择框宝贝名};

bool IsItemSearch(Form const& form)
{
    return form.IsChecked(Control::单选框宝贝搜索);
}

// The item search needs a keyword; the shop search does not.
bool HasKeywordIfNeeded(Session& session)
{
    Form& form = session.form;
    // Shop search mode, or a non-empty keyword, lets the run start.
    if (!IsItemSearch(form) || !form.GetText(Control::编辑框关键字).empty())
        return true;
    TimedMessageBox(session.desktop, "请输入关键字！"_gbk);
    // Focus moves to the keyword box so the user can type at once.
    form.SetFocus(Control::编辑框关键字);
    return false;
}

void StartShopSearch(Session& session)
{
    Form& form = session.form;
    ResolveCategory(session.state, session.endpoints, form.GetText(Control::组合框类别));
    // When none of the three name boxes is checked, all three are checked, so the shop search
    // always matches at least one name field.
    bool any_checked = false;
    for (Control box : ShopSearchNameBoxes)
        any_checked = any_checked || form.IsChecked(box);
    if (!any_checked) {
        for (Control box : ShopSearchNameBoxes)
            form.SetChecked(box, true);
    }
    CollectShopFirstPage(session);
}

void CollectSellers(Session& session)
{
    // The filter list is built before either collector, since both test entries against it.
    BuildCreditFilterList(session.form, session.state);
    if (IsItemSearch(session.form))
        CollectItemSearchPages(session);
    else
        StartShopSearch(session);
}

}

void OnSellerSearchClick(Session& session)
{
    OnStartStopClick(session,
        {.start_button = SellerStartButton, .may_start = HasKeywordIfNeeded, .collect = CollectSellers});
}

}
