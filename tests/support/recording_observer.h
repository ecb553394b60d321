// A run observer that keeps what it was told, and the check that it was told what the window
// shows: the same rows in the same order, one page end per page line, one start and one end.
#pragma once

#include "app/window_run.h"
#include "collect/run.h"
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

    // A row as told, with the list the window shows it in.
    struct ToldRow {
        Control list;
        int number;
        std::vector<Text> cells;
    };

    void RunStarted(Run const& run) override { started.push_back(StartButtonOf(run.collector)); }
    void RowMade(Run const& run, ResultRow const& row) override
    {
        rows.push_back({ListOf(run.collector), row.number, row.cells});
    }
    void PageEnded(Run const& run) override
    {
        pages.push_back({run.state.CurrentPage, run.state.RowCounter - 1});
    }
    void RunEnded(Run const&, RunEnd how) override { ended.push_back(how); }

    std::vector<Control> started;
    std::vector<ToldRow> rows;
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
