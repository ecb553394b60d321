#include "collect/run_collection.h"

#include "form/busy_server_notice.h"
#include "form/status_log.h"
#include "text/decimal.h"
#include "text/spaces.h"

namespace velmora {

namespace {

void LogPageLine(Session& session)
{
    StatusLog(session.form, "正在采集第"_gbk + DecimalText(session.state.CurrentPage) + "页。。。"_gbk);
}

void TellRunEnded(Session& session, RunEnd how)
{
    if (session.run_observer)
        session.run_observer->RunEnded(session, how);
}

}

bool IsIdle(Form const& form, Control start_button)
{
    return form.GetText(start_button) == "开始"_gbk;
}

RetryHooks RunRetryHooks(Form& form, Control start_button)
{
    return BusyServerNotices(form, [&form, start_button] { return IsIdle(form, start_button); });
}

void ShowIdle(Form& form, Control start_button)
{
    form.SetText(start_button, "开始"_gbk);
    form.SetVisible(Control::图片框5, false);
}

void FinishRun(Session& session, Control start_button, Text const& end_line)
{
    StatusLog(session.form, end_line);
    StatusLog(session.form, "共采集到"_gbk + DecimalText(session.state.RowCounter - 1) + "条数据。"_gbk);
    ShowIdle(session.form, start_button);
    TellRunEnded(session, RunEnd::Finished);
}

RunEnd RunCollection(Session& session, CollectorSteps const& steps)
{
    RetryHooks const retry = RunRetryHooks(session.form, steps.start_button);
    session.lookup_retry = retry;
    for (;;) {
        // The caption is read once per page: a stop click during a page lets it finish.
        if (IsIdle(session.form, steps.start_button)) {
            StatusLog(session.form, "已经停止采集。。。"_gbk);
            TellRunEnded(session, RunEnd::Stopped);
            return RunEnd::Stopped;
        }
        if (steps.address)
            steps.address(session);
        bool const line_first = steps.page_line && steps.page_line(session.state) == PageLine::BeforeRead;
        if (line_first)
            LogPageLine(session);

        PageRead const read = steps.read(session, retry);
        Text const page = RemoveSpaces(read.body);
        switch (steps.inspect ? steps.inspect(session, read, page) : PageVerdict::ListEntries) {
        case PageVerdict::ListEntries:
            break;
        case PageVerdict::EndRun:
            FinishRun(session, steps.start_button, steps.end_line);
            return RunEnd::Finished;
        case PageVerdict::HandOver:
            return RunEnd::HandedOver;
        }

        if (!line_first)
            LogPageLine(session);
        PageScan const scan = steps.list_entries(session, page);
        if (session.run_observer)
            session.run_observer->PageEnded(session);

        if (scan == PageScan::LastPage || (steps.is_last_page && steps.is_last_page(session))) {
            FinishRun(session, steps.start_button, steps.end_line);
            return RunEnd::Finished;
        }
        if (steps.advance)
            steps.advance(session);
        else
            ++session.state.CurrentPage;
    }
}

}
