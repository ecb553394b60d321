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

    Text status = ProbeOnlineStatus(session.pump, session.endpoints, state.Codec, nickname);
    if (session.form.IsChecked(Control::选择框仅在线) && status != "在线"_gbk)
        return EntryOutcome::NotOnline;

    std::optional<std::vector<Text>> cells = entry.RowCells(session, std::move(status));
    if (!cells)
        return EntryOutcome::DroppedAfterLookups;
    MakeRow(session, list, std::move(*cells));
    return EntryOutcome::Listed;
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
