// One collection run as the engine sees it: its settings, its control (running or asked to
// stop), its fields, the network it reads through and the observers its events go to. The
// window and the command line each make one and hand it to the collector; no collector knows
// which front end it runs under.
#pragma once

#include "collect/collector_info.h"
#include "collect/run_control.h"
#include "collect/run_observer.h"
#include "collect/run_settings.h"
#include "form/collection_state.h"
#include "web/busy_retry.h"
#include "web/endpoints.h"
#include "web/event_pump.h"

#include <memory>

namespace velmora {

class PageLookups;

struct Run {
    EventPump& pump;
    Endpoints const& endpoints;
    CollectorInfo const& collector;
    RunSettings const& settings;
    RunControl& control;
    CollectionState& state;
    RunObserver& observer;
    // What the run's lookups hear of waits for a busy server and how a stop ends such a wait;
    // set when the page loop starts.
    RetryHooks lookup_retry {};
    // The lookups started ahead for the page being listed; none between pages.
    PageLookups* page_lookups {nullptr};
    // How long the run may still wait for busy servers, on any thread.
    std::shared_ptr<WaitBudget> wait_budget {std::make_shared<WaitBudget>(DefaultWaitBudget)};

    // Writes a line to the status log.
    void Log(Text const& line) const { observer.LogLine(*this, line); }
    // The notices of a busy server for the run's reads: a status-log line per wait, and the
    // run's stop request ending the wait.
    RetryHooks BusyServerNotices() const;
};

// The run fields of a new run: the first row and page, no page count, address or names seen.
void ResetRunFields(CollectionState& state);

// Begins a run of its collector: the run fields reset, the collector's step before the first
// line, "开始采集数据 。。。", RunStarted, then the pages. Returns when the run is over or
// stopped; the control is idle again.
void CollectRun(Run& run);

}
