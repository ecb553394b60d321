// What both item search collectors do with the entries of a page.
#pragma once

#include "collect/run_collection.h"
#include "sellers/item_entry.h"

#include <string_view>

namespace velmora {

// How a layout cuts one entry.
using ItemEntryCutter = ItemEntry (*)(std::string_view entry_text);

// Passes over an entry before it is cut (the mall sellers of the enlarged layout); such an
// entry leaves no trace. None: every entry is cut.
using ItemEntrySkip = bool (*)(Run const& run, std::string_view entry_text);

// Cuts the entries of a block one at a time (at most 40) and lists each through the entry
// pipeline. An entry with an empty nickname ends the page. The pipeline's tests of one seller,
// in order: the duplicate test while duplicates are skipped (a new seller is remembered even
// when a later test drops the row), the status probe, the online test while online-only is
// chosen, and, while the opening date or the credit is shown, the credit lookup with the
// credit filter (credit shown) and the date window (date shown); both the level and the date
// are shown whenever the lookup was made.
PageScan ListItemEntries(Run& run, std::string_view block, ItemEntryCutter cut, ItemEntrySkip skip = nullptr);

}
