/*
 * Compares what a RecordingObserver heard with what a MemoryForm and the status log show.
 * PageLineNumbers pulls the numbers out of the log's page lines, and ExpectToldAsShown checks the
 * start, the end, each row's number and cells, and that the page ends match those numbers and
 * cover every row.
 */
#include "support/recording_observer.h"

#include "text/decimal.h"

#include <algorithm>

namespace velmora::testing {

std::vector<int> PageLineNumbers(std::vector<Text> const& log_lines)
{
    Text const head = "正在采集第"_gbk;
    Text const tail = "页。。。"_gbk;
    std::vector<int> numbers;
    for (Text const& line : log_lines) {
        // Only lines with both head and tail count, and the number is read from what lies between
        // them: head + "12" + tail gives 12.
        if (line.starts_with(head) && line.ends_with(tail))
            numbers.push_back(static_cast<int>(
                ReadLeadingInteger(line.substr(head.size(), line.size() - head.size() - tail.size()))));
    }
    return numbers;
}

void ExpectToldAsShown(RecordingObserver const& observer, MemoryForm const& form, Control start_button,
    Control list, std::vector<Text> const& log_lines, RunEnd how)
{
    EXPECT_EQ(observer.started, std::vector<Control> {start_button});
    EXPECT_EQ(observer.ended, std::vector<RunEnd> {how});

    ASSERT_EQ(static_cast<int>(observer.rows.size()), form.RowCount(list));
    for (int index = 0; index < form.RowCount(list); ++index) {
        auto const& told = observer.rows[index];
        std::vector<Text> shown = form.Row(list, index);
        EXPECT_EQ(told.list, list);
        EXPECT_EQ(DecimalText(told.number), shown.at(0)) << "row " << index;
        // The first shown column holds the row number, so after it is dropped the columns line up
        // with told.cells; padding keeps a shorter shown row comparable instead of reading past
        // its end.
        shown.erase(shown.begin());
        // Columns the collector does not fill stay empty.
        shown.resize(std::max(shown.size(), told.cells.size()));
        EXPECT_EQ(told.cells, std::vector<Text>(shown.begin(), shown.begin() + told.cells.size()))
            << "row " << index;
        for (std::size_t column = told.cells.size(); column < shown.size(); ++column)
            EXPECT_EQ(shown[column], Text()) << "row " << index << " column " << column + 1;
    }

    std::vector<int> pages_told;
    int rows_so_far = 0;
    for (auto const& page : observer.pages) {
        pages_told.push_back(page.page);
        // The rows before each page end may never go down, and the last count must equal the
        // list's row count, so no row comes after the last page end.
        EXPECT_GE(page.rows_before, rows_so_far) << "page " << page.page;
        rows_so_far = page.rows_before;
    }
    EXPECT_EQ(pages_told, PageLineNumbers(log_lines));
    EXPECT_EQ(rows_so_far, form.RowCount(list)) << "every row belongs to a page that ended";
}

}
