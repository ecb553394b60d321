#include "collect/entry_pipeline.h"

#include "web/online_status.h"

#include <atomic>
#include <memory>

namespace velmora {

namespace {

bool AppliesNow(RunSettings const& settings, DuplicateTest duplicates)
{
    switch (duplicates) {
    case DuplicateTest::Off:
        return false;
    case DuplicateTest::WhileChosen:
        return settings.SkipDuplicates();
    case DuplicateTest::Always:
        return true;
    }
    return false;
}

// The status probe of a nickname: the messenger's status image, told by its size.
LookupPlan ProbePlan(Run const& run, Text const& nickname)
{
    return {.key = "status\n" + nickname,
        .address = OnlineStatusAddress(run.endpoints, run.state.Codec, nickname),
        .result = [](PageRead const& read) { return std::any(OnlineStatusOfImage(read.body)); }};
}

bool IsOnline(Text const& status)
{
    return status == "在线"_gbk;
}

// The tests before the status probe, in their order, against the names seen in `seen`: the
// duplicate test, the collector's test that leaves no trace, remembering the name, the
// collector's test before the probe. Both the walk that names the lookups ahead and the
// listing itself go through here, so they drop the same entries. None when the entry passes.
std::optional<EntryOutcome> TestBeforeProbe(
    Run const& run, CollectionState& seen, PipelineEntry const& entry, DuplicateTest duplicates)
{
    Text const& nickname = entry.Nickname();
    bool const remember = AppliesNow(run.settings, duplicates);
    if (remember && IsNameSeen(seen, nickname))
        return EntryOutcome::Duplicate;
    if (!entry.PassesUnremembered(run))
        return EntryOutcome::DroppedUnremembered;
    // A name remembered here stays remembered even when a later test drops the row.
    if (remember)
        RememberName(seen, nickname);
    if (!entry.PassesBeforeProbe(run))
        return EntryOutcome::DroppedBeforeProbe;
    return std::nullopt;
}

// The lookups guessed ahead for a page follow the settings they were guessed from: once any
// setting reads otherwise (a box ticked or unticked during the page), the lookups not started
// yet are dropped and no lookup follows another, so every lookup from then on is made when its
// entry needs it, as the new settings say. Runs on the run's thread, where the settings are
// read.
class GuessesAhead {
public:
    explicit GuessesAhead(Run const& run)
        : m_run(run)
        , m_basis(run.settings.Snapshot())
    {
    }

    // Names the lookups of a page's entries and starts them: walks the page with a copy of the
    // names seen so far, so that the duplicate test drops what the listing will drop.
    void Start(Run& run, std::string_view text, EntryWalk const& walk, DuplicateTest duplicates)
    {
        CollectionState seen = run.state;
        bool const online_only = m_basis.online_only;
        walk(run, text, [&](PipelineEntry const& entry) {
            if (TestBeforeProbe(run, seen, entry, duplicates))
                return;
            Text const& nickname = entry.Nickname();
            auto after = entry.LookupAfterProbe(run);
            if (!after || !online_only) {
                // Every entry that is probed gets the lookup after the probe: both start now.
                m_lookups->Start(ProbePlan(run, nickname));
                if (after)
                    m_lookups->Start(std::move(*after));
                return;
            }
            // Only an online entry gets the lookup after the probe: it waits for the status, and
            // for the settings it was guessed from.
            m_lookups->Start(ProbePlan(run, nickname),
                [after = std::move(*after), given_up = m_given_up](
                    std::any const& status) -> std::optional<LookupPlan> {
                    if (*given_up || !IsOnline(std::any_cast<Text const&>(status)))
                        return std::nullopt;
                    return after;
                });
        });
    }

    void Attach(PageLookups& lookups) { m_lookups = &lookups; }

    // Drops what was guessed when a setting reads otherwise than it did for the guess.
    void FollowSettings()
    {
        if (*m_given_up || !m_lookups || m_run.settings.Snapshot() == m_basis)
            return;
        *m_given_up = true;
        m_lookups->DropWaiting();
    }

private:
    Run const& m_run;
    RunSettingsValues const m_basis;
    PageLookups* m_lookups {nullptr};
    // Read by the lookups' workers when a probe is done; set only by the run's thread.
    std::shared_ptr<std::atomic<bool>> m_given_up = std::make_shared<std::atomic<bool>>(false);
};

// The run's pump as the page's lookups wait with it: after every round of events, the guesses
// ahead look whether the settings changed.
class SettingsWatchPump final : public EventPump {
public:
    SettingsWatchPump(EventPump& pump, GuessesAhead& guesses)
        : m_pump(pump)
        , m_guesses(guesses)
    {
    }

    void RunPendingEvents() override
    {
        m_pump.RunPendingEvents();
        m_guesses.FollowSettings();
    }
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override
    {
        return m_pump.WaitForSignalOrEvent(signal, limit);
    }
    void OnReadFailed(ReadFailure const& failure) override { m_pump.OnReadFailed(failure); }
    bool IsCuttingOffReads() const override { return m_pump.IsCuttingOffReads(); }

private:
    EventPump& m_pump;
    GuessesAhead& m_guesses;
};

}

EntryOutcome ListEntry(Run& run, PipelineEntry const& entry, DuplicateTest duplicates)
{
    if (auto dropped = TestBeforeProbe(run, run.state, entry, duplicates))
        return *dropped;

    Text status = RunLookup<Text>(run, ProbePlan(run, entry.Nickname()));
    if (run.settings.OnlineOnly() && !IsOnline(status))
        return EntryOutcome::NotOnline;

    std::optional<std::vector<Text>> cells = entry.RowCells(run, std::move(status));
    if (!cells)
        return EntryOutcome::DroppedAfterLookups;
    MakeRow(run, std::move(*cells));
    return EntryOutcome::Listed;
}

PageScan ListPageEntries(Run& run, std::string_view text, EntryWalk const& walk, DuplicateTest duplicates)
{
    int const connections = run.settings.ConnectionsPerHost();
    if (connections <= 1)
        return walk(run, text, [&](PipelineEntry const& entry) { ListEntry(run, entry, duplicates); });
    GuessesAhead guesses(run);
    SettingsWatchPump pump(run.pump, guesses);
    PageLookups lookups(pump, run.lookup_retry);
    guesses.Attach(lookups);
    guesses.Start(run, text, walk, duplicates);
    PageLookupsScope scope(run, lookups);
    return walk(run, text, [&](PipelineEntry const& entry) {
        // The entry before this one may have let events run in a lookup it made itself.
        guesses.FollowSettings();
        ListEntry(run, entry, duplicates);
    });
}

void MakeRow(Run& run, std::vector<Text> cells)
{
    ResultRow const row {run.state.RowCounter, std::move(cells)};
    ++run.state.RowCounter;
    run.observer.RowMade(run, row);
}

}
