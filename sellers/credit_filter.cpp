/*
 * Keeps the chosen credit levels as one slash-delimited text, so a level is checked by searching
 * for its whole number. BuildCreditFilterList must run before PassesCreditFilter reads the list.
 */
#include "sellers/credit_filter.h"

#include "sellers/credit_level.h"
#include "text/decimal.h"
#include "text/marker_search.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view CreditListSeparator = "/";

}

void BuildCreditFilterList(RunSettings const& settings, CollectionState& state)
{
    std::vector<int> const chosen = settings.CreditLevels();
    state.CreditFilterList = CreditListSeparator;
    for (int level = 1; level <= HighestCreditLevel; ++level) {
        // Walking the levels from 1 upward gives an ascending list with each level at most once.
        // Chosen {16, 5, 5} gives "/5/16/", and numbers outside 1 to HighestCreditLevel are left
        // out.
        if (std::find(chosen.begin(), chosen.end(), level) != chosen.end()) {
            state.CreditFilterList += DecimalText(level);
            state.CreditFilterList += CreditListSeparator;
        }
    }
}

bool PassesCreditFilter(CollectionState const& state, std::string_view number)
{
    if (state.CreditFilterList == CreditListSeparator)
        return true;
    // Slashes on both sides make only whole numbers match: "/6/" is not in "/5/16/", though "6"
    // is.
    Text const wanted = Text(CreditListSeparator) + Text(number) + Text(CreditListSeparator);
    return ContainsMarker(state.CreditFilterList, wanted);
}

}
