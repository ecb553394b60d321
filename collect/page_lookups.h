// The lookups of one page run ahead: once a page's entries are cut, the pages their rows will
// need (status images, credit pages, shop pages) are read concurrently, at most a given number
// at a time to one host, while the run's thread lists the entries in page order and takes each
// result when its entry needs it. Only the run's thread drives the run's pump: a lookup runs
// on a worker with a pump of its own, and what that pump hears of a failed read is told to the
// run's pump when the result is taken, so the front end hears it where a lookup made then
// would have told it.
#pragma once

#include "collect/run.h"
#include "text/gbk.h"
#include "web/busy_retry.h"
#include "web/endpoints.h"
#include "web/event_pump.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

// A lookup runs with the pump and the busy-server hooks it is given and gives its result.
using LookupTask = std::function<std::any(EventPump&, RetryHooks const&)>;

// A lookup named ahead.
struct LookupPlan {
    Text key; // what the entry pipeline asks for: the kind and the address or name
    Text address; // the address it reads: its host bounds it
    LookupTask task;
};

// The lookup of one address that read gives a result for, with the run's endpoints; its key is
// the kind and the address.
template<class Read>
LookupPlan AddressLookup(std::string_view kind, Endpoints const& endpoints, Text const& address, Read read)
{
    return {.key = Text(kind) + "\n" + address,
        .address = address,
        .task = [endpoints, address, read](EventPump& pump, RetryHooks const& retry) {
            return std::any(read(pump, endpoints, address, retry));
        }};
}

// Once a lookup is done: the lookup that follows it, if any, given its result.
using FollowUp = std::function<std::optional<LookupPlan>(std::any const& result)>;

class PageLookups {
public:
    // run_retry: what the run hears of a lookup's waits for a busy server (told when the
    // lookup's result is taken, as a lookup made then would have told it) and how a stop
    // ends them.
    PageLookups(EventPump& run_pump, int connections_per_host, RetryHooks run_retry);
    // Cuts off the lookups still running (nothing they do afterwards reaches anyone), drops
    // those not yet started and waits for the workers to end.
    ~PageLookups();
    PageLookups(PageLookups const&) = delete;
    PageLookups& operator=(PageLookups const&) = delete;

    // Starts a lookup, or queues it while its host has all its connections busy.
    void Start(LookupPlan plan, FollowUp follow_up = {});

    // Drops every lookup not started yet, as a cut-off does, while those running go on; the
    // entry that would have taken a dropped one makes it itself.
    void DropWaiting();

    // The result of the first lookup with this key not taken yet, waited for with the run's
    // pump (events run at least once, as in a read made now). None when no such lookup was
    // started, or when it was dropped before it ran: the caller then makes it itself.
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
    return std::any_cast<Result>(plan.task(run.pump, run.lookup_retry));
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
