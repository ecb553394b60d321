// The credit filter: the credit levels chosen for the run, kept in CreditFilterList.
#pragma once

#include "collect/run_settings.h"
#include "form/collection_state.h"

#include <string_view>

namespace velmora {

// Rebuilds CreditFilterList: "/" and, for every chosen level from 1 to 20 in ascending order,
// its number and "/". No level chosen gives "/"; the extra box numbered 21 never counts.
void BuildCreditFilterList(RunSettings const& settings, CollectionState& state);

// Passes every number while CreditFilterList is "/" (no level chosen); otherwise only a
// number that the list holds as a whole: with "/5/16/" the number 6 fails.
bool PassesCreditFilter(CollectionState const& state, std::string_view number);

}
