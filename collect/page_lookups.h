// The lookups of one page run ahead: once a page's entries are cut, the pages their rows will
// need (status images, credit pages, shop pages) are read concurrently by the network client,
// each in its turn of its host's pace, while the run's thread lists the entries in page order
// and takes each result when its entry needs it. The lookups have no thread of their own: the
// client's transfer thread makes the reads, on connections it keeps, and what a read heard
// (busy-server waits, a failure) is told to the run's pump when its result is taken, so the
// front end hears it where a lookup made then would have told it.
#pragma once

#include "collect/run.h"
#include "text/gbk.h"
#include "web/background_read.h"
#include "web/busy_retry.h"
#include "web/event_pump.h"
#include "web/page_read.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

// What an entry takes of a lookup, made of the page it read.
using LookupResult = std::function<std::any(PageRead const& read)>;

// A lookup named ahead.
struct LookupPlan {
    Text key; // what the entry pipeline asks for: the kind and the address or name
    Text address; // the address it reads; empty: it reads nothing, its result is made of no page
    PageReader reader {PageReader::Fetch};
    LookupResult result;
};

// The lookup of kind for link, reading address (empty: nothing) and making its result with make.
template<class Make>
LookupPlan AddressLookup(std::string_view kind, Text const& link, Text address, Make make)
{
    return {.key = Text(kind) + "\n" + link,
        .address = std::move(address),
        .result = [make](PageRead const& read) { return std::any(make(read)); }};
}

// The read of a lookup made now on the run's thread, with its pump; an empty read for a plan
// that reads nothing.
PageRead ReadNow(EventPump& pump, LookupPlan const& plan, RetryHooks const& retry);

// Once a lookup is done: the lookup that follows it, if any, given its result.
using FollowUp = std::function<std::optional<LookupPlan>(std::any const& result)>;

class PageLookups {
public:
    // run_retry: what the run hears of a lookup's waits for a busy server (told when the
    // lookup's result is taken, as a lookup made then would have told it), the run's wait
    // budget, and how a stop ends such a wait.
    PageLookups(EventPump& run_pump, RetryHooks run_retry);
    // Cuts off the lookups still reading (nothing they do afterwards reaches anyone) and drops
    // those not yet started.
    ~PageLookups();
    PageLookups(PageLookups const&) = delete;
    PageLookups& operator=(PageLookups const&) = delete;

    // Starts a lookup; its request goes out when its host's pace gives it its turn.
    void Start(LookupPlan plan, FollowUp follow_up = {});

    // Drops every lookup whose request has not gone out yet, as a cut-off does, while those
    // under way go on; the entry that would have taken a dropped one makes it itself.
    void DropWaiting();

    // The result of the first lookup with this key not taken yet, waited for with the run's
    // pump (events run at least once, as in a read made now). None when no such lookup was
    // started, or when it was dropped before it went out: the caller then makes it itself.
    std::optional<std::any> Take(Text const& key);

private:
    // Lets the lookups' waits for a busy server end once the run's stop request is seen.
    void PassOnStop();

    struct State;
    std::shared_ptr<State> m_state;
    EventPump& m_run_pump;
    RetryHooks m_run_retry;
};

// The entry pipeline's lookups: the result started ahead for this page when there is one,
// otherwise the lookup made now with the run's pump.
template<class Result> Result RunLookup(Run& run, LookupPlan const& plan)
{
    if (run.page_lookups) {
        if (auto taken = run.page_lookups->Take(plan.key))
            return std::any_cast<Result>(std::move(*taken));
    }
    return std::any_cast<Result>(plan.result(ReadNow(run.pump, plan, run.lookup_retry)));
}

// Lets the entry pipeline take the page's lookups while it lives.
class PageLookupsScope {
public:
    PageLookupsScope(Run& run, PageLookups& lookups)
        : m_run(run)
    {
        m_run.page_lookups = &lookups;
    }
    ~PageLookupsScope() { m_run.page_lookups = nullptr; }
    PageLookupsScope(PageLookupsScope const&) = delete;
    PageLookupsScope& operator=(PageLookupsScope const&) = delete;

private:
    Run& m_run;
};

}
