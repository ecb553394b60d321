#include "collect/entry_pipeline.h"

#include "text/decimal.h"
#include "web/online_status.h"

namespace velmora {

namespace {

bool AppliesNow(Form const& form, DuplicateTest duplicates)
{
    switch (duplicates) {
    case DuplicateTest::Off:
        return false;
    case DuplicateTest::WhileBoxChecked:
        return form.IsChecked(Control::选择框去重复);
    case DuplicateTest::Always:
        return true;
    }
    return false;
}

// The status probe of a nickname: the messenger's status image, told by its size.
LookupPlan ProbePlan(Session const& session, Text const& nickname)
{
    return {.key = "status\n" + nickname,
        .address = "http://" + session.endpoints.StatusHost,
        .task = [endpoints = session.endpoints, codec = session.state.Codec, nickname](
                    EventPump& pump, RetryHooks const& retry) {
            return std::any(ProbeOnlineStatus(pump, endpoints, codec, nickname, retry));
        }};
}

bool IsOnline(Text const& status)
{
    return status == "在线"_gbk;
}

// Names the lookups of a page's entries and starts them: walks the page with a copy of the
// names seen so far, so that the duplicate test drops what the listing will drop.
void StartLookupsAhead(Session& session, std::string_view text, EntryWalk const& walk,
    DuplicateTest duplicates, PageLookups& lookups)
{
    CollectionState seen = session.state;
    bool const online_only = session.form.IsChecked(Control::选择框仅在线);
    walk(session, text, [&](PipelineEntry const& entry) {
        Text const& nickname = entry.Nickname();
        bool const remember = AppliesNow(session.form, duplicates);
        if ((remember && IsNameSeen(seen, nickname)) || !entry.PassesUnremembered(session))
            return;
        if (remember)
            RememberName(seen, nickname);
        if (!entry.PassesBeforeProbe(session))
            return;
        auto after = entry.LookupAfterProbe(session);
        if (!after || !online_only) {
            // Every entry that is probed gets the lookup after the probe: both start now.
            lookups.Start(ProbePlan(session, nickname));
            if (after)
                lookups.Start(std::move(*after));
            return;
        }
        // Only an online entry gets the lookup after the probe: it waits for the status.
        lookups.Start(ProbePlan(session, nickname),
            [after = std::move(*after)](std::any const& status) -> std::optional<LookupPlan> {
                if (!IsOnline(std::any_cast<Text const&>(status)))
                    return std::nullopt;
                return after;
            });
    });
}

}

EntryOutcome ListEntry(Session& session, PipelineEntry const& entry, DuplicateTest duplicates, Control list)
{
    CollectionState& state = session.state;
    Text const& nickname = entry.Nickname();

    bool const remember = AppliesNow(session.form, duplicates);
    if (remember && IsNameSeen(state, nickname))
        return EntryOutcome::Duplicate;
    if (!entry.PassesUnremembered(session))
        return EntryOutcome::DroppedUnremembered;
    // A name remembered here stays remembered even when a later test drops the row.
    if (remember)
        RememberName(state, nickname);
    if (!entry.PassesBeforeProbe(session))
        return EntryOutcome::DroppedBeforeProbe;

    Text status = RunLookup<Text>(session, ProbePlan(session, nickname));
    if (session.form.IsChecked(Control::选择框仅在线) && !IsOnline(status))
        return EntryOutcome::NotOnline;

    std::optional<std::vector<Text>> cells = entry.RowCells(session, std::move(status));
    if (!cells)
        return EntryOutcome::DroppedAfterLookups;
    MakeRow(session, list, std::move(*cells));
    return EntryOutcome::Listed;
}

PageScan ListPageEntries(
    Session& session, std::string_view text, EntryWalk const& walk, DuplicateTest duplicates, Control list)
{
    EntryTake const list_entry
        = [&](PipelineEntry const& entry) { ListEntry(session, entry, duplicates, list); };
    if (session.connections_per_host <= 1)
        return walk(session, text, list_entry);
    PageLookups lookups(session.pump, session.connections_per_host, session.lookup_retry);
    StartLookupsAhead(session, text, walk, duplicates, lookups);
    PageLookupsScope scope(session, lookups);
    return walk(session, text, list_entry);
}

void MakeRow(Session& session, Control list, std::vector<Text> cells)
{
    constexpr int FirstCellColumn = 1;
    CollectionState& state = session.state;
    int const index = state.RowCounter - 1;
    session.form.InsertRow(list, index, DecimalText(state.RowCounter));
    for (std::size_t i = 0; i < cells.size(); ++i)
        session.form.SetCell(list, index, FirstCellColumn + static_cast<int>(i), cells[i]);
    ResultRow const row {list, state.RowCounter, std::move(cells)};
    ++state.RowCounter;
    if (session.run_observer)
        session.run_observer->RowMade(session, row);
}

}
