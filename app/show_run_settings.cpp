#include "app/show_run_settings.h"

#include "app/form_run_settings.h"
#include "app/window_handlers.h"

#include <algorithm>
#include <iterator>

namespace velmora {

void ShowRunSettings(Session& session, RunSettingsValues const& settings)
{
    Form& form = session.form;
    if (settings.collector == CollectorId::ItemSearch) {
        form.SetChecked(Control::单选框宝贝搜索, true);
        ShowItemSearchMode(session);
    } else if (settings.collector == CollectorId::ShopSearch) {
        form.SetChecked(Control::单选框店铺搜索, true);
        ShowShopSearchMode(session);
    }
    ShowSettings(form, settings);
    MatchSettingsButtons(form);
}

int TabOf(CollectorInfo const& collector)
{
    auto const found = std::find(std::begin(TabTitles), std::end(TabTitles), collector.tab);
    return found == std::end(TabTitles) ? 0 : static_cast<int>(std::distance(std::begin(TabTitles), found));
}

}
