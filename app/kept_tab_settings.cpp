/*
 * Turns the tabs' current settings into name/value pairs by splitting the settings record line by
 * line. In the other direction, it joins pairs back into a record, reads it, and shows it only
 * when it reads as valid settings.
 */
#include "app/kept_tab_settings.h"

#include "app/form_run_settings.h"
#include "app/show_run_settings.h"
#include "app/window_run.h"
#include "collect/run_settings_record.h"

namespace velmora {

std::vector<KeptSetting> KeptTabSettings(Form const& form)
{
    // The seller start button stands for the seller tab's search mode, whose collector names the
    // record.
    CollectorId const mode = CollectorOfButton(form, Control::按钮搜索卖家).id;
    std::string const record = SettingsRecord(FormRunSettings(form, mode).Snapshot());
    std::vector<KeptSetting> kept;
    std::string_view rest = record;
    while (!rest.empty()) {
        std::size_t const end = rest.find('\n');
        std::string_view const line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::size_t const equals = line.find('=');
        // Each line splits at its first '='; a line without one would give a pair whose name and
        // value are both the whole line.
        kept.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return kept;
}

bool ShowKeptTabSettings(Session& session, std::vector<KeptSetting> const& kept)
{
    std::string record;
    for (auto const& [name, value] : kept)
        record += name + "=" + value + "\n";
    auto const settings = ReadSettingsRecord(record);
    if (!settings)
        return false;
    ShowRunSettings(session, *settings);
    return true;
}

}
