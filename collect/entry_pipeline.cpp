#include "collect/entry_pipeline.h"

#include "web/online_status.h"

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
        .address = "http://" + run.endpoints.StatusHost,
        .task = [endpoints = run.endpoints, codec = run.state.Codec, nickname](
                    EventPump& pump, RetryHooks const& retry) {
            return std::any(ProbeOnlineStatus(pump, endpoints, codec, nickname, retry));
        }};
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

// Names the lookups of a page's entries and starts them: walks the page with a copy of the
// names seen so far, so that the duplicate test drops what the listing will drop.
void StartLookupsAhead(
    Run& run, std::string_view text, EntryWalk const& walk, DuplicateTest duplicates, PageLookups& lookups)
{
    CollectionState seen = run.state;
    bool const online_only = run.settings.OnlineOnly();
    walk(run, text, [&](PipelineEntry const& entry) {
        if (TestBeforeProbe(run, seen, entry, duplicates))
            return;
        Text const& nickname = entry.Nickname();
        auto after = entry.LookupAfterProbe(run);
        if (!after || !online_only) {
            // Every entry that is probed gets the lookup after the probe: both start now.
            lookups.Start(ProbePlan(run, nickname));
            if (after)
                lookups.Start(std::move(*after));
            return;
        }
        // Only an online entry gets the lookup after the probe: it waits for the status.
        lookups.Start(ProbePlan(run, nickname),
            [after = std::move(*after)](std::any const& status) -> std::optional<LookupPlan> {
                if (!IsOnline(std::any_cast<Text const&>(status)))
                    return std::nullopt;
                return after;
            });
    });
}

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
    EntryTake const list_entry = [&](PipelineEntry const& entry) { ListEntry(run, entry, duplicates); };
    int const connections = run.settings.ConnectionsPerHost();
    if (connections <= 1)
        return walk(run, text, list_entry);
    PageLookups lookups(run.pump, connections, run.lookup_retry);
    StartLookupsAhead(run, text, walk, duplicates, lookups);
    PageLookupsScope scope(run, lookups);
    return walk(run, text, list_entry);
}

void MakeRow(Run& run, std::vector<Text> cells)
{
    ResultRow const row {run.state.RowCounter, std::move(cells)};
    ++run.state.RowCounter;
    run.observer.RowMade(run, row);
}

}
