/*
 * Reads run settings straight from the window's controls each time a getter is called, and writes
 * a settings record back into those same controls. Each getter maps to one control; the credit
 * levels come from the numbered level boxes, and the date window from the first checked radio
 * button of the time panel. ShowSettings is the reverse mapping. DesignedRunSettings snapshots a
 * freshly made in-memory form through the same getters.
 */
#include "app/form_run_settings.h"

#include "form/credit_level_count.h"
#include "form/memory_form.h"

#include <algorithm>

namespace velmora {

namespace {

// Pairs one radio button of the time panel with the date window it selects.
struct DateWindowChoice {
    Control radio_button;
    DateWindow window;
};

// The time panel's radio buttons in the order they are asked; none checked is all time.
constexpr DateWindowChoice DateWindowChoices[] = {
    {Control::单选框所有时间, DateWindow::AllTime},
    {Control::单选框早于, DateWindow::Before},
    {Control::单选框晚于, DateWindow::After},
    {Control::单选框介于, DateWindow::Between},
};

}

Text FormRunSettings::Keyword() const
{
    return m_form.GetText(Control::编辑框关键字);
}

Text FormRunSettings::CategoryLabel() const
{
    return m_form.GetText(Control::组合框类别);
}

Text FormRunSettings::Location() const
{
    return m_form.GetText(Control::编辑框所在地);
}

bool FormRunSettings::MatchShopName() const
{
    return m_form.IsChecked(Control::选择框店铺名);
}

bool FormRunSettings::MatchKeeperName() const
{
    return m_form.IsChecked(Control::选择框掌柜名);
}

bool FormRunSettings::MatchItemName() const
{
    return m_form.IsChecked(Control::选择框宝贝名);
}

Text FormRunSettings::StartPage() const
{
    return m_form.GetText(Control::编辑框起始页);
}

Text FormRunSettings::EndPage() const
{
    return m_form.GetText(Control::编辑框结束页);
}

bool FormRunSettings::OnlineOnly() const
{
    return m_form.IsChecked(Control::选择框仅在线);
}

bool FormRunSettings::SkipDuplicates() const
{
    return m_form.IsChecked(Control::选择框去重复);
}

bool FormRunSettings::ShowCredit() const
{
    return m_form.IsChecked(Control::选择框显示信誉);
}

std::vector<int> FormRunSettings::CreditLevels() const
{
    std::vector<int> levels;
    // Levels run from 1 to CreditLevelBoxCount and come out in ascending order: with boxes 2 and 5
    // checked the result is {2, 5}, and with none checked it is empty.
    for (int level = 1; level <= CreditLevelBoxCount; ++level) {
        if (m_form.IsChecked(LevelBox(level)))
            levels.push_back(level);
    }
    return levels;
}

bool FormRunSettings::ShowDate() const
{
    return m_form.IsChecked(Control::选择框创店时间);
}

DateWindow FormRunSettings::ChosenDateWindow() const
{
    // The first checked button in DateWindowChoices order decides, so were two to read checked,
    // the earlier entry would win.
    for (auto const& choice : DateWindowChoices) {
        if (m_form.IsChecked(choice.radio_button))
            return choice.window;
    }
    return DateWindow::AllTime;
}

Text FormRunSettings::DateBefore() const
{
    return m_form.GetText(Control::编辑框早于);
}

Text FormRunSettings::DateAfter() const
{
    return m_form.GetText(Control::编辑框晚于);
}

Text FormRunSettings::DateFrom() const
{
    return m_form.GetText(Control::编辑框介于1);
}

Text FormRunSettings::DateTo() const
{
    return m_form.GetText(Control::编辑框介于2);
}

bool FormRunSettings::FilterMall() const
{
    return m_form.IsChecked(Control::选择框过滤商城用户);
}

Text FormRunSettings::ShopAddress() const
{
    return m_form.GetText(Control::编辑框店铺地址);
}

Text FormRunSettings::ItemAddress() const
{
    return m_form.GetText(Control::编辑框宝贝地址);
}

void ShowSettings(Form& form, RunSettingsValues const& settings)
{
    form.SetText(Control::编辑框关键字, settings.keyword);
    form.SetText(Control::组合框类别, settings.category_label);
    form.SetText(Control::编辑框所在地, settings.location);
    form.SetChecked(Control::选择框店铺名, settings.match_shop_name);
    form.SetChecked(Control::选择框掌柜名, settings.match_keeper_name);
    form.SetChecked(Control::选择框宝贝名, settings.match_item_name);
    form.SetText(Control::编辑框起始页, settings.start_page);
    form.SetText(Control::编辑框结束页, settings.end_page);
    form.SetChecked(Control::选择框仅在线, settings.online_only);
    form.SetChecked(Control::选择框去重复, settings.skip_duplicates);
    form.SetChecked(Control::选择框显示信誉, settings.show_credit);
    // Every box is set, either checked or cleared, so a level missing from settings.credit_levels
    // is unchecked rather than left as it was. Levels outside 1..CreditLevelBoxCount in the list
    // have no box and are ignored.
    for (int level = 1; level <= CreditLevelBoxCount; ++level) {
        auto const& levels = settings.credit_levels;
        form.SetChecked(LevelBox(level), std::find(levels.begin(), levels.end(), level) != levels.end());
    }
    form.SetChecked(Control::选择框创店时间, settings.show_date);
    // Radio buttons of one group exclude each other: checking the chosen one is enough.
    for (auto const& choice : DateWindowChoices) {
        if (choice.window == settings.date_window)
            form.SetChecked(choice.radio_button, true);
    }
    form.SetText(Control::编辑框早于, settings.date_before);
    form.SetText(Control::编辑框晚于, settings.date_after);
    form.SetText(Control::编辑框介于1, settings.date_from);
    form.SetText(Control::编辑框介于2, settings.date_to);
    form.SetChecked(Control::选择框过滤商城用户, settings.filter_mall);
    form.SetText(Control::编辑框店铺地址, settings.shop_address);
    form.SetText(Control::编辑框宝贝地址, settings.item_address);
}

RunSettingsValues DesignedRunSettings(CollectorId collector)
{
    // The getters read this unchanged form the same way they read a live window, so the snapshot
    // holds the values a fresh window would start a run of collector with.
    MemoryForm const designed;
    return FormRunSettings(designed, collector).Snapshot();
}

}
