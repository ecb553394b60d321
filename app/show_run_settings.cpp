/*
 * Puts a run's collector and settings back into the window: the seller tab's search mode is chosen
 * first, then the settings fill their controls, then the settings buttons follow their boxes.
 */
#include "app/show_run_settings.h"

#include "app/form_run_settings.h"
#include "app/window_handlers.h"

#include <algorithm>
#include <iterator>

namespace velmora {

void ShowSearchMode(Session& session, CollectorId collector)
{
    Form& form = session.form;
    if (collector == CollectorId::ItemSearch) {
        form.SetChecked(Control::单选框宝贝搜索, true);
        ShowItemSearchMode(session);
    } else if (collector == CollectorId::ShopSearch) {
        form.SetChecked(Control::单选框店铺搜索, true);
        ShowShopSearchMode(session);
    }
}

void ShowRunSettings(Session& session, RunSettingsValues const& settings)
{
    ShowSearchMode(session, settings.collector);
    ShowSettings(session.form, settings);
    MatchSettingsButtons(session.form);
}

int TabOf(CollectorInfo const& collector)
{
    auto const found = std::find(std::begin(TabTitles), std::end(TabTitles), collector.tab);
    // A collector whose tab title is not in TabTitles falls back to the first tab, index 0.
    return found == std::end(TabTitles) ? 0 : static_cast<int>(std::distance(std::begin(TabTitles), found));
}

}
