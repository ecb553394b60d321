// Keeps the runs of one program in the run journal, as the engine tells of them: a run is
// recorded as it starts, the rows of each page are committed when the page ends, before the next
// page is asked for (so a killed program loses at most the page in progress), and the run's end
// is recorded with how it ended. Opening the journal and recording a run's start are handed to
// the journal thread, so that both overlap with the reading of page 1; the rest is done on the
// recorder's own thread once that work is settled. A journal that cannot be opened or written
// never stops a run: the run goes on and one status line, when its first page ends (or when it
// ends, if sooner), says that its rows are not kept.
#pragma once

#include "collect/journal_thread.h"
#include "collect/run.h"
#include "collect/run_journal.h"
#include "collect/run_live_mark.h"
#include "collect/run_observer.h"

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
    // Waits for the work handed over and closes the journal.
    ~RunRecorder() override;
    RunRecorder(RunRecorder const&) = delete;
    RunRecorder& operator=(RunRecorder const&) = delete;

    // The program whose runs this recorder keeps (velmora, velmora-demo, velmora-cli).
    std::string const& Program() const { return m_program; }

    // Runs function on the journal once the work handed over before is done; its result.
    template<typename Function> auto WithJournal(Function function)
    {
        Settle();
        return function(*m_kept.journal);
    }

    void RunStarted(Run const& run) override;
    void RowMade(Run const& run, ResultRow const& row) override;
    void PageEnded(Run const& run) override;
    void RunEnded(Run const& run, RunEnd how) override;

    // Keeps the rows made so far and no later ones of this run: a run cut off at once may
    // still make a row whose lookups were cut short, which its output leaves out too.
    void StopKeepingRows(Run const& run);

    // The first rows_saved rows of the list (by its object name) were saved: its run is marked
    // exported up to them; rows listed later are still offered back.
    void ListExported(std::string_view list, int rows_saved);
    // The list now shows the rows of run (put back from the journal).
    void ListShows(std::string_view list, RunId run);

private:
    // The journal and what the recorder keeps of it: touched by the journal thread while work is
    // handed over, and by the recorder's own thread once that work is settled.
    struct Kept {
        std::unique_ptr<RunJournal> journal;
        std::optional<RunId> run; // the run being recorded, while the journal takes its rows
        std::optional<RunLiveMark> live_mark; // held while that run is being made
        std::map<std::string, RunId, std::less<>> list_runs; // the run each list shows
    };

    // Hands work on the kept state over to the journal thread.
    void Hand(std::function<void(Kept&)> work);
    // Waits until the work handed over is done.
    void Settle();
    // Commits the rows made since the last page end.
    void KeepMadeRows(Run const& run);
    // Settles; when the journal could not record the run, its rows are no longer kept and the
    // status line says so.
    void CheckKept(Run const& run);
    void TellNotKept(Run const& run);

    std::string m_program;
    Kept m_kept;
    bool m_handed {false}; // work was handed over and may not be done yet
    bool m_recording {false}; // a run is under way and the journal has not failed it
    bool m_not_kept_told {false};
    bool m_rows_closed {false};
    int m_rows_kept {0};
    std::vector<JournalRow> m_made; // made since the last page ended
};

// The status line of a run whose rows are not kept.
Text const& RowsNotKeptLine();

}
