#include "collect/run.h"

#include "collect/busy_server_line.h"
#include "web/proxy_setting.h"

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
    hooks.on_wait = [this](std::chrono::seconds wait) { Log(BusyServerLine(wait)); };
    hooks.stop_requested = [this] { return control.IsStopRequested(); };
    return hooks;
}

void CollectRun(Run& run)
{
    run.control.Begin();
    // Every request of the run goes through the run's proxy.
    ChooseProxy(run.settings.Proxy());
    ResetRunFields(run.state);
    if (run.collector.before_first_line)
        run.collector.before_first_line(run);
    run.Log("开始采集数据 。。。"_gbk);
    run.observer.RunStarted(run);
    run.collector.collect(run);
    run.control.Finish();
}

}
