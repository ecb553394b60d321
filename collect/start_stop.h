// The one shape of the three start/stop buttons (按钮搜索卖家, 按钮采集买家1, 按钮采集买家2):
// a click while running is the stop click, a click while idle starts the button's run.
#pragma once

#include "form/session.h"

#include <functional>

namespace velmora {

struct RunStart {
    Control start_button {SellerStartButton};
    // Checked on a start click while no run is active; false refuses the start, and the
    // button, the lists, the log and the run fields stay as they were. None: always starts.
    std::function<bool(Session&)> may_start;
    // After the reset, before the first line "开始采集数据 。。。". None: nothing.
    std::function<void(Session&)> before_first_line;
    // The collector: runs the pages and returns when the run is over or stopped.
    std::function<void(Session&)> collect;
};

// While running ("停止"): the stop click. The button goes back to idle (caption "开始",
// 图片框5 hidden) and stays disabled until its collector, which sees the caption at its next
// page, has returned; nothing is logged.
// While idle: ignored while any run is active; otherwise, when may_start agrees, the caption
// becomes "停止", the hint panel and 图片框5 are shown, the run is reset (ResetRun),
// before_first_line runs, "开始采集数据 。。。" is logged and the collector runs inside this
// call. Every other start button is disabled until it returns.
void OnStartStopClick(Session& session, RunStart const& start);

}
