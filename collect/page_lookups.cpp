#include "collect/page_lookups.h"

#include "web/fetch_page.h"
#include "web/read_url.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace velmora {

namespace {

// How long the run's thread waits for a result between two looks at a stop or a cut-off: a
// stop reaches the lookups' waits well within a tenth of a second.
constexpr std::chrono::milliseconds TakeWaitSlice {20};

struct Lookup {
    LookupPlan plan;
    FollowUp follow_up;
    std::optional<BackgroundRead> read; // none: the lookup reads nothing
    std::any result; // once its read is over, set on the client's thread
    bool taken {false};
};

}

PageRead ReadNow(EventPump& pump, LookupPlan const& plan, RetryHooks const& retry)
{
    if (plan.address.empty())
        return {};
    if (plan.reader == PageReader::Direct) {
        Text address = plan.address;
        return ReadPage(pump, address, AgentChoice::Default, {}, retry);
    }
    return FetchPage(pump, plan.address, {.retry = retry});
}

struct PageLookups::State {
    explicit State(RetryHooks const& run_retry)
        : retry {.policy = run_retry.policy, .budget = run_retry.budget}
    {
    }

    // With the mutex held: starts the lookup's read, or makes its result at once when it
    // reads nothing.
    static void Queue(std::shared_ptr<State> const& self, LookupPlan plan, FollowUp follow_up)
    {
        self->lookups.push_back(std::make_unique<Lookup>());
        Lookup* lookup = self->lookups.back().get();
        lookup->plan = std::move(plan);
        lookup->follow_up = std::move(follow_up);
        if (lookup->plan.address.empty()) {
            lookup->result = lookup->plan.result(PageRead {});
            return;
        }
        std::weak_ptr<State> const weak = self;
        lookup->read.emplace(
            lookup->plan.reader, lookup->plan.address, self->retry, [weak, lookup](PageRead const& read) {
                if (auto const state = weak.lock())
                    state->Done(state, *lookup, read);
            });
        // A lookup that follows one after the stop was seen hears of it too.
        if (self->stopped)
            lookup->read->PassOnStop();
    }

    // On the client's thread, before the lookup counts as done: its result, and the lookup
    // that follows it queued, so that an entry that takes this result finds the next one
    // started.
    void Done(std::shared_ptr<State> const& self, Lookup& lookup, PageRead const& read)
    {
        std::any result = lookup.plan.result(read);
        std::lock_guard lock(mutex);
        lookup.result = std::move(result);
        if (lookup.follow_up && !cut_off) {
            if (auto next = lookup.follow_up(lookup.result))
                Queue(self, std::move(*next), {});
        }
    }

    void CutOff()
    {
        std::lock_guard lock(mutex);
        cut_off = true;
        for (auto& lookup : lookups) {
            if (lookup->read)
                lookup->read->CutOff();
        }
    }

    RetryHooks const retry; // the run's policy and wait budget, shared with its own reads
    std::mutex mutex;
    bool cut_off {false};
    bool stopped {false}; // the run's stop request was passed on
    std::deque<std::unique_ptr<Lookup>> lookups; // in the order they were started
};

PageLookups::PageLookups(EventPump& run_pump, RetryHooks run_retry)
    : m_state(std::make_shared<State>(run_retry))
    , m_run_pump(run_pump)
    , m_run_retry(std::move(run_retry))
{
}

PageLookups::~PageLookups()
{
    m_state->CutOff();
}

void PageLookups::PassOnStop()
{
    if (!m_run_retry.stop_requested || !m_run_retry.stop_requested())
        return;
    std::lock_guard lock(m_state->mutex);
    if (m_state->stopped)
        return;
    m_state->stopped = true;
    for (auto& lookup : m_state->lookups) {
        if (lookup->read)
            lookup->read->PassOnStop();
    }
}

void PageLookups::Start(LookupPlan plan, FollowUp follow_up)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->cut_off)
        State::Queue(m_state, std::move(plan), std::move(follow_up));
}

void PageLookups::DropWaiting()
{
    std::lock_guard lock(m_state->mutex);
    for (auto& lookup : m_state->lookups) {
        if (lookup->read)
            lookup->read->DropIfWaiting();
    }
}

std::optional<std::any> PageLookups::Take(Text const& key)
{
    Lookup* lookup = nullptr;
    {
        std::lock_guard lock(m_state->mutex);
        auto found = std::find_if(m_state->lookups.begin(), m_state->lookups.end(),
            [&](auto const& candidate) { return !candidate->taken && candidate->plan.key == key; });
        if (found == m_state->lookups.end())
            return std::nullopt;
        lookup = found->get();
        lookup->taken = true;
    }

    bool events_ran = false;
    if (lookup->read) {
        PassOnStop();
        while (!lookup->read->Done().IsSet()) {
            m_run_pump.WaitForSignalOrEvent(lookup->read->Done(), TakeWaitSlice);
            m_run_pump.RunPendingEvents();
            events_ran = true;
            PassOnStop();
            if (m_run_pump.IsCuttingOffReads())
                m_state->CutOff();
        }
    }
    if (!lookup->read) {
        std::lock_guard lock(m_state->mutex);
        return std::move(lookup->result);
    }
    // A read made now would have let events run at least once.
    if (!events_ran)
        m_run_pump.RunPendingEvents();
    if (lookup->read->IsEmpty())
        return std::nullopt;
    PageRead const read = lookup->read->Take(m_run_pump, m_run_retry);
    std::lock_guard lock(m_state->mutex);
    // A read the client could not make has no result made on its thread.
    if (!lookup->result.has_value())
        return lookup->plan.result(read);
    return std::move(lookup->result);
}

}
