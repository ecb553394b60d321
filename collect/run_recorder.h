// Keeps the runs of one program in the run journal, as the engine tells of them: a run is
// recorded as it starts, the rows of each page are kept when the page ends and are safe before
// the next page is asked for (so a killed program loses at most the page in progress), and the
// run's end is recorded with how it ended. The journal is opened and written on the journal
// thread, so that the run does not wait for it while pages are read. A journal that cannot be
// opened or written never stops a run: the run goes on and one status line, when its first page
// ends (or when it ends, if sooner), says that its rows are not kept.
#pragma once

#include "collect/journal_thread.h"
#include "collect/run_journal.h"
#include "collect/run_observer.h"
#include "form/session.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class RunRecorder final : public RunObserver {
public:
    // Opens the journal at journal_path for program (velmora, velmora-demo, velmora-cli).
    RunRecorder(std::filesystem::path const& journal_path, std::string program);
    // Waits for the journal's last writes and closes it.
    ~RunRecorder() override;
    RunRecorder(RunRecorder const&) = delete;
    RunRecorder& operator=(RunRecorder const&) = delete;

    // Runs function on the journal, on the journal thread, once everything handed over before
    // is done; its result.
    template<typename Function> auto WithJournal(Function function)
    {
        return Ask([&function](Kept& kept) { return function(*kept.journal); });
    }

    void RunStarted(Session const& session, Control start_button) override;
    void PageReading(Session const& session) override;
    void RowMade(Session const& session, ResultRow const& row) override;
    void PageEnded(Session const& session) override;
    void RunEnded(Session const& session, RunEnd how) override;

    // Keeps the rows made so far and no later ones of this run: a run cut off at once may
    // still make a row whose lookups were cut short, which its output leaves out too.
    void StopKeepingRows(Session const& session);

    // The rows of list were saved: its run is marked exported.
    void ListExported(Control list);
    // list now shows the rows of run (put back from the journal).
    void ListShows(Control list, RunId run);

private:
    // What the journal thread alone reads and writes.
    struct Kept {
        std::unique_ptr<RunJournal> journal;
        std::optional<RunId> run; // the run being recorded, while the journal takes its rows
        std::map<Control, RunId> list_runs; // the run each list shows
    };

    // Hands work on the kept state over to the journal thread.
    void Hand(std::function<void(Kept&)> work);
    // The same, waiting for its result.
    template<typename Function> auto Ask(Function function)
    {
        return JournalThread::Shared().Ask([this, &function] { return function(m_kept); });
    }

    // Hands the rows made since the last page end over to the journal.
    void KeepMadeRows();
    // Waits for the journal to have done what it was handed; when it could not, the run's rows
    // are no longer kept and the status line says so.
    void CheckKept(Session const& session);
    void TellNotKept(Session const& session);

    std::string m_program;
    // The run thread's side.
    bool m_recording {false}; // a run is under way and the journal has not failed it
    bool m_unchecked {false}; // work was handed over since the last check
    bool m_not_kept_told {false};
    bool m_rows_closed {false};
    int m_rows_handed {0};
    std::vector<JournalRow> m_made; // made since the last page ended
    // The journal's side: touched only by the work handed to the journal thread.
    Kept m_kept;
};

// The status line of a run whose rows are not kept.
Text const& RowsNotKeptLine();

// Makes recorder the session's run observer and journal keeper.
void KeepRunsIn(Session& session, RunRecorder& recorder);

}
