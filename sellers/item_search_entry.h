// What both item search collectors do with the entries of a page.
#pragma once

#include "collect/run_collection.h"
#include "form/session.h"
#include "sellers/item_entry.h"

#include <string_view>

namespace velmora {

// How a layout cuts one entry.
using ItemEntryCutter = ItemEntry (*)(std::string_view entry_text);

// Passes over an entry before it is cut (the mall sellers of the enlarged layout); such an
// entry leaves no trace. None: every entry is cut.
using ItemEntrySkip = bool (*)(Session const& session, std::string_view entry_text);

// Cuts the entries of a block one at a time (at most 40) and lists each through the entry
// pipeline into the seller list. An entry with an empty nickname ends the page. The pipeline's
// tests of one seller, in order: the duplicate test while 选择框去重复 is checked (a new seller
// is remembered even when a later test drops the row), the status probe, the online test while
// 选择框仅在线 is checked, and, while 选择框创店时间 or 选择框显示信誉 is checked, the credit
// lookup with the credit filter (显示信誉) and the date window (创店时间); both the level and
// the date are shown whenever the lookup was made.
PageScan ListItemEntries(
    Session& session, std::string_view block, ItemEntryCutter cut, ItemEntrySkip skip = nullptr);

}
