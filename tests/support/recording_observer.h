// A run observer that keeps what it was told, and the check that it was told what the window
// shows: the same rows in the same order, one page end per page line, one start and one end.
#pragma once

#include "collect/run_observer.h"
#include "form/memory_form.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::testing {

class RecordingObserver final : public RunObserver {
public:
    struct PageEnd {
        int page; // CurrentPage
        int rows_before; // RowCounter − 1: the rows made up to the end of the page
    };

    void RunStarted(Session const&, Control start_button) override { started.push_back(start_button); }
    void RowMade(Session const&, ResultRow const& row) override { rows.push_back(row); }
    void PageEnded(Session const& session) override
    {
        pages.push_back({session.state.CurrentPage, session.state.RowCounter - 1});
    }
    void RunEnded(Session const&, RunEnd how) override { ended.push_back(how); }

    std::vector<Control> started;
    std::vector<ResultRow> rows;
    std::vector<PageEnd> pages;
    std::vector<RunEnd> ended;
};

// The page numbers of the log's lines "正在采集第N页。。。", in order.
std::vector<int> PageLineNumbers(std::vector<Text> const& log_lines);

// Checks that the observer saw one run of start_button ending as `how`, every row of `list`
// in list order with its number and cells, and one page end per page line of the log, each
// after the rows of its page.
void ExpectToldAsShown(RecordingObserver const& observer, MemoryForm const& form, Control start_button,
    Control list, std::vector<Text> const& log_lines, RunEnd how);

}
