// What every fuzz target checks besides not crashing: a failed check prints what broke and
// aborts, which libFuzzer reports as a crash and saves the input for.
#pragma once

#include "text/characters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velmora::fuzz {

[[noreturn]] inline void CheckFailed(char const* condition, char const* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Whether part lies wholly inside the bytes of whole: a view a parser hands back must point
// into the text it was given.
inline bool LiesWithin(std::string_view part, std::string_view whole)
{
    if (part.empty())
        return true;
    auto const* begin = whole.data();
    auto const* end = begin + whole.size();
    return part.data() >= begin && part.data() + part.size() <= end;
}

// A byte that every cut drops: below 0x20, or 0x7F.
using velmora::IsControlByte;

// Whether a cut text is made of bytes that stand together in whole: a piece of a text holds
// no byte that is not in the text.
inline bool IsCutFrom(std::string_view part, std::string_view whole)
{
    return whole.find(part) != std::string_view::npos;
}

// A page with the bytes every cut drops left out, made once so that the many fields cut from
// one page are checked without copying the page again for each.
class PrintablePage {
public:
    explicit PrintablePage(std::string_view page)
        : m_printable(page)
    {
        std::erase_if(m_printable, IsControlByte);
    }

    // Whether a field is cut from the page as every cut cuts: it holds no control byte, and its
    // bytes stand together in the page once the page's control bytes are left out too.
    bool Holds(std::string_view field) const
    {
        if (std::any_of(field.begin(), field.end(), IsControlByte))
            return false;
        return m_printable.find(field) != std::string::npos;
    }

private:
    std::string m_printable;
};

inline bool IsFieldCutFrom(std::string_view field, std::string_view page)
{
    return PrintablePage(page).Holds(field);
}

}

#define VELMORA_FUZZ_CHECK(condition)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::velmora::fuzz::CheckFailed(#condition, __FILE__, __LINE__);                                    \
    } while (false)
