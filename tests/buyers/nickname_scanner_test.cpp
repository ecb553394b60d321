/*
 * Tests NicknameScanner, which searches a page for the "displayUserNick" marker and cuts one
 * nickname per match, under the two end rules and cut limits used for shop and item rating pages.
 * ScanAll calls Next until it returns nothing and then reads End, so each case checks both the
 * nicknames and why the scan stopped. Generated pages of N entries, checked against the list
 * n1..nN, probe the limits, and fixture pages run real markup after its spaces are removed.
 */
#include "buyers/nickname_scanner.h"
#include "support/fixtures.h"
#include "text/spaces.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

struct ScanResult {
    std::vector<Text> nicknames;
    ScanEnd end;
};

ScanResult ScanAll(std::string_view page, NicknameEnd end, int limit)
{
    NicknameScanner scanner(page, end, limit);
    // End starts as NotYet but is overwritten once the scanner is drained, so that first value
    // never reaches a check.
    ScanResult result {{}, ScanEnd::NotYet};
    while (auto nickname = scanner.Next())
        result.nicknames.push_back(*nickname);
    result.end = scanner.End();
    return result;
}

// Each entry closes with a quote and a comma before "rate", so the shop rule drops the quote
// before the comma and yields nN.
Text ShopEntries(int count)
{
    Text page;
    for (int i = 1; i <= count; ++i)
        page += "{\"displayUserNick\":\"n" + std::to_string(i) + "\",\"rate\":1}";
    return page;
}

// Entries close with a quote and then a brace, with no comma, which suits the item rule.
Text ItemEntries(int count)
{
    Text page;
    for (int i = 1; i <= count; ++i)
        page += "{\"displayUserNick\":\"n" + std::to_string(i) + "\"}";
    return page;
}

std::vector<Text> Numbered(int count)
{
    std::vector<Text> names;
    for (int i = 1; i <= count; ++i)
        names.push_back("n" + std::to_string(i));
    return names;
}

// The nickname starts 18 bytes after the marker's first byte (15 marker bytes plus three skipped
// bytes, whatever they are). Under the shop rule it runs to the next comma less one byte, then
// control bytes are removed and ASCII and full-width spaces trimmed. An empty result, including
// the case with no comma, stops the scan with EmptyNickname even when entries follow. A failed
// search gives MarkerRanOut, so 39 entries run out, while the fortieth cut stops with
// CutLimitReached and no further search.
TEST(NicknameScanner, SellerRatingCuts)
{
    struct {
        char const* what;
        Text page;
        std::vector<Text> nicknames;
        ScanEnd end;
    } const cases[] = {
        {"the nickname starts 18 bytes after the marker's first byte", "displayUserNick\":\"ab\",", {"ab"},
            ScanEnd::MarkerRanOut},
        {"whatever the three skipped bytes are", "displayUserNickXYZab\",", {"ab"}, ScanEnd::MarkerRanOut},
        {"the comma and exactly one byte before it are dropped", "displayUserNick\":\"ab\"z,", {"ab\""},
            ScanEnd::MarkerRanOut},
        {"GBK nickname", "displayUserNick\":\"" + "买家甲"_gbk + "\",", {"买家甲"_gbk},
            ScanEnd::MarkerRanOut},
        {"no comma after the nickname: empty, the scan ends", "displayUserNick\":\"ab\"}", {},
            ScanEnd::EmptyNickname},
        {"an empty nickname ends the scan before later entries", "displayUserNick\":\"\"," + ShopEntries(2),
            {}, ScanEnd::EmptyNickname},
        {"a comma right at the start", "displayUserNick\":\",", {}, ScanEnd::EmptyNickname},
        {"control bytes are dropped from the nickname", "displayUserNick\":\"a\tb\x1b[2Kc\r\n\",", {"ab[2Kc"},
            ScanEnd::MarkerRanOut},
        {"a forged row: the line feed and tabs go", "displayUserNick\":\"x\n99\tforged\t\xd4\xda\xcf\xdf\",",
            {"x99forged\xd4\xda\xcf\xdf"}, ScanEnd::MarkerRanOut},
        {"both kinds of space trimmed", "displayUserNick\":\" ab" + "　"_gbk + "\",", {"ab"},
            ScanEnd::MarkerRanOut},
        {"a nickname of spaces only is empty", "displayUserNick\":\"  \"," + ShopEntries(1), {},
            ScanEnd::EmptyNickname},
        {"the next search starts where the nickname starts", "displayUserNick\":\"displayUserNick\":\"ab\",",
            {"displayUserNick\":\"ab", "ab"}, ScanEnd::MarkerRanOut},
        {"marker at the very end of the page", "x displayUserNick", {}, ScanEnd::EmptyNickname},
        {"no marker", "{\"rateList\":[]}", {}, ScanEnd::MarkerRanOut},
        {"empty page", "", {}, ScanEnd::MarkerRanOut},
        {"marker letter case counts", "displayusernick\":\"ab\",", {}, ScanEnd::MarkerRanOut},
        {"39 entries", ShopEntries(39), Numbered(39), ScanEnd::MarkerRanOut},
        {"40 entries: all cut, no 41st search", ShopEntries(40), Numbered(40), ScanEnd::CutLimitReached},
        {"more than 40 entries: 40 cuts", ShopEntries(45), Numbered(40), ScanEnd::CutLimitReached},
    };
    for (auto const& c : cases) {
        auto result = ScanAll(c.page, NicknameEnd::BeforeCommaLessOne, ShopRatingCutLimit);
        EXPECT_EQ(result.nicknames, c.nicknames) << c.what;
        EXPECT_EQ(result.end, c.end) << c.what;
    }
}

// Under the item rule the nickname runs to the next double quote, so a comma stays inside it, and
// without a closing quote the nickname is empty and the scan ends with EmptyNickname. The limit
// here is 15: with 14 entries the fifteenth search runs out, while the fifteenth cut stops with
// CutLimitReached because the page may hold more.
TEST(NicknameScanner, ItemRatingCuts)
{
    struct {
        char const* what;
        Text page;
        std::vector<Text> nicknames;
        ScanEnd end;
    } const cases[] = {
        {"up to the next double quote", "displayUserNick\":\"ab\",\"x\":1", {"ab"}, ScanEnd::MarkerRanOut},
        {"a comma belongs to the nickname", "displayUserNick\":\"a,b\"", {"a,b"}, ScanEnd::MarkerRanOut},
        {"whatever the three skipped bytes are", "displayUserNick123ab\"", {"ab"}, ScanEnd::MarkerRanOut},
        {"GBK nickname", "displayUserNick\":\"" + "林间小鹿"_gbk + "\"", {"林间小鹿"_gbk},
            ScanEnd::MarkerRanOut},
        {"no quote after the nickname: empty, the page does not finish the run", "displayUserNick\":\"ab", {},
            ScanEnd::EmptyNickname},
        {"an empty nickname ends the scan before later entries", "displayUserNick\":\"\"" + ItemEntries(2),
            {}, ScanEnd::EmptyNickname},
        {"trimmed", "displayUserNick\":\"" + "　"_gbk + "ab \"", {"ab"}, ScanEnd::MarkerRanOut},
        {"no marker: the marker ran out", "{\"comments\":[]}", {}, ScanEnd::MarkerRanOut},
        {"empty page: the marker ran out", "", {}, ScanEnd::MarkerRanOut},
        {"14 entries: the 15th search runs out", ItemEntries(14), Numbered(14), ScanEnd::MarkerRanOut},
        {"15 entries: the page may go on", ItemEntries(15), Numbered(15), ScanEnd::CutLimitReached},
        {"more than 15 entries: 15 cuts", ItemEntries(20), Numbered(15), ScanEnd::CutLimitReached},
    };
    for (auto const& c : cases) {
        auto result = ScanAll(c.page, NicknameEnd::BeforeQuote, ItemRatingCutLimit);
        EXPECT_EQ(result.nicknames, c.nicknames) << c.what;
        EXPECT_EQ(result.end, c.end) << c.what;
    }
}

// Next yields one nickname per call, and End reads NotYet until a call finds nothing.
TEST(NicknameScanner, YieldsOneCutAtATime)
{
    Text page = ItemEntries(3);
    NicknameScanner scanner(page, NicknameEnd::BeforeQuote, ItemRatingCutLimit);
    EXPECT_EQ(scanner.Next(), "n1");
    EXPECT_EQ(scanner.End(), ScanEnd::NotYet);
    EXPECT_EQ(scanner.CutsMade(), 1);
    EXPECT_EQ(scanner.Next(), "n2");
    EXPECT_EQ(scanner.Next(), "n3");
    EXPECT_EQ(scanner.Next(), std::nullopt);
    EXPECT_EQ(scanner.End(), ScanEnd::MarkerRanOut);
    // An ended scan stays ended.
    EXPECT_EQ(scanner.Next(), std::nullopt);
    // After three nicknames and two empty calls, CutsMade reads 4.
    EXPECT_EQ(scanner.CutsMade(), 4);
}

TEST(NicknameScanner, SellerRatingFixturePage)
{
    // Spaces are removed from the page before scanning, as in the other fixture test.
    Text page = RemoveSpaces(testing::ReadFixture("buyers/shop_ratings_page.htm"));
    auto result = ScanAll(page, NicknameEnd::BeforeCommaLessOne, ShopRatingCutLimit);
    // The same nickname appears twice, so repeated buyers are kept and not merged.
    std::vector<Text> expected = {"天涯小店"_gbk, "买**家"_gbk, "tb8812", "天涯小店"_gbk, "快乐的猫"_gbk};
    EXPECT_EQ(result.nicknames, expected);
    EXPECT_EQ(result.end, ScanEnd::MarkerRanOut);
}

TEST(NicknameScanner, ItemRatingFixturePage)
{
    Text page = RemoveSpaces(testing::ReadFixture("buyers/item_ratings_page.htm"));
    auto result = ScanAll(page, NicknameEnd::BeforeQuote, ItemRatingCutLimit);
    // Here too one nickname repeats, and each match is returned in page order.
    std::vector<Text> expected
        = {"林间小鹿"_gbk, "z**9", "qq12345", "林间小鹿"_gbk, "一二三四五六七八九十壹"_gbk};
    EXPECT_EQ(result.nicknames, expected);
    EXPECT_EQ(result.end, ScanEnd::MarkerRanOut);
}

}
}
