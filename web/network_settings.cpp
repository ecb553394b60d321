/*
 * Reads a setting typed as a whole number and checks it against its range.
 */
#include "web/network_settings.h"

#include <algorithm>
#include <charconv>

namespace velmora {

std::optional<int> WholeNumberIn(WholeNumberRange range, std::string_view text)
{
    // from_chars alone would accept a leading minus, hence the digit check; too many digits fail
    // as out of range.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc {} || end != text.data() + text.size() || number < range.lowest
        || number > range.highest)
        return std::nullopt;
    return number;
}

}
