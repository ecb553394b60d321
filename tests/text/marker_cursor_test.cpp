/*
 * Tests MarkerCursor, which walks a text from a position, skipping to markers and cutting fields
 * between a start marker and an end marker. MissingMarker chooses what happens when a marker is
 * not found: KeepsPlace leaves the cursor where it stood, and LosesPlace marks it lost, so later
 * cuts are empty and later skips and takes fail. Each chain runs its steps in order on one cursor,
 * so a field's value depends on where earlier steps left the cursor. ReadNumber, Take and
 * ClampToInt32 are tested as well.
 */
#include "text/gbk.h"
#include "text/marker_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// One step of a cut: skip to a marker (offset bytes after its first byte), or cut a field.
struct Step {
    // For a skip, only start_marker and begin_offset are read.
    FieldRule rule;
    bool cuts;
};

Step Skip(std::string_view marker, std::size_t offset)
{
    // The end marker stays empty and the last number zero, as CutChain never cuts with a skip's
    // rule.
    return {{marker, offset, {}, 0}, false};
}

Step Field(FieldRule rule)
{
    return {rule, true};
}

// The fields a chain of steps cuts from a text.
std::vector<Text> CutChain(std::string_view text, MissingMarker missing, std::vector<Step> const& steps)
{
    // One cursor from position 0 serves the whole chain; no step starts over.
    MarkerCursor cursor(text, 0, missing);
    std::vector<Text> fields;
    for (auto const& step : steps) {
        if (step.cuts)
            fields.push_back(cursor.CutField(step.rule));
        else
            cursor.SkipTo(step.rule.start_marker, step.rule.begin_offset);
    }
    return fields;
}

TEST(MarkerCursor, ChainsOfCuts)
{
    // 0xBC 0x68 is one double-byte character whose trail byte is the letter h.
    Text const trail_h = "\xBC\x68ref=\"no\"target";
    struct Case {
        char const* name;
        Text text;
        MissingMarker missing;
        std::vector<Step> steps;
        std::vector<Text> expected;
    };
    // Starts 6 bytes after the h of href, that is past href=" with its quote, and ends at target,
    // dropping 1 byte before it. In the first case that cuts x.htm" and leaves x.htm.
    FieldRule const link {"href", 6, "target", 1};
    // Starts right after > and ends at the next <, dropping nothing.
    FieldRule const text_of_tag {">", 1, "<", 0};
    // In the missing end marker case the first field is empty, yet the next cut finds the > after
    // x" and gives a, so the cursor moved past href. The trail_h case passes only if the search
    // steps over whole double-byte characters.
    Case const cases[] = {
        {"fields in order", "<a href=\"x.htm\"target=_b>name</a>", MissingMarker::KeepsPlace,
            {Field(link), Field(text_of_tag)}, {"x.htm", "name"}},
        {"a missing start marker leaves the place for the next field", "<b>name</b>",
            MissingMarker::KeepsPlace, {Field(link), Field(text_of_tag)}, {"", "name"}},
        {"a lost place empties every later field", "<b>name</b>", MissingMarker::LosesPlace,
            {Field(link), Field(text_of_tag)}, {"", ""}},
        {"a missing end marker empties the field but moves the cursor", "href=\"x\">a<b>c<",
            MissingMarker::KeepsPlace, {Field({"href", 6, "none", 0}), Field(text_of_tag)}, {"", "a"}},
        {"fields before a missing marker keep their values", "<i>one</i><u>", MissingMarker::LosesPlace,
            {Field(text_of_tag), Skip("<p>", 0), Field(text_of_tag)}, {"one", ""}},
        {"a skip moves past what it finds", "seller<a>x</a><b>y</b>", MissingMarker::KeepsPlace,
            {Skip("<b", 0), Field(text_of_tag)}, {"y"}},
        {"dropped bytes larger than the field give nothing", "href=\"\"target", MissingMarker::KeepsPlace,
            {Field(link)}, {""}},
        {"a trail byte h is no start of href", trail_h, MissingMarker::KeepsPlace, {Field(link)}, {""}},
        {"an offset beyond the end cuts nothing", "ab<", MissingMarker::KeepsPlace,
            {Field({"ab", 9, "<", 0})}, {""}},
        {"control bytes are dropped from a field",
            "<i>o\tn\x7F"
            "e</i>",
            MissingMarker::KeepsPlace, {Field(text_of_tag)}, {"one"}},
        {"chinese markers", "共"_gbk + "12" + "页"_gbk, MissingMarker::KeepsPlace,
            {Field({"共"_gbk, 2, "页"_gbk, 0})}, {"12"}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(CutChain(c.text, c.missing, c.steps), c.expected) << c.name;
}

TEST(MarkerCursor, StaysOrIsLostOnAMissingMarker)
{
    // After SkipPast(">") the cursor stands at 4, just past the marker. The failed SkipPast("x")
    // leaves it there, so CutUpTo("f") gives de.
    MarkerCursor keeps("abc>def", 0, MissingMarker::KeepsPlace);
    EXPECT_TRUE(keeps.SkipPast(">"));
    EXPECT_FALSE(keeps.SkipPast("x"));
    EXPECT_EQ(keeps.Position(), 4u);
    EXPECT_EQ(keeps.CutUpTo("f"), "de");

    // Once lost, the cursor finds nothing more, not even the > that is there, and Take fails too.
    MarkerCursor loses("abc>def", 0, MissingMarker::LosesPlace);
    EXPECT_FALSE(loses.SkipPast("x"));
    EXPECT_TRUE(loses.IsLost());
    EXPECT_FALSE(loses.SkipPast(">"));
    EXPECT_EQ(loses.CutUpTo("f"), "");
    EXPECT_FALSE(loses.Take("a"));
}

TEST(MarkerCursor, ReadsNumbersAndTakesWhatFollows)
{
    struct Case {
        char const* name;
        Text text;
        std::size_t max_digits;
        std::optional<int> expected;
        Text rest_marker; // what Take must find right after the number
    };
    // A failed read leaves the cursor where it was: after five digits with four allowed, Take("2")
    // still finds the first digit. A good read stops right after its digits.
    Case const cases[] = {
        {"four digits", "2011-05", 4, 2011, "-"},
        {"fewer digits than allowed", "5/1", 2, 5, "/"},
        {"too many digits", "20110", 4, std::nullopt, "2"},
        {"no digit", "-5", 2, std::nullopt, "-"},
        {"empty text", "", 2, std::nullopt, ""},
        {"chinese after the number", "2011"_gbk + "年"_gbk, 4, 2011, "年"_gbk},
    };
    for (auto const& c : cases) {
        MarkerCursor cursor(c.text);
        EXPECT_EQ(cursor.ReadNumber(c.max_digits), c.expected) << c.name;
        // Empty markers are not taken here, because Take("") fails, as shown below.
        if (!c.rest_marker.empty()) {
            EXPECT_TRUE(cursor.Take(c.rest_marker)) << c.name;
        }
    }
    // Take matches only at the cursor: the 30 further on is not taken, and an empty marker never
    // is.
    MarkerCursor cursor("12:30");
    EXPECT_FALSE(cursor.Take("30"));
    EXPECT_FALSE(cursor.Take(""));
    EXPECT_EQ(cursor.ReadNumber(2), 12);
    EXPECT_TRUE(cursor.Take(":"));
    EXPECT_EQ(cursor.ReadNumber(2), 30);
    // At the end, ReadNumber gives nothing rather than reading past it.
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.ReadNumber(2), std::nullopt);
}

TEST(MarkerCursor, HoldsCountsToThe32BitRange)
{
    // ClampToInt32 saturates: a value beyond the 32-bit range becomes the nearest limit.
    EXPECT_EQ(ClampToInt32(12), 12);
    EXPECT_EQ(ClampToInt32(std::int64_t {1} << 40), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ClampToInt32(-(std::int64_t {1} << 40)), std::numeric_limits<std::int32_t>::min());
}

}
}
