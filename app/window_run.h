// The window as a front end of runs: its three start buttons start and stop them, its lists
// and status log show their rows and lines, and the journal keeps them.
#pragma once

#include "app/form_run_settings.h"
#include "collect/collector_info.h"
#include "collect/run.h"
#include "collect/run_recorder.h"
#include "form/session.h"

namespace velmora {

// The list control a collector's rows go into, and the button that starts it.
Control ListOf(CollectorInfo const& collector);
Control StartButtonOf(CollectorInfo const& collector);

// The collector a start button runs now: 按钮搜索卖家 runs the item search while
// 单选框宝贝搜索 is checked and the shop search otherwise.
CollectorInfo const& CollectorOfButton(Form const& form, Control start_button);

// What the window shows of a run: its lines in the status log, its rows in its list.
class RunDisplay final : public RunObserver {
public:
    RunDisplay(Form& form, Control list)
        : m_form(form)
        , m_list(list)
    {
    }

    void LogLine(Run const&, Text const& line) override;
    void RowMade(Run const&, ResultRow const& row) override;

private:
    Form& m_form;
    Control m_list;
};

// A run of the window: its settings read from the controls, its control, its events shown
// in the window and told to the session's run observer.
class WindowRun {
public:
    WindowRun(Session& session, CollectorInfo const& collector);
    WindowRun(WindowRun const&) = delete;
    WindowRun& operator=(WindowRun const&) = delete;

    Run& Get() { return m_run; }
    RunControl& Controller() { return m_control; }

private:
    FormRunSettings m_settings;
    RunControl m_control;
    RunDisplay m_display;
    RunObservers m_observers;
    Run m_run;
};

// A new run in the window: the current tab's list and the status log cleared, the run fields
// reset.
void ResetRun(Form& form, CollectionState& state);

// The click of a start button. While its run is going on it is the stop click: the caption
// goes back to "开始", 图片框5 is hidden and the button stays disabled until the collector,
// which stops at its next page, has returned; nothing is logged. While no run is going on it
// starts one, when its collector may start (the item search needs a keyword): the caption
// becomes "停止", the hint panel and 图片框5 are shown, the current tab's list and the log are
// cleared, and the run goes on inside this call with the settings read from the controls.
// Every other start button is disabled until it returns.
void OnStartStopClick(Session& session, Control start_button);

// Makes recorder the session's run observer and journal keeper.
void KeepRunsIn(Session& session, RunRecorder& recorder);

// Replaces the rows of the run's list with the run's rows, numbered as they were and streamed
// from the journal one at a time, and gives the list the column titles it had during the run;
// false when the journal failed on the way.
bool PutRowsBack(Form& form, RunSummary const& run, RunJournal& journal);

// Shows a kept run as it was made: its tab, its search mode and settings (when the journal kept
// them), its list's column titles and its rows; false when the journal failed on the way.
bool ShowRun(Session& session, RunSummary const& run, RunJournal& journal);

// Asks once whether to put back the last run of this program that was cut off, naming the run,
// and shows it on 是 (ShowRun). Either answer settles it: it is not offered again. A run that
// another open window is still making is not offered. Nothing without a recorder or such a run.
void OfferRestore(Session& session);

}
