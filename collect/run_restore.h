// Putting the rows of a kept run back into their list: the window offers it once at start-up
// for a run that was interrupted before its rows were saved, and the command line writes a
// kept run again from a list filled the same way.
#pragma once

#include "collect/run_journal.h"
#include "form/session.h"

namespace velmora {

// Gives the run's list the column titles it had during the run, and no rows.
void ShowRunTitles(Form& form, RunSummary const& run);
// Adds cells as the last row of list, numbered as it was.
void AppendRow(Form& form, Control list, JournalRow const& cells);
// Replaces the rows of the run's list with the run's rows, streamed from the journal one at a
// time, and gives the list the column titles it had during the run; false when the journal
// failed on the way.
bool PutRowsBack(Form& form, RunSummary const& run, RunJournal& journal);

// The run the window offers to put back: the latest run of a window program that was
// interrupted, holds rows, was never exported and was not offered before.
std::optional<RunSummary> RunToRestore(RunJournal& journal);

// Asks once whether to put the rows of RunToRestore back into their list, and does so on 是.
// Either way the run is not offered again. Nothing without a recorder or such a run.
void OfferRestore(Session& session);

}
