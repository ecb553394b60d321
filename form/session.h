// Everything a handler or collector works on: the window's controls, the event pump, the
// desktop, the endpoints, the shared run fields and the one-run-at-a-time gate. One session
// lives for the whole program run.
#pragma once

#include "form/collection_state.h"
#include "form/desktop.h"
#include "form/form.h"
#include "form/run_gate.h"
#include "form/window_frame.h"
#include "web/endpoints.h"
#include "web/event_pump.h"
#include "web/network_settings.h"

namespace velmora {

class RunControl;
class RunObserver;
class SaveFileChooser;
class RunRecorder;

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
    // Told of every run's events besides the window's list and log (collect/); none: the
    // window alone takes them.
    RunObserver* run_observer {nullptr};
    // The window's network settings, used by its next run: the proxy, how many lookups of a
    // page may run at once to one host (1: one after another, each when its entry needs it),
    // a known rate, the longest read and the run's wait budget.
    NetworkSettings network;
    // The control of the window's run while one is going on (collect/); none between runs.
    RunControl* run_control {nullptr};
    // The run journal's keeper, which is also the run observer (KeepRunsIn): the export marks
    // the runs it saves and the window offers interrupted runs back. None: nothing is kept.
    RunRecorder* run_recorder {nullptr};
};

}
