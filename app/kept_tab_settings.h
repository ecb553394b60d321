// The settings of the seller and buyer tabs as the window keeps them between starts: the run
// settings the controls show (the seller tab's search mode as the collector), one name and value
// per setting, named and written as the journal's settings record writes them. UTF-8.
#pragma once

#include "form/session.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora {

using KeptSetting = std::pair<std::string, std::string>;

// What the tabs show now.
std::vector<KeptSetting> KeptTabSettings(Form const& form);

// Shows kept settings in the tabs; false, and nothing changed, when they are not settings this
// program keeps (an unknown name, a value that is not one).
bool ShowKeptTabSettings(Session& session, std::vector<KeptSetting> const& kept);

}
