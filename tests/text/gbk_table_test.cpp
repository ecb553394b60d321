// One table of code page 936 conversions that both platforms' converters must give alike:
// glibc's iconv on Debian, the system's code page on Windows. Each row names the rule it pins.
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One row of the table. The same row shape serves both tests, so which of gbk and utf8 is the
// input depends on the test that holds it; what is printed when that row fails.
struct Conversion {
    char const* what;
    std::string gbk;
    std::string utf8;
};

// Decoding: each row's code page 936 bytes go through GbkToUtf8 and must give its UTF-8 exactly.
// An unmapped pair becomes one U+FFFD and reading goes on after it, as the row with the bar shows:
// the pair gives U+FFFD and the bar stays.
TEST(GbkTable, GbkBytesReadAsUtf8)
{
    Conversion const cases[] = {
        {"Chinese text", "\xC1\xAC\xD2\xC2\xC8\xB9", "连衣裙"},
        {"the euro, a single byte", "a\x80z", "a€z"},
        {"the middle dot", "\xA1\xA4", "·"},
        {"the em dash", "\xA1\xAA", "—"},
        {"the full-width yuan sign", "\xA3\xA4", "￥"},
        {"the first code of GBK/3", "\x81\x40", "丂"},
        {"the first user-defined code (AAA1)", "\xAA\xA1", "\uE000"},
        {"the last code of the second user-defined area (FEFE)", "\xFE\xFE", "\uE4C5"},
        {"the first code of the third user-defined area (A140)", "\xA1\x40", "\uE4C6"},
        {"a third-area code after the gap at 7F (A180)", "\xA1\x80", "\uE505"},
        {"an unmapped pair takes its second byte", "\xA2\xE3|", "\uFFFD|"},
        {"unassigned codes some converters give private-use characters (FE50: its second byte is P)",
            "\xA2\xAB\xA6\xD9\xA8\xBC\xFE\x50|", "\uFFFD\uFFFD\uFFFD\uFFFDP|"},
        {"a lead byte before ASCII that cannot trail it leaves it", "\x81:1", "\uFFFD:1"},
        {"a lead byte before a control byte", "\xB0\x0A", "\uFFFD\n"},
        {"0xFF alone", "\xFF|", "\uFFFD|"},
        {"a lead byte at the end", "ab\xD6", "ab\uFFFD"},
        {"empty", "", ""},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so every row is checked even after one fails, and each
    // failing row is named.
    for (auto const& c : cases)
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.what;
}

// Encoding: each row's UTF-8 goes through Utf8ToGbk and must give its bytes. A character GBK
// cannot hold, and each malformed UTF-8 sequence, turns into one '?'. The cut-short rows have two
// bytes and give a single '?'.
TEST(GbkTable, Utf8WrittenAsGbkBytes)
{
    Conversion const cases[] = {
        {"Chinese text", "\xC1\xAC\xD2\xC2\xC8\xB9", "连衣裙"},
        {"the euro", "\x80", "€"},
        {"a Latin letter GBK holds", "\xA8\xA6", "é"},
        {"the horizontal bar", "\xA8\x44", "―"},
        {"a private-use character of a user-defined area", "\xAA\xA1", "\uE000"},
        {"a third-area private-use character", "\xA1\x40", "\uE4C6"},
        {"the last private-use character of the areas (A7A0)", "\xA7\xA0", "\uE765"},
        {"private-use characters after the areas'", "?|?", "\uE766|\uE864"},
        {"a Latin letter GBK lacks, without a look-alike", "?", "ß"},
        {"a no-break space, without a look-alike", "a?b", "a\u00A0b"},
        {"a character beyond the first plane", "a?b", "a😀b"},
        {"an overlong encoding of NUL", "?", "\xC0\x80"},
        {"an encoded surrogate", "?", "\xED\xA0\x80"},
        {"a lone continuation byte", "a?|", "a\x80|"},
        {"a sequence cut short", "a?|", "a\xE4\xB8|"},
        {"a sequence cut short at the end", "a?", "a\xE4\xB8"},
    };
    // Here utf8 is the input and gbk the expected result, the reverse of the decoding test.
    for (auto const& c : cases)
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.what;
}

}
}
