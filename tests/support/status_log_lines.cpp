/*
 * Splits the status log control's text into lines, and builds the page and count lines a run
 * writes, so that tests can compare the two.
 */
#include "support/status_log_lines.h"

#include "text/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::testing {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view MiddleDot = "\xA1\xA4";

}

std::vector<Text> LogLines(Form const& form)
{
    std::vector<Text> lines;
    Text const log = form.GetText(Control::编辑框提示);
    std::size_t begin = 0;
    while (begin < log.size()) {
        std::size_t end = log.find(LineEnd, begin);
        // A last line without CR LF still counts, and a trailing CR LF adds no empty line, since
        // begin then reaches the size.
        if (end == Text::npos)
            end = log.size();
        Text line = log.substr(begin, end - begin);
        // A line that does not start with MiddleDot only records a failure; its first
        // MiddleDot.size() bytes are dropped all the same.
        EXPECT_TRUE(line.starts_with(MiddleDot)) << line;
        lines.push_back(line.substr(MiddleDot.size()));
        begin = end + LineEnd.size();
    }
    return lines;
}

Text PageLine(int page)
{
    return "正在采集第"_gbk + DecimalText(page) + "页。。。"_gbk;
}

bool ShowsPageLine(Form const& form, int page)
{
    auto const lines = LogLines(form);
    return std::find(lines.begin(), lines.end(), PageLine(page)) != lines.end();
}

std::vector<Text> PageLines(int first, int last)
{
    std::vector<Text> lines;
    for (int page = first; page <= last; ++page)
        lines.push_back(PageLine(page));
    return lines;
}

Text CountLine(std::size_t rows)
{
    return "共采集到"_gbk + DecimalText(static_cast<std::int64_t>(rows)) + "条数据。"_gbk;
}

}
