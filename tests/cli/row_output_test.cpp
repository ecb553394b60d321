#include "cli/row_output.h"
#include "export/csv_lines.h"
#include "form/memory_form.h"
#include "support/csv_reader.h"

#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

TEST(FormatRows, TsvIsUtf8WithEveryColumnAndExportIsGbkLines)
{
    MemoryForm form;
    Control const list = Control::超级列表框店铺;
    form.InsertRow(list, 0, "1");
    Text const cells[] = {"小桥"_gbk, "在线"_gbk, "店"_gbk, "杭州"_gbk, "", "", "http://i"};
    for (int column = 1; column <= 7; ++column)
        form.SetCell(list, 0, column, cells[column - 1]);

    EXPECT_EQ(FormatRows(form, list, OutputFormat::Tsv), "1\t小桥\t在线\t店\t杭州\t\t\thttp://i\n");
    EXPECT_EQ(FormatRows(form, list, OutputFormat::Export),
        "小桥"_gbk + " " + "在线"_gbk + " " + "店"_gbk + " " + "杭州"_gbk + "   http://i\r\n");
}

TEST(FormatRows, CsvHasAHeaderOfTheListsTitlesAndQuotesWhatNeedsIt)
{
    MemoryForm form;
    Control const list = Control::超级列表框店铺;
    form.SetColumnTitle(list, 3, "宝贝标题"_gbk);
    form.InsertRow(list, 0, "1");
    form.SetCell(list, 0, 1, "小桥"_gbk);
    form.SetCell(list, 0, 3, "连衣裙, \"韩版\" 2011"_gbk);
    form.SetCell(list, 0, 4, " 杭州"_gbk);
    form.SetCell(list, 0, 7, "http://i/item.htm?id=1&b=2"_gbk);

    EXPECT_EQ(FormatRows(form, list, OutputFormat::Csv),
        "序号,卖家ID,状态,宝贝标题,所在地,信用值,开店时间,宝贝地址\r\n"
        "1,小桥,,\"连衣裙, \"\"韩版\"\" 2011\",\" 杭州\",,,http://i/item.htm?id=1&b=2\r\n");
    // An empty list is its header alone.
    EXPECT_EQ(FormatRows(form, Control::超级列表框1, OutputFormat::Csv), "序号,买家ID,状态\r\n");

    // The window's CSV file is the same text after the byte-order mark, and a CSV reader
    // gets every cell back as it stands in the list.
    std::string const csv = FormatRows(form, list, OutputFormat::Csv);
    EXPECT_EQ(CsvDocument(form, list, ByteOrderMark::With), std::string(Utf8ByteOrderMark) + csv);
    auto const read = testing::ReadCsv(csv);
    ASSERT_TRUE(std::holds_alternative<std::vector<testing::CsvRecord>>(read));
    auto const& records = std::get<std::vector<testing::CsvRecord>>(read);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1],
        (testing::CsvRecord {
            "1", "小桥", "", "连衣裙, \"韩版\" 2011", " 杭州", "", "", "http://i/item.htm?id=1&b=2"}));
}

// The reader the CSV tests rely on refuses what a strict spreadsheet import would misread.
TEST(CsvReader, RefusesBrokenQuotingAndBareLineFeeds)
{
    struct Case {
        char const* text;
        bool valid;
    } const cases[] = {
        {"a,b\r\n\"c,\"\"d\"\"\",\r\n", true}, {"\"line\r\nbreak\",x\r\n", true},
        {"a,b\nc,d\r\n", false}, // LF alone ends no record
        {"a,\"b\r\n", false}, // quote never closed
        {"a,b\"c\r\n", false}, // quote inside a plain field
        {"\"a\"b,c\r\n", false}, // text after a closing quote
    };
    for (Case const& test_case : cases) {
        SCOPED_TRACE(test_case.text);
        EXPECT_EQ(std::holds_alternative<std::vector<testing::CsvRecord>>(testing::ReadCsv(test_case.text)),
            test_case.valid);
    }
    auto const read
        = std::get<std::vector<testing::CsvRecord>>(testing::ReadCsv("a,b\r\n\"c,\"\"d\"\"\",\r\n"));
    EXPECT_EQ(read, (std::vector<testing::CsvRecord> {{"a", "b"}, {"c,\"d\"", ""}}));
}

TEST(RowStream, WritesEachCompleteRowOnceAndNothingAfterClose)
{
    MemoryForm form;
    Control const list = Control::超级列表框1;
    std::ostringstream sink;
    RowStream stream(form, list, OutputFormat::Tsv, sink);
    auto add = [&](int row, Text const& name) {
        form.InsertRow(list, row, std::to_string(row + 1));
        form.SetCell(list, row, 1, name);
    };
    add(0, "a");
    add(1, "b");
    stream.WriteUpTo(1);
    EXPECT_EQ(sink.str(), "1\ta\t\n");
    stream.WriteAll();
    stream.WriteAll();
    EXPECT_EQ(sink.str(), "1\ta\t\n2\tb\t\n");
    stream.Close();
    add(2, "c");
    stream.WriteAll();
    EXPECT_EQ(sink.str(), "1\ta\t\n2\tb\t\n");
    EXPECT_FALSE(stream.Failed());
}

TEST(RowStream, AFailedWriteIsToldAndEndsTheWriting)
{
    MemoryForm form;
    Control const list = Control::超级列表框1;
    std::ostringstream sink;
    sink.setstate(std::ios::badbit);
    RowStream stream(form, list, OutputFormat::Csv, sink);
    form.InsertRow(list, 0, "1");
    stream.WriteAll();
    EXPECT_TRUE(stream.Failed());
}

} // namespace
} // namespace velmora::cli
