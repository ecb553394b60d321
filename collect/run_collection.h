// The page loop every collector runs: the stop test, the page's address and read, the page
// line "正在采集第N页。。。", the page's entries, the next-page rule and the end lines. A
// collector gives only its steps; the loop's order is the same for all.
#pragma once

#include "collect/run.h"
#include "web/background_read.h"
#include "web/busy_retry.h"
#include "web/read_url.h"

#include <functional>
#include <string_view>

namespace velmora {

// What a collector makes of a page it has read, before its entries.
enum class PageVerdict {
    ListEntries, // the page is one of the run's: log its line and list its entries
    EndRun, // the run is over before this page: the end lines, no page line
    HandOver, // the page belongs to another collector: return, which goes on with the run
};

// What the entry scan learnt about the page.
enum class PageScan {
    MoreMayFollow, // the next-page rule decides
    LastPage, // the page itself says that it is the last
};

// Where the page line stands.
enum class PageLine {
    AfterRead, // after the read and the collector's look at the page (most pages)
    BeforeRead, // before the read (the later pages of the shop search)
};

struct CollectorSteps {
    // The first of the two end lines of a run that ends by itself; the count line follows.
    Text end_line;

    // Writes the address of page CurrentPage into CurrentUrl, reading the controls as they are
    // now. None: `advance` already wrote it.
    std::function<void(Run&)> address;
    // Where page CurrentPage's line stands. None: after the read.
    std::function<PageLine(CollectionState const&)> page_line;
    // Reads the page at CurrentUrl with the run's notices of a busy server. A failed read gives
    // an empty page, as the page has none.
    std::function<PageRead(Run&, RetryHooks const&)> read;
    // Looks at the page (spaces removed) before its line and entries: the page count, and
    // whether the page ends or hands over the run. None: every page is listed.
    std::function<PageVerdict(Run&, PageRead const&, std::string_view page)> inspect;
    // Puts the page's entries through the entry pipeline.
    std::function<PageScan(Run&, std::string_view page)> list_entries;
    // After a page's entries: whether it is the run's last page. None: never (the run ends
    // through `inspect` or the stop test).
    std::function<bool(Run&)> is_last_page;
    // Moves on to the next page. None: CurrentPage + 1.
    std::function<void(Run&)> advance;

    // The address of the page after CurrentPage, as the settings read now, for a collector
    // whose next address does not depend on the page being listed. With more than one
    // connection per host that page is then read while this one's entries are listed, with
    // read_ahead, and used when its turn comes and its address is still the one the address
    // step writes. None: each page is read in its turn.
    std::function<Text(Run&)> next_address;
    // The reader that reads a page ahead: the one `read` reads with.
    std::optional<PageReader> read_ahead;
};

// Runs pages from CurrentPage on until the run is stopped (the stop test at the start of every
// page logs "已经停止采集。。。"), ends (the end lines, and the run's control idle), or hands
// over. Returns how it ended. A page read ahead tells its busy-server waits and failed reads
// where its read in turn would have, so rows and log lines are those of reads in turn; a stop
// leaves it unused and untold.
RunEnd RunCollection(Run& run, CollectorSteps const& steps);

// The natural end of a run: the end line, "共采集到" + (RowCounter − 1) + "条数据。" and the
// run's control back to idle.
void FinishRun(Run& run, Text const& end_line);

}
