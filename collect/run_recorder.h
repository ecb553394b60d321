// Keeps the runs of one program in the run journal: a run is recorded as it starts, the rows
// it has listed are kept each time a page begins and when it ends, and its end is recorded
// with how it ended. A journal that cannot be opened or written never stops a run: the run
// goes on and one status line says that its rows are not kept.
#pragma once

#include "collect/run_journal.h"
#include "form/session.h"

#include <map>
#include <string>

namespace velmora {

class RunRecorder {
public:
    // Opens the journal at journal_path for program (velmora, velmora-demo, velmora-cli).
    RunRecorder(std::filesystem::path const& journal_path, std::string program);

    RunJournal& Journal() { return m_journal; }
    std::string const& Program() const { return m_program; }

    void RunStarting(Session& session, Control start_button);
    // Keeps the rows listed since the last call: those of every page that has ended.
    void KeepListedRows(Session& session);
    void RunEnded(Session& session, RunEnd end);
    // Keeps the rows listed so far and no later ones of this run: a run cut off at once may
    // still list a row whose lookups were cut short, which its output leaves out too.
    void StopKeepingRows(Session& session);

    // The rows of list were saved: its run is marked exported.
    void ListExported(Control list);
    // list now shows the rows of run (put back from the journal).
    void ListShows(Control list, RunId run) { m_list_runs[list] = run; }

private:
    void TellNotKept(Form& form);

    RunJournal m_journal;
    std::string m_program;
    std::optional<RunId> m_run;
    Control m_run_list {Control::None};
    int m_rows_kept {0};
    bool m_not_kept_told {false};
    bool m_rows_closed {false};
    std::map<Control, RunId> m_list_runs;
};

// The status line of a run whose rows are not kept.
Text const& RowsNotKeptLine();

// The rows listed so far are kept: called where a page begins, when the rows of the page
// before it are complete. Nothing without a recorder.
void KeepPageRows(Session& session);

// A run of start_button's collector from its start to its return, in the journal. The end
// is "stopped" when the button stopped it, "interrupted" when the collector left by an
// exception, and "finished" otherwise.
class RecordedRun {
public:
    RecordedRun(Session& session, Control start_button);
    ~RecordedRun();
    RecordedRun(RecordedRun const&) = delete;
    RecordedRun& operator=(RecordedRun const&) = delete;

private:
    Session& m_session;
};

}
