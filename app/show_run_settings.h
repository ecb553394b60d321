// A run's settings shown in the window, as a user would have set them by hand.
#pragma once

#include "collect/collector_info.h"
#include "collect/run_settings.h"
#include "form/session.h"

namespace velmora {

// For a collector of the seller tab its search mode is chosen, with the controls that mode
// enables and the column titles it gives the seller list; nothing for the buyers' collectors.
void ShowSearchMode(Session& session, CollectorId collector);

// For a run of the seller tab its search mode is chosen (with the controls that mode enables and
// the column titles it gives the seller list); every setting goes into the control that shows it,
// and the settings buttons are usable as their boxes say.
void ShowRunSettings(Session& session, RunSettingsValues const& settings);

// The tab page a collector's runs are made on.
int TabOf(CollectorInfo const& collector);

}
