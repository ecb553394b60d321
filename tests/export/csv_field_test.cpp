// One cell as a CSV field: RFC 4180 quoting, and no cell that a spreadsheet would run as a
// formula (a nickname "=1+2", a title "@SUM(1+1)*cmd|' /C calc'!A0", a place "+cmd").
#include "export/csv_lines.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CsvField, QuotesAndGuardsFormulaStarts)
{
    struct Case {
        std::string_view cell;
        std::string_view field;
    };
    Case const cases[] = {
        {"tb_小丸子", "tb_小丸子"},
        {"", ""},
        {"在线", "在线"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {" -  ", "\" -  \""},
        {"=1+2", "\"'=1+2\""},
        {"+cmd", "\"'+cmd\""},
        {"-2+3", "\"'-2+3\""},
        {"@SUM(1+1)*cmd|' /C calc'!A0", "\"'@SUM(1+1)*cmd|' /C calc'!A0\""},
        {"\t=1+2", "\"'\t=1+2\""},
        {"\r=1+2", "\"'\r=1+2\""},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=", "\"'=\""},
        // Only the first character counts.
        {"1+2=3", "1+2=3"},
        {"a-b", "a-b"},
        {"x@y", "x@y"},
        {"'=1", "'=1"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(CsvField(c.cell), c.field) << c.cell;
}

}
}
