// What a run tells of itself as it goes: where it starts, each row it makes, each page it
// finishes and how it ends. The result list always takes the rows (RowMade's insertion is
// done by the engine itself); a front end that wants more, such as a journal of the rows,
// sets Session::run_observer and is told the same four things in the same order.
#pragma once

#include "form/controls.h"
#include "form/session.h"
#include "text/gbk.h"

#include <vector>

namespace velmora {

// One row as it enters its list: the cells from column 1 on (column 0 is the row's number).
struct ResultRow {
    Control list; // 超级列表框店铺 or 超级列表框1
    int number {0}; // RowCounter when the row was made: its column 0, 1-based
    std::vector<Text> cells;
};

enum class RunEnd {
    Stopped, // the stop test found the start button idle: "已经停止采集。。。"
    Finished, // the last page, or the collector's own end, with the end lines
    HandedOver, // page 1 handed the run to another collector, which goes on with it
};

class RunObserver {
public:
    virtual ~RunObserver() = default;

    // The start button's run has begun: the run fields were reset and the first line logged.
    virtual void RunStarted(Session const& session, Control start_button) = 0;
    // A row was listed (after it was inserted; RowCounter already counts it).
    virtual void RowMade(Session const& session, ResultRow const& row) = 0;
    // The entries of page CurrentPage have all gone through the entry pipeline.
    virtual void PageEnded(Session const& session) = 0;
    // The run is over (Stopped or Finished); its end lines are logged. A handover is no end:
    // the collector it goes to tells the end.
    virtual void RunEnded(Session const& session, RunEnd how) = 0;
};

}
