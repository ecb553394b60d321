#include "cli/row_output.h"
#include "export/csv_lines.h"
#include "support/csv_reader.h"

#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

// The seller list's titles in item-search mode and the buyer list's.
std::vector<Text> const SellerTitles {"序号"_gbk, "卖家ID"_gbk, "状态"_gbk, "宝贝标题"_gbk, "所在地"_gbk,
    "信用值"_gbk, "开店时间"_gbk, "宝贝地址"_gbk};
std::vector<Text> const BuyerTitles {"序号"_gbk, "买家ID"_gbk, "状态"_gbk};

RowFormat SellerRows(OutputFormat format)
{
    return {format, SellerTitles, ExportLineShape::AllColumns};
}

TEST(FormatRows, TsvIsUtf8WithEveryColumnAndExportIsGbkLines)
{
    std::vector<std::vector<Text>> const rows {
        {"1", "小桥"_gbk, "在线"_gbk, "店"_gbk, "杭州"_gbk, "", "", "http://i"}};

    EXPECT_EQ(FormatRows(SellerRows(OutputFormat::Tsv), rows), "1\t小桥\t在线\t店\t杭州\t\t\thttp://i\n");
    EXPECT_EQ(FormatRows(SellerRows(OutputFormat::Export), rows),
        "小桥"_gbk + " " + "在线"_gbk + " " + "店"_gbk + " " + "杭州"_gbk + "   http://i\r\n");
}

TEST(FormatRows, CsvHasAHeaderOfTheListsTitlesAndQuotesWhatNeedsIt)
{
    std::vector<std::vector<Text>> const rows {{"1", "小桥"_gbk, "", "连衣裙, \"韩版\" 2011"_gbk, " 杭州"_gbk,
        "", "", "http://i/item.htm?id=1&b=2"_gbk}};

    EXPECT_EQ(FormatRows(SellerRows(OutputFormat::Csv), rows),
        "序号,卖家ID,状态,宝贝标题,所在地,信用值,开店时间,宝贝地址\r\n"
        "1,小桥,,\"连衣裙, \"\"韩版\"\" 2011\",\" 杭州\",,,http://i/item.htm?id=1&b=2\r\n");
    // An empty list is its header alone.
    EXPECT_EQ(FormatRows({OutputFormat::Csv, BuyerTitles, ExportLineShape::NicknameOnly}, {}),
        "序号,买家ID,状态\r\n");

    // The window's CSV file is the same text after the byte-order mark, and a CSV reader
    // gets every cell back as it stands in the list.
    std::string const csv = FormatRows(SellerRows(OutputFormat::Csv), rows);
    EXPECT_EQ(CsvDocument(SellerTitles, rows, ByteOrderMark::With), std::string(Utf8ByteOrderMark) + csv);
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

TEST(RowStream, WritesEachRowOnceAndNothingAfterClose)
{
    std::ostringstream sink;
    RowStream stream({OutputFormat::Tsv, BuyerTitles, ExportLineShape::NicknameOnly}, sink);
    stream.Write(std::vector<Text> {"1", "a", ""});
    EXPECT_EQ(sink.str(), "1\ta\t\n");
    stream.Write(std::vector<Text> {"2", "b", ""});
    stream.Finish();
    EXPECT_EQ(sink.str(), "1\ta\t\n2\tb\t\n");
    stream.Close();
    stream.Write(std::vector<Text> {"3", "c", ""});
    stream.Finish();
    EXPECT_EQ(sink.str(), "1\ta\t\n2\tb\t\n");
    EXPECT_EQ(stream.RowsWritten(), 2);
    EXPECT_FALSE(stream.Failed());
}

TEST(RowStream, AFailedWriteIsToldAndEndsTheWriting)
{
    std::ostringstream sink;
    sink.setstate(std::ios::badbit);
    RowStream stream({OutputFormat::Csv, BuyerTitles, ExportLineShape::NicknameOnly}, sink);
    stream.Write(std::vector<Text> {"1", "", ""});
    EXPECT_TRUE(stream.Failed());
}

} // namespace
} // namespace velmora::cli
