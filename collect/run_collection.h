// The page loop every collector runs: the stop test, the page's address and read, the page
// line "正在采集第N页。。。", the page's entries, the next-page rule and the end lines. A
// collector gives only its steps; the loop's order is the same for all.
#pragma once

#include "collect/run_observer.h"
#include "form/session.h"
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
    // The start button whose caption is the run state ("开始" idle, "停止" running).
    Control start_button {SellerStartButton};
    // The first of the two end lines of a run that ends by itself; the count line follows.
    Text end_line;

    // Writes the address of page CurrentPage into CurrentUrl, reading the controls as they are
    // now. None: `advance` already wrote it.
    std::function<void(Session&)> address;
    // Where page CurrentPage's line stands. None: after the read.
    std::function<PageLine(CollectionState const&)> page_line;
    // Reads the page at CurrentUrl with the run's notices of a busy server. A failed read gives
    // an empty page, as the page has none.
    std::function<PageRead(Session&, RetryHooks const&)> read;
    // Looks at the page (spaces removed) before its line and entries: the page count, and
    // whether the page ends or hands over the run. None: every page is listed.
    std::function<PageVerdict(Session&, PageRead const&, std::string_view page)> inspect;
    // Puts the page's entries through the entry pipeline.
    std::function<PageScan(Session&, std::string_view page)> list_entries;
    // After a page's entries: whether it is the run's last page. None: never (the run ends
    // through `inspect` or the stop test).
    std::function<bool(Session&)> is_last_page;
    // Moves on to the next page. None: CurrentPage + 1.
    std::function<void(Session&)> advance;
};

// Runs pages from CurrentPage on until the run is stopped (the stop test at the start of every
// page logs "已经停止采集。。。"), ends (the end lines and the button back to idle), or hands
// over. Returns how it ended.
RunEnd RunCollection(Session& session, CollectorSteps const& steps);

// Whether the start button reads "开始": no run, or the user stopped the running one.
bool IsIdle(Form const& form, Control start_button);

// The notices of a busy server for a run's reads: a status-log line per wait, and a stop click
// (the start button back to "开始") ending the wait.
RetryHooks RunRetryHooks(Form& form, Control start_button);

// Back to idle: the caption "开始" and the busy picture 图片框5 hidden; the hint panel stays
// and nothing is logged. The stop click and a run's natural end both come here.
void ShowIdle(Form& form, Control start_button);

// The natural end of a run: the end line, "共采集到" + (RowCounter − 1) + "条数据。" and the
// button back to idle.
void FinishRun(Session& session, Control start_button, Text const& end_line);

}
