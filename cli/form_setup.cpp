/*
 * Turns a parsed command line into the control states a user would set on a MemoryForm before
 * pressing a start button. PrepareForm switches on the command. The seller commands choose the
 * seller tab and a search-mode radio button, and share the filters set by PrepareSellerFilters;
 * the buyer commands choose the buyer tab and set only an address. The control it returns is the
 * button the caller presses. Text arrives as UTF-8 and is converted to GBK before it reaches the
 * form.
 */
#include "cli/form_setup.h"

#include "form/credit_level_count.h"

#include <algorithm>

namespace velmora::cli {

namespace {

constexpr int SellerTab = 0;
constexpr int BuyerTab = 1;

// An option that was left out keeps the form's design value instead of clearing it.
void SetTextIfGiven(MemoryForm& form, Control control, std::optional<std::string> const& utf8)
{
    if (utf8)
        form.SetText(control, Utf8ToGbk(*utf8));
}

void PrepareSellerFilters(CommandLine const& line, MemoryForm& form)
{
    form.SetChecked(Control::选择框显示信誉, line.show_credit);
    form.SetChecked(Control::选择框创店时间, line.show_date);
    // Every box from 1 to HighestCreditLevel is set, so a level that is not listed ends up
    // unchecked; levels {2, 5} check only boxes 2 and 5.
    for (int level = 1; level <= HighestCreditLevel; ++level) {
        bool chosen = std::find(line.levels.begin(), line.levels.end(), level) != line.levels.end();
        form.SetChecked(LevelBox(level), chosen);
    }
    // Only the chosen window's radio button is checked, and the date texts go only to that
    // window's edit boxes.
    switch (line.date_window) {
    case DateWindow::AllTime:
        form.SetChecked(Control::单选框所有时间, true);
        break;
    case DateWindow::Before:
        form.SetChecked(Control::单选框早于, true);
        form.SetText(Control::编辑框早于, Utf8ToGbk(line.date_bound));
        break;
    case DateWindow::After:
        form.SetChecked(Control::单选框晚于, true);
        form.SetText(Control::编辑框晚于, Utf8ToGbk(line.date_bound));
        break;
    case DateWindow::Between:
        form.SetChecked(Control::单选框介于, true);
        form.SetText(Control::编辑框介于1, Utf8ToGbk(line.date_from));
        form.SetText(Control::编辑框介于2, Utf8ToGbk(line.date_to));
        break;
    }
    SetTextIfGiven(form, Control::编辑框结束页, line.end_page);
    form.SetChecked(Control::选择框过滤商城用户, line.filter_mall);
}

} // namespace

Control PrepareForm(CommandLine const& line, MemoryForm& form)
{
    form.SetChecked(Control::选择框仅在线, line.online_only);
    switch (line.command) {
    case Command::Items:
        form.SetCurrentTab(SellerTab);
        form.SetChecked(Control::单选框宝贝搜索, true);
        SetTextIfGiven(form, Control::编辑框关键字, line.keyword);
        // The de-duplication box is the reverse of keep_duplicates: it is checked unless
        // duplicates are kept.
        form.SetChecked(Control::选择框去重复, !line.keep_duplicates);
        PrepareSellerFilters(line, form);
        return SellerStartButton;
    case Command::Shops: {
        form.SetCurrentTab(SellerTab);
        form.SetChecked(Control::单选框店铺搜索, true);
        SetTextIfGiven(form, Control::编辑框关键字, line.keyword);
        SetTextIfGiven(form, Control::编辑框所在地, line.location);
        // The category is always written, falling back to the label 所有类目 when none was given.
        form.SetText(Control::组合框类别, Utf8ToGbk(line.category.value_or("所有类目")));
        SetTextIfGiven(form, Control::编辑框起始页, line.start_page);
        // The match boxes change only when a list was given; then match {shop} checks the shop box
        // and clears the keeper and item boxes.
        if (line.match) {
            auto has = [&](std::string_view field) {
                return std::find(line.match->begin(), line.match->end(), field) != line.match->end();
            };
            form.SetChecked(Control::选择框店铺名, has("shop"));
            form.SetChecked(Control::选择框掌柜名, has("keeper"));
            form.SetChecked(Control::选择框宝贝名, has("item"));
        }
        PrepareSellerFilters(line, form);
        return SellerStartButton;
    }
    case Command::ShopBuyers:
        form.SetCurrentTab(BuyerTab);
        SetTextIfGiven(form, Control::编辑框店铺地址, line.shop_address);
        return ShopBuyersStartButton;
    case Command::ItemBuyers:
        form.SetCurrentTab(BuyerTab);
        SetTextIfGiven(form, Control::编辑框宝贝地址, line.item_address);
        return ItemBuyersStartButton;
    case Command::Categories:
        break;
    }
    // A command that runs no collection presses nothing; the seller button stands for none.
    return SellerStartButton;
}

std::optional<Control> SearchModeButton(CommandLine const& line)
{
    switch (line.command) {
    case Command::Items:
        return Control::单选框宝贝搜索;
    case Command::Shops:
        return Control::单选框店铺搜索;
    default:
        return std::nullopt;
    }
}

Endpoints EndpointsFor(CommandLine const& line)
{
    auto endpoints = Endpoints::Marketplace();
    // Replacements are applied in command-line order, each value converted to GBK.
    for (auto const& [name, value] : line.endpoints)
        endpoints.Set(name, Utf8ToGbk(value));
    return endpoints;
}

} // namespace velmora::cli
