// Everything a handler or collector works on: the window's controls, the event pump, the
// desktop, the endpoints, the shared run fields and the one-run-at-a-time gate. One session
// lives for the whole program run.
#pragma once

#include "form/collection_state.h"
#include "form/desktop.h"
#include "form/form.h"
#include "form/run_gate.h"
#include "form/window_frame.h"
#include "web/busy_retry.h"
#include "web/endpoints.h"
#include "web/event_pump.h"

namespace velmora {

class PageLookups;
class RunObserver;
class SaveFileChooser;
class RunRecorder;

// Lookups of one page go to one host at most this many at a time (as browsers do).
constexpr int DefaultConnectionsPerHost = 6;

struct Session {
    Session(Form& form, EventPump& pump, Desktop& desktop, Endpoints endpoints)
        : form(form)
        , pump(pump)
        , desktop(desktop)
        , endpoints(std::move(endpoints))
    {
    }

    Form& form;
    EventPump& pump;
    Desktop& desktop;
    Endpoints endpoints;
    // The real main window's frame; none without a window.
    WindowFrame* frame {nullptr};
    CollectionState state;
    RunGate run_gate;
    // The save dialog of the export buttons; none: every export is cancelled.
    SaveFileChooser* save_file_chooser {nullptr};
    // Told of every run's start, rows, pages and end besides the result list (collect/); none:
    // the list alone takes the rows.
    RunObserver* run_observer {nullptr};
    // How many lookups of a page may run at once to one host; 1: one after another, each when
    // its entry needs it.
    int connections_per_host {DefaultConnectionsPerHost};
    // What the running run's lookups hear of waits for a busy server (the status log's line)
    // and how a stop ends such a wait; set when a run starts.
    RetryHooks lookup_retry;
    // The lookups started ahead for the page being listed (collect/); none between pages.
    PageLookups* page_lookups {nullptr};
    // The run journal's keeper, which is also the run observer (KeepRunsIn): the export marks
    // the runs it saves and the window offers interrupted runs back. None: nothing is kept.
    RunRecorder* run_recorder {nullptr};
};

}
