// Keeps the runs of one program in the run journal, as the engine tells of them: a run is
// recorded as it starts, the rows it makes are kept when each page ends (so a killed program
// loses at most the page in progress), and the run's end is recorded with how it ended. A
// journal that cannot be opened or written never stops a run: the run goes on and one status
// line says that its rows are not kept.
#pragma once

#include "collect/run_journal.h"
#include "collect/run_observer.h"
#include "form/session.h"

#include <map>
#include <string>

namespace velmora {

class RunRecorder final : public RunObserver {
public:
    // Opens the journal at journal_path for program (velmora, velmora-demo, velmora-cli).
    RunRecorder(std::filesystem::path const& journal_path, std::string program);

    RunJournal& Journal() { return m_journal; }

    void RunStarted(Session const& session, Control start_button) override;
    void RowMade(Session const& session, ResultRow const& row) override;
    void PageEnded(Session const& session) override;
    void RunEnded(Session const& session, RunEnd how) override;

    // Keeps the rows made so far and no later ones of this run: a run cut off at once may
    // still make a row whose lookups were cut short, which its output leaves out too.
    void StopKeepingRows(Session const& session);

    // The rows of list were saved: its run is marked exported.
    void ListExported(Control list);
    // list now shows the rows of run (put back from the journal).
    void ListShows(Control list, RunId run) { m_list_runs[list] = run; }

private:
    void KeepMadeRows(Session const& session);
    void TellNotKept(Session const& session);

    RunJournal m_journal;
    std::string m_program;
    std::optional<RunId> m_run;
    std::vector<JournalRow> m_made; // made since the last page ended
    int m_rows_kept {0};
    bool m_not_kept_told {false};
    bool m_rows_closed {false};
    std::map<Control, RunId> m_list_runs;
};

// The status line of a run whose rows are not kept.
Text const& RowsNotKeptLine();

// Makes recorder the session's run observer and journal keeper.
void KeepRunsIn(Session& session, RunRecorder& recorder);

}
