#include "text/cut.h"
#include "text/decimal.h"
#include "text/gbk.h"
#include "text/spaces.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace velmora {
namespace {

TEST(Gbk, ConvertsCodePage936BothWays)
{
    EXPECT_EQ("中"_gbk, "\xD6\xD0");
    EXPECT_EQ("·"_gbk, "\xA1\xA4");
    EXPECT_EQ(GbkToUtf8("\x80"), "€");
    EXPECT_EQ(GbkToUtf8("\xD6\xD0"
                        "abc"),
        "中abc");
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8("开始采集数据 。。。"_gbk)), "开始采集数据 。。。"_gbk);
}

TEST(Gbk, KeepsTheRestOfTheTextAroundBadBytes)
{
    // A lead byte at the very end, and one followed by a byte that cannot trail it.
    EXPECT_EQ(GbkToUtf8("ab\xD6"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\xD6"
                        "1x"),
        "\xEF\xBF\xBD"
        "1x");
    // A character GBK has no place for, and a broken UTF-8 sequence.
    EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8"
                        "b"),
        "a?b");
}

// After a code that cannot be mapped the text goes on as the WHATWG gbk decoder reads it: a
// second byte that is not ASCII is taken with the lead byte into one U+FFFD, an ASCII byte
// stays for itself, and the characters after it are read whole.
TEST(Gbk, ResynchronisesAfterACodeThatCannotBeMapped)
{
    struct Case {
        char const* what;
        std::string gbk;
        std::string utf8;
    };
    Case const cases[] = {
        {"an unmapped pair before Chinese text", "\xA2\xAB" + "中文"_gbk, "\uFFFD中文"},
        {"two unmapped pairs in a row", "\xA2\xAB\xA2\xAC" + "啊"_gbk, "\uFFFD\uFFFD啊"},
        {"a lead byte before a blank", "\x81 a", "\uFFFD a"},
        {"a lead byte before DEL", "\x81\x7F" + "啊"_gbk, "\uFFFD\x7F啊"},
        {"a lead byte before 0xFF", "\x81\xFF" + "啊"_gbk, "\uFFFD啊"},
        {"0xFF is no lead byte", "\xFF" + "啊"_gbk, "\uFFFD啊"},
        {"a lead byte at the end", "a\xB0", "a\uFFFD"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.what;
}

// The user-defined areas (AAA1-AFFE, F8A1-FEFE, A140-A7A0) are the private-use characters
// from U+E000 on, both ways, as the platform's code page 936 has them. The table was written
// once from Python's gb18030 codec.
TEST(Gbk, UserDefinedAreasArePrivateUseCharactersBothWays)
{
    std::istringstream table(testing::ReadFixture("text/gbk_user_defined.txt"));
    int codes = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        unsigned code = 0, character = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%4x %4x", &code, &character), 2) << line;
        std::string const gbk = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        std::string const utf8 = {static_cast<char>(0xE0 | (character >> 12)),
            static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
            static_cast<char>(0x80 | (character & 0x3F))};
        // In context: between an ASCII letter and a Chinese character.
        EXPECT_EQ(GbkToUtf8("a" + gbk + "中"_gbk), "a" + utf8 + "中") << line;
        EXPECT_EQ(Utf8ToGbk("a" + utf8 + "中"), "a" + gbk + "中"_gbk) << line;
        ++codes;
    }
    EXPECT_EQ(codes, 6 * 94 + 7 * 94 + 7 * 96);
    // The character after the last of them is no code of GBK.
    EXPECT_EQ(Utf8ToGbk("\uE766"), "?");
}

TEST(Cut, BoundsRules)
{
    struct {
        std::int64_t start, length;
        char const* expected;
    } const cases[] = {
        {0, 3, "abc"},
        {1, 2, "bc"},
        {2, 99, "cdef"},
        {-1, 3, ""},
        {6, 1, ""},
        {5, 1, "f"},
        {0, 0, ""},
        {0, -2, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Cut("abcdef", c.start, c.length), c.expected) << c.start << "," << c.length;
}

TEST(CutBetween, EmptyWhenAnEndIsMissingOrReversed)
{
    EXPECT_EQ(CutBetween("abcdef", 1, 4), "bcd");
    EXPECT_EQ(CutBetween("abcdef", 4, 1), "");
    EXPECT_EQ(CutBetween("abcdef", 2, 2), "");
    EXPECT_EQ(CutBetween("abcdef", std::nullopt, 4), "");
    EXPECT_EQ(CutBetween("abcdef", 1, std::nullopt), "");
    EXPECT_EQ(CutBetween("abcdef", 3, 100), "def");
}

// A field cut from a page loses every byte below 0x20 and 0x7F, so that no page can reach a
// terminal, a tab-separated line or a file with control bytes. Positions count the bytes as
// they stand in the page; the bytes are dropped from what was cut.
TEST(Cut, DropsControlBytesFromTheField)
{
    struct Case {
        char const* what;
        std::string text;
        std::int64_t start, length;
        Text expected;
    };
    Case const cases[] = {
        {"tab, line feed and carriage return", "a\tb\nc\rd", 0, 100, "abcd"},
        {"a terminal title and an erased line", "\x1b]0;owned\x07x\x1b[2K", 0, 100, "]0;ownedx[2K"},
        {"NUL and every other byte below 0x20",
            std::string("a\0\x01\x1f"
                        "b",
                5),
            0, 100, "ab"},
        {"DEL", "x\x7fy", 0, 100, "xy"},
        {"the cut's length counts the dropped bytes", "a\tbcd", 0, 3, "ab"},
        {"GBK characters stay whole", "买\x1b家\t"_gbk, 0, 100, "买家"_gbk},
        {"bytes from 0x80 stay (0x80 is the euro sign)", "\x80\xB0\xA1 ~", 0, 100, "\x80\xB0\xA1 ~"},
        {"a field of control bytes only is empty", "\r\n\t", 0, 100, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Cut(c.text, c.start, c.length), c.expected) << c.what;
    EXPECT_EQ(CutBetween("<\t1\n2>", 1, 5), "12");
}

TEST(Spaces, RemovesBothKindsAtCharacterBoundariesOnly)
{
    Text const full_width = "\xA1\xA1";
    EXPECT_EQ(RemoveSpaces(" a b" + full_width + "c\t\r\n "), "abc\t\r\n");
    // B0 A1 and A1 B0 are two characters; their middle bytes are no full-width space.
    EXPECT_EQ(RemoveSpaces("\xB0\xA1\xA1\xB0"), "\xB0\xA1\xA1\xB0");
    EXPECT_EQ(RemoveSpaces("\xB0\xA1 \xA1\xA1\xA1\xB0"), "\xB0\xA1\xA1\xB0");
    EXPECT_EQ(RemoveSpaces(""), "");
}

TEST(Spaces, TrimsBothKindsAtBothEnds)
{
    Text const full_width = "\xA1\xA1";
    EXPECT_EQ(TrimSpaces(full_width + " a b " + full_width), "a b");
    EXPECT_EQ(TrimSpaces("\xB0\xA1\xA1\xB0"), "\xB0\xA1\xA1\xB0");
    EXPECT_EQ(TrimSpaces("  "), "");
    EXPECT_EQ(TrimSpaces("\tx\t"), "\tx\t");
}

TEST(Decimal, ReadsLeadingDigitsAndWritesWithoutLeadingZeros)
{
    EXPECT_EQ(DecimalText(40), "40");
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(-7), "-7");
    struct {
        char const* text;
        std::int64_t expected;
    } const cases[] = {
        {"10", 10},
        {"007", 7},
        {"12页", 12},
        {"abc", 0},
        {"", 0},
        {" 7", 0},
        {"-3", -3},
        {"+4x", 4},
        {"20111226", 20111226},
        {"99999999999999999999999", INT64_MAX},
    };
    for (auto const& c : cases)
        EXPECT_EQ(ReadLeadingInteger(c.text), c.expected) << c.text;
}

}
}
