/*
 * Sets up and drives one collection run: the control marked running, the proxy, a field reset,
 * each host's pace and a fresh wait budget, then the collector, and the control idle again.
 * BusyServerNotices ties a run's waits to its log, stop test and budget.
 */
#include "collect/run.h"

#include "collect/busy_server_line.h"
#include "web/proxy_setting.h"
#include "web/network_client.h"

namespace velmora {

void ResetRunFields(CollectionState& state)
{
    state.RowCounter = 1;
    state.PageCount = 0;
    state.CurrentPage = 1;
    state.CurrentUrl.clear();
    state.SeenNames.clear();
}

RetryHooks Run::BusyServerNotices() const
{
    RetryHooks hooks;
    // These hooks hold this, so they may be called only while the Run lives.
    hooks.on_wait = [this](std::chrono::seconds wait) { Log(BusyServerLine(wait)); };
    hooks.stop_requested = [this] { return control.IsStopRequested(); };
    hooks.budget = wait_budget;
    return hooks;
}

void CollectRun(Run& run)
{
    run.control.Begin();
    // Every request of the run goes through the run's proxy.
    ChooseProxy(run.settings.Proxy());
    ResetRunFields(run.state);
    // Every host's pace starts afresh from the run's settings.
    NetworkClient::Shared().Begin({.pace = {.connections = run.settings.ConnectionsPerHost(),
                                       .requests_per_second = run.settings.RequestsPerSecond()},
        .read_time_limit = std::chrono::seconds(run.settings.ReadTimeLimitSeconds())});
    // Made before the collector runs, so hooks copied from BusyServerNotices share this run's
    // budget.
    run.wait_budget = std::make_shared<WaitBudget>(std::chrono::seconds(run.settings.WaitBudgetSeconds()));
    if (run.collector.before_first_line)
        run.collector.before_first_line(run);
    run.Log("开始采集数据 。。。"_gbk);
    run.observer.RunStarted(run);
    run.collector.collect(run);
    run.control.Finish();
}

}
