/*
 * Pins the ASCII-only case rules: AsciiLowerCase lowers A to Z and leaves every other byte, and
 * EqualsIgnoringCase, StartsWithIgnoringCase and ContainsIgnoringCase fold only those letters, so
 * UTF-8 and bytes from 0x80 compare as they stand.
 */
#include "text/letter_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velmora {
namespace {

TEST(LetterCase, MakesOnlyAsciiCapitalsSmall)
{
    // A text and the lowering it must give.
    struct Case {
        std::string_view text;
        std::string_view lower;
    };
    Case const cases[] = {
        {"", ""},
        {"Set-Cookie", "set-cookie"},
        {"HTTP://127.0.0.1:8080/A", "http://127.0.0.1:8080/a"},
        // The bytes just outside A to Z, and UTF-8 characters, stay as they are.
        {"@[`{", "@[`{"},
        {"女装/女士精品 3C数码", "女装/女士精品 3c数码"},
        {"\xC0\xD0\xFF", "\xC0\xD0\xFF"},
    };
    // The second check lowers the already lowered text, which must come back unchanged: lowering
    // twice equals lowering once.
    for (auto const& test_case : cases) {
        EXPECT_EQ(AsciiLowerCase(test_case.text), test_case.lower) << test_case.text;
        EXPECT_EQ(AsciiLowerCase(test_case.lower), test_case.lower) << test_case.lower;
    }
}

TEST(LetterCase, ComparesAsciiLettersWithoutRegardToCase)
{
    // Picks which of the three functions a row calls, so one table covers all three.
    enum class Comparison { Equals, StartsWith, Contains };
    struct Case {
        Comparison comparison;
        std::string_view text;
        std::string_view other;
        bool expected;
    };
    // An empty other is found at the start of any text and inside any text. An other longer than
    // the text is never found, as the "ab" and "abc" row shows.
    Case const cases[] = {
        {Comparison::Equals, "POST", "post", true},
        {Comparison::Equals, "pOsT", "POST", true},
        {Comparison::Equals, "POSTS", "POST", false},
        {Comparison::Equals, "POS", "POST", false},
        {Comparison::Equals, "", "", true},
        {Comparison::Equals, ".CSV", ".csv", true},
        {Comparison::Equals, ".csv ", ".csv", false},
        // '@' and '`' sit next to 'A' and 'a' but are no letters.
        {Comparison::Equals, "@", "`", false},
        {Comparison::Equals, "女装", "女装", true},
        {Comparison::StartsWith, "Retry-After: 2", "retry-after", true},
        {Comparison::StartsWith, "Retry", "retry-after", false},
        {Comparison::StartsWith, "anything", "", true},
        {Comparison::StartsWith, "xhttp://", "http://", false},
        {Comparison::Contains, "3C数码配件市场", "3c数码", true},
        {Comparison::Contains, "3C数码配件市场", "配件", true},
        {Comparison::Contains, "3C数码配件市场", "4c", false},
        {Comparison::Contains, "abc", "", true},
        {Comparison::Contains, "ab", "abc", false},
    };
    for (auto const& test_case : cases) {
        bool result = false;
        // The switch has no default, so a Comparison left out of it keeps result false.
        switch (test_case.comparison) {
        case Comparison::Equals:
            result = EqualsIgnoringCase(test_case.text, test_case.other);
            break;
        case Comparison::StartsWith:
            result = StartsWithIgnoringCase(test_case.text, test_case.other);
            break;
        case Comparison::Contains:
            result = ContainsIgnoringCase(test_case.text, test_case.other);
            break;
        }
        // The comparison prints as its enumerator's number: 0 for Equals, 1 for StartsWith, 2 for
        // Contains.
        EXPECT_EQ(result, test_case.expected) << static_cast<int>(test_case.comparison) << " '"
                                              << test_case.text << "' '" << test_case.other << "'";
    }
}

}
}
