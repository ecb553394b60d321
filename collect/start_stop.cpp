#include "collect/start_stop.h"

#include "collect/reset_run.h"
#include "collect/run_collection.h"
#include "collect/run_observer.h"
#include "form/status_log.h"

namespace velmora {

void OnStartStopClick(Session& session, RunStart const& start)
{
    Form& form = session.form;
    if (!IsIdle(form, start.start_button)) {
        // The stop click: the collector sees the caption at its next page boundary.
        ShowIdle(form, start.start_button);
        session.run_gate.HoldStopped(form, start.start_button);
        return;
    }

    // A run of either tab, or this button's stopped run still finishing its page, holds the
    // shared run fields.
    if (session.run_gate.IsRunActive())
        return;
    if (start.may_start && !start.may_start(session))
        return;
    if (!session.run_gate.TryBegin(form, start.start_button))
        return;
    RunScope run(session.run_gate, form);

    form.SetText(start.start_button, "停止"_gbk);
    form.SetVisible(Control::分组框提示, true);
    form.SetVisible(Control::图片框5, true);
    ResetRun(form, session.state);
    if (start.before_first_line)
        start.before_first_line(session);
    StatusLog(form, "开始采集数据 。。。"_gbk);
    if (session.run_observer)
        session.run_observer->RunStarted(session, start.start_button);
    start.collect(session);
}

}
