/*
 * Cut copies a substring and strips control bytes from the copy; CutBetween turns two optional
 * positions into a start and length for Cut.
 */
#include "text/cut.h"

#include "text/characters.h"

#include <algorithm>

namespace velmora {

Text Cut(std::string_view text, std::int64_t start, std::int64_t length)
{
    if (start < 0 || start >= static_cast<std::int64_t>(text.size()) || length < 1)
        return {};
    // start is already inside the text, so substr cannot throw, and it clamps a length past the
    // end.
    Text field(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    std::erase_if(field, IsControlByte);
    return field;
}

Text CutBetween(std::string_view text, std::optional<std::size_t> from, std::optional<std::size_t> to)
{
    if (!from || !to || *to <= *from)
        return {};
    return Cut(text, static_cast<std::int64_t>(*from), static_cast<std::int64_t>(*to - *from));
}

}
