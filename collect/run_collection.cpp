#include "collect/run_collection.h"

#include "text/decimal.h"
#include "text/spaces.h"

namespace velmora {

namespace {

void LogPageLine(Run& run)
{
    run.Log("正在采集第"_gbk + DecimalText(run.state.CurrentPage) + "页。。。"_gbk);
}

}

void FinishRun(Run& run, Text const& end_line)
{
    run.Log(end_line);
    run.Log("共采集到"_gbk + DecimalText(RowsMade(run.state)) + "条数据。"_gbk);
    run.control.Finish();
    run.observer.RunEnded(run, RunEnd::Finished);
}

RunEnd RunCollection(Run& run, CollectorSteps const& steps)
{
    RetryHooks const retry = run.BusyServerNotices();
    run.lookup_retry = retry;
    for (;;) {
        // The stop request is seen once per page: a stop during a page lets it finish.
        if (run.control.IsStopRequested()) {
            run.Log("已经停止采集。。。"_gbk);
            run.observer.RunEnded(run, RunEnd::Stopped);
            return RunEnd::Stopped;
        }
        if (steps.address)
            steps.address(run);
        bool const line_first = steps.page_line && steps.page_line(run.state) == PageLine::BeforeRead;
        if (line_first)
            LogPageLine(run);

        PageRead const read = steps.read(run, retry);
        Text const page = RemoveSpaces(read.body);
        switch (steps.inspect ? steps.inspect(run, read, page) : PageVerdict::ListEntries) {
        case PageVerdict::ListEntries:
            break;
        case PageVerdict::EndRun:
            FinishRun(run, steps.end_line);
            return RunEnd::Finished;
        case PageVerdict::HandOver:
            return RunEnd::HandedOver;
        }

        if (!line_first)
            LogPageLine(run);
        PageScan const scan = steps.list_entries(run, page);
        run.observer.PageEnded(run);

        if (scan == PageScan::LastPage || (steps.is_last_page && steps.is_last_page(run))) {
            FinishRun(run, steps.end_line);
            return RunEnd::Finished;
        }
        if (steps.advance)
            steps.advance(run);
        else
            ++run.state.CurrentPage;
    }
}

}
