#include "collect/page_lookups.h"

#include "web/network_client.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora {

namespace {

// How often a worker's wait looks whether the page's lookups were cut off, and how long the
// run's thread waits for a result between two looks at a stop or a cut-off: a stop reaches
// the lookups' waits well within a tenth of a second.
constexpr std::chrono::milliseconds CutOffCheck {20};
constexpr std::chrono::milliseconds TakeWaitSlice {50};

struct Lookup {
    LookupPlan plan;
    FollowUp follow_up;
    std::any result;
    std::vector<ReadFailure> failures;
    std::vector<std::chrono::seconds> busy_waits; // each wait for a busy server, in order
    CompletionSignal done;
    bool taken {false};
    bool dropped {false}; // cut off before it ran: never ran, has no result
};

// The pump of a lookup's worker: no window events; a wait ends when its signal is set, its
// limit passes, or the page's lookups are cut off.
class WorkerPump final : public EventPump {
public:
    explicit WorkerPump(std::atomic<bool> const& cut_off)
        : m_cut_off(cut_off)
    {
    }

    void RunPendingEvents() override { }

    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override
    {
        auto const deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (m_cut_off)
                return WakeReason::EventArrived;
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= std::chrono::milliseconds::zero())
                return WakeReason::TimedOut;
            if (signal.WaitFor(std::min(left, CutOffCheck)))
                return WakeReason::Signalled;
        }
    }

    void OnReadFailed(ReadFailure const& failure) override { failures.push_back(failure); }
    bool IsCuttingOffReads() const override { return m_cut_off; }

    std::vector<ReadFailure> failures;

private:
    std::atomic<bool> const& m_cut_off;
};

}

struct PageLookups::State {
    struct Host {
        std::deque<Lookup*> waiting;
        int running {0};
    };

    State(int connections, RetryHooks const& run_retry)
        : connections_per_host(std::max(1, connections))
        , policy(run_retry.policy)
        , budget(run_retry.budget)
    {
    }

    // With the mutex held: queues the lookup and starts a worker for its host when one is free.
    void Queue(std::shared_ptr<State> const& self, LookupPlan plan, FollowUp follow_up)
    {
        lookups.push_back(std::make_unique<Lookup>());
        Lookup* lookup = lookups.back().get();
        lookup->plan = std::move(plan);
        lookup->follow_up = std::move(follow_up);
        Text host = HostKey(lookup->plan.address);
        Host& queue = hosts[host];
        queue.waiting.push_back(lookup);
        if (queue.running >= connections_per_host)
            return;
        ++queue.running;
        try {
            workers.emplace_back([self, host] { self->Work(self, host); });
        } catch (std::system_error const&) {
            // No worker: the lookup is made when its entry needs it.
            --queue.running;
            queue.waiting.pop_back();
            lookup->dropped = true;
            lookup->done.Set();
        }
    }

    // A worker: makes the waiting lookups of one host, one at a time, until none is left.
    void Work(std::shared_ptr<State> const& self, Text const& host)
    {
        for (;;) {
            Lookup* lookup = nullptr;
            {
                std::lock_guard lock(mutex);
                Host& queue = hosts[host];
                if (cut_off || queue.waiting.empty()) {
                    --queue.running;
                    return;
                }
                lookup = queue.waiting.front();
                queue.waiting.pop_front();
            }
            WorkerPump pump(cut_off);
            std::vector<std::chrono::seconds> busy_waits;
            RetryHooks const hooks {
                .on_wait = [&busy_waits](std::chrono::seconds wait) { busy_waits.push_back(wait); },
                .stop_requested = [self] { return self->stop_requested.load(); },
                .policy = policy,
                .budget = budget,
            };
            std::any result = lookup->plan.task(pump, hooks);
            {
                std::lock_guard lock(mutex);
                lookup->result = std::move(result);
                lookup->failures = std::move(pump.failures);
                lookup->busy_waits = std::move(busy_waits);
                // The lookup that follows is queued before this one counts as done, so an entry
                // that takes this result finds the next one started.
                if (lookup->follow_up && !cut_off) {
                    if (auto next = lookup->follow_up(lookup->result))
                        Queue(self, std::move(*next), {});
                }
            }
            lookup->done.Set();
        }
    }

    void CutOff()
    {
        std::lock_guard lock(mutex);
        cut_off = true;
        DropWaiting();
    }

    // With the mutex held.
    void DropWaiting()
    {
        for (auto& [host, queue] : hosts) {
            for (Lookup* lookup : queue.waiting) {
                lookup->dropped = true;
                lookup->done.Set();
            }
            queue.waiting.clear();
        }
    }

    int const connections_per_host;
    RetryPolicy const policy;
    std::shared_ptr<WaitBudget> const budget; // the run's, shared with its own reads
    std::mutex mutex;
    std::atomic<bool> cut_off {false};
    // The run was stopped: a wait for a busy server ends, as it does in a lookup made by the
    // run's thread.
    std::atomic<bool> stop_requested {false};
    std::deque<std::unique_ptr<Lookup>> lookups; // in the order they were started
    std::map<Text, Host> hosts;
    std::vector<std::thread> workers;
};

PageLookups::PageLookups(EventPump& run_pump, int connections_per_host, RetryHooks run_retry)
    : m_state(std::make_shared<State>(connections_per_host, run_retry))
    , m_run_pump(run_pump)
    , m_run_retry(std::move(run_retry))
{
}

void PageLookups::PassOnStop()
{
    if (m_run_retry.stop_requested && m_run_retry.stop_requested())
        m_state->stop_requested = true;
}

PageLookups::~PageLookups()
{
    m_state->CutOff();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_state->mutex);
        workers.swap(m_state->workers);
    }
    for (auto& worker : workers)
        worker.join();
}

void PageLookups::Start(LookupPlan plan, FollowUp follow_up)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->cut_off)
        m_state->Queue(m_state, std::move(plan), std::move(follow_up));
}

void PageLookups::DropWaiting()
{
    std::lock_guard lock(m_state->mutex);
    m_state->DropWaiting();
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
    PassOnStop();
    while (!lookup->done.IsSet()) {
        m_run_pump.WaitForSignalOrEvent(lookup->done, TakeWaitSlice);
        m_run_pump.RunPendingEvents();
        events_ran = true;
        PassOnStop();
        if (m_run_pump.IsCuttingOffReads())
            m_state->CutOff();
    }
    // A read made now would have let events run at least once.
    if (!events_ran)
        m_run_pump.RunPendingEvents();

    std::any result;
    std::vector<ReadFailure> failures;
    std::vector<std::chrono::seconds> busy_waits;
    {
        std::lock_guard lock(m_state->mutex);
        if (lookup->dropped)
            return std::nullopt;
        result = std::move(lookup->result);
        failures = std::move(lookup->failures);
        busy_waits = std::move(lookup->busy_waits);
    }
    if (m_run_retry.on_wait) {
        for (auto const wait : busy_waits)
            m_run_retry.on_wait(wait);
    }
    for (auto const& failure : failures)
        m_run_pump.OnReadFailed(failure);
    return result;
}

}
