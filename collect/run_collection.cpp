#include "collect/run_collection.h"

#include "collect/page_read_ahead.h"
#include "text/decimal.h"
#include "text/spaces.h"

#include <memory>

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

namespace {

// Whether the page after this one is read while this one's entries are listed: a collector
// whose next address is known before its page is listed, more than one connection, a next page
// to come as the settings read now and no stop asked for.
bool ReadsAhead(Run& run, CollectorSteps const& steps)
{
    return steps.next_address && steps.read_ahead && run.settings.ConnectionsPerHost() > 1
        && !run.control.IsStopRequested() && !(steps.is_last_page && steps.is_last_page(run));
}

// Page CurrentPage's read: the one read ahead when it was read at the address the page has
// now, otherwise a read made now.
PageRead ReadCurrentPage(
    Run& run, CollectorSteps const& steps, RetryHooks const& retry, std::unique_ptr<PageReadAhead> ahead)
{
    if (ahead && ahead->Address() == run.state.CurrentUrl) {
        if (auto read = ahead->Take(run.state.CurrentUrl))
            return std::move(*read);
    }
    ahead.reset();
    return steps.read(run, retry);
}

}

RunEnd RunCollection(Run& run, CollectorSteps const& steps)
{
    RetryHooks const retry = run.BusyServerNotices();
    run.lookup_retry = retry;
    std::unique_ptr<PageReadAhead> ahead;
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

        PageRead const read = ReadCurrentPage(run, steps, retry, std::move(ahead));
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
        if (ReadsAhead(run, steps))
            ahead = std::make_unique<PageReadAhead>(
                run.pump, retry, steps.next_address(run), *steps.read_ahead);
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
