/*
 * Runs a collection from the window and puts a kept run back into it. OnStartStopClick either asks
 * the running collector to stop or, when the run gate allows it, prepares the window, builds a
 * WindowRun and collects through it. RunDisplay writes the run's log lines and rows to the form,
 * and the session's observer, when one is set, sees the same events. OfferRestore uses the
 * recorder's journal to offer a run to restore; on Yes, ShowRun restores its tab, settings and
 * rows.
 */
#include "app/window_run.h"

#include "app/collector_table.h"
#include "app/form_run_settings.h"
#include "app/run_titles.h"
#include "app/show_run_settings.h"
#include "collect/run.h"
#include "collect/run_live_mark.h"
#include "collect/run_restore.h"
#include "form/desktop.h"
#include "form/status_log.h"
#include "text/decimal.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int SellerTabIndex = 0;
constexpr int FirstCellColumn = 1;
constexpr Control NameBoxes[] = {Control::选择框店铺名, Control::选择框掌柜名, Control::选择框宝贝名};
// The restore question waits for its answer.
constexpr int NoTimeLimit = 0;

Control ControlNamed(std::string_view name)
{
    // This is a linear search by name. An unknown name gives Control::None, which lets
    // OfferRestore skip a run whose list the window lacks.
    auto const definitions = ControlDefinitions();
    auto found = std::find_if(definitions.begin(), definitions.end(),
        [name](ControlDefinition const& definition) { return definition.name == name; });
    return found == definitions.end() ? Control::None : found->control;
}

// Back to idle: the caption "开始" and the busy picture 图片框5 hidden; the hint panel stays.
void ShowIdle(Form& form, Control start_button)
{
    form.SetText(start_button, "开始"_gbk);
    form.SetVisible(Control::图片框5, false);
}

std::vector<RunObserver*> WindowObservers(Session const& session, RunDisplay& display)
{
    // The display comes first, then the session's observer when one is set, such as the recorder
    // that KeepRunsIn installs.
    std::vector<RunObserver*> observers {&display};
    if (session.run_observer)
        observers.push_back(session.run_observer);
    return observers;
}

// The item search needs a keyword; the others need nothing the window does not have.
bool MayStart(Session& session, CollectorInfo const& collector)
{
    Form& form = session.form;
    // For example, an item search with an empty 编辑框关键字 shows a timed message, focuses that box and
    // refuses to start.
    if (collector.id != CollectorId::ItemSearch || !form.GetText(Control::编辑框关键字).empty())
        return true;
    TimedMessageBox(session.desktop, "请输入关键字！"_gbk);
    form.SetFocus(Control::编辑框关键字);
    return false;
}

// A shop search with no name box ticked searches all three, and shows them ticked.
void TickNameBoxesIfNone(Form& form)
{
    if (std::none_of(
            std::begin(NameBoxes), std::end(NameBoxes), [&](Control box) { return form.IsChecked(box); })) {
        for (Control box : NameBoxes)
            form.SetChecked(box, true);
    }
}

}

void RunDisplay::LogLine(Run const&, Text const& line)
{
    StatusLog(m_form, line);
}

namespace {

// Inserts a row at index: its number in column 0, then cells from column 1 on.
void InsertListRow(Form& form, Control list, int index, Text const& number, std::span<Text const> cells)
{
    form.InsertRow(list, index, number);
    for (std::size_t i = 0; i < cells.size(); ++i)
        form.SetCell(list, index, FirstCellColumn + static_cast<int>(i), cells[i]);
}

}

void RunDisplay::RowMade(Run const&, ResultRow const& row)
{
    // Row numbers count from 1: row 1 goes to index 0, with "1" in column 0 and its cells from
    // column 1.
    InsertListRow(m_form, m_list, row.number - 1, DecimalText(row.number), row.cells);
}

// m_run is handed m_settings, m_control and m_observers (which holds m_display), so all of these
// must be declared before it, because members are built in declaration order.
WindowRun::WindowRun(Session& session, CollectorInfo const& collector)
    : m_settings(session.form, collector.id, session.network)
    , m_display(session.form, ListOf(collector))
    , m_observers(WindowObservers(session, m_display))
    , m_run {session.pump, session.endpoints, collector, m_settings, m_control, session.state, m_observers}
{
}

void ResetRun(Form& form, CollectionState& state)
{
    // The list cleared follows the tab shown, not the collector: tab 0 clears the seller list and
    // any other tab clears the buyer list.
    form.ClearRows(form.CurrentTab() == SellerTabIndex ? Control::超级列表框店铺 : Control::超级列表框1);
    ResetRunFields(state);
    form.SetText(Control::编辑框提示, {});
}

Control ListOf(CollectorInfo const& collector)
{
    return ControlNamed(collector.list);
}

Control StartButtonOf(CollectorInfo const& collector)
{
    return ControlNamed(collector.start_button);
}

CollectorInfo const& CollectorOfButton(Form const& form, Control start_button)
{
    // Only the two buyer buttons name their own collector; any other button means the seller tab,
    // whose radio button picks item or shop search.
    if (start_button == ShopBuyersStartButton)
        return CollectorOf(CollectorId::ShopBuyers);
    if (start_button == ItemBuyersStartButton)
        return CollectorOf(CollectorId::ItemBuyers);
    return CollectorOf(
        form.IsChecked(Control::单选框宝贝搜索) ? CollectorId::ItemSearch : CollectorId::ShopSearch);
}

void OnStartStopClick(Session& session, Control start_button)
{
    Form& form = session.form;
    // Stopping needs this button to own the gate and the run to be in Running; a click in any
    // other state falls through to the checks below.
    if (session.run_control && session.run_gate.ActiveButton() == start_button
        && session.run_control->State() == RunState::Running) {
        // The stop click: the collector sees it at its next page boundary.
        session.run_control->RequestStop();
        return;
    }

    // A run of either tab, or this button's stopped run still finishing its page, holds the
    // shared run fields.
    if (session.run_gate.IsRunActive())
        return;
    CollectorInfo const& collector = CollectorOfButton(form, start_button);
    if (!MayStart(session, collector))
        return;
    if (!session.run_gate.TryBegin(form, start_button))
        return;
    RunScope scope(session.run_gate, form);

    if (collector.id == CollectorId::ShopSearch)
        TickNameBoxesIfNone(form);
    form.SetText(start_button, "停止"_gbk);
    form.SetVisible(Control::分组框提示, true);
    form.SetVisible(Control::图片框5, true);
    ResetRun(form, session.state);

    WindowRun run(session, collector);
    // The handler acts only on leaving Running. It restores the idle caption and picture, and when
    // the run is merely Stopping the gate keeps this button held for the stopped run.
    run.Controller().OnChange([&](RunState now, RunState before) {
        if (before != RunState::Running)
            return;
        ShowIdle(form, start_button);
        if (now == RunState::Stopping)
            session.run_gate.HoldStopped(form, start_button);
    });
    // run is local, so run_control points at its controller only during CollectRun and is cleared
    // before run is destroyed.
    session.run_control = &run.Controller();
    CollectRun(run.Get());
    session.run_control = nullptr;
}

void KeepRunsIn(Session& session, RunRecorder& recorder)
{
    session.run_observer = &recorder;
    session.run_recorder = &recorder;
}

bool PutRowsBack(Form& form, RunSummary const& run, RunJournal& journal)
{
    Control const list = ControlNamed(run.description.list);
    auto const& titles = run.description.column_titles;
    // Titles are set only for columns that both the list and the kept titles have. Each row's
    // first cell becomes the number in column 0 and the rest fill from column 1; an empty journal
    // row becomes a blank row.
    for (int column = 0; column < ListColumnCount(list) && column < static_cast<int>(titles.size()); ++column)
        form.SetColumnTitle(list, column, titles[static_cast<std::size_t>(column)]);
    form.ClearRows(list);
    return journal.EachRow(run.id, [&](JournalRow const& cells) {
        if (cells.empty())
            InsertListRow(form, list, form.RowCount(list), {}, {});
        else
            InsertListRow(form, list, form.RowCount(list), cells.front(), std::span(cells).subspan(1));
    });
}

bool ShowRun(Session& session, RunSummary const& run, RunJournal& journal)
{
    // A command with no known collector leaves the tab and settings as they are, but its rows are
    // still put back.
    if (CollectorInfo const* collector = CollectorWithCommand(run.description.command)) {
        session.form.SetCurrentTab(TabOf(*collector));
        // A run kept by an older version has no settings to show, but its search is known.
        if (run.description.settings_values)
            ShowRunSettings(session, *run.description.settings_values);
        else
            ShowSearchMode(session, collector->id);
    }
    return PutRowsBack(session.form, run, journal);
}

void OfferRestore(Session& session)
{
    if (!session.run_recorder)
        return;
    RunRecorder& recorder = *session.run_recorder;
    auto const run = recorder.WithJournal([&](RunJournal& journal) {
        auto run = RunToRestore(
            journal, recorder.Program(), [&](RunId id) { return IsRunLive(journal.Path(), id); });
        // Asked once: the answer, whichever it is, is not asked for again.
        if (run)
            journal.MarkRestoreOffered(run->id);
        return run;
    });
    // A run whose list name matches no control is not offered, although it has already been
    // marked.
    if (!run || ControlNamed(run->description.list) == Control::None)
        return;
    MessageBoxAnswer const answer = session.desktop.ShowMessageBox(
        RestoreQuestion(*run), StyleYesNo | StyleInformation, "恢复数据"_gbk, NoTimeLimit);
    // Any answer but Yes leaves the window unchanged; the run stays marked either way.
    if (answer != MessageBoxAnswer::Yes)
        return;
    recorder.WithJournal([&](RunJournal& journal) { return ShowRun(session, *run, journal); });
    // Once the rows are back, the recorder is told which run the list, named in the journal, now
    // shows.
    recorder.ListShows(run->description.list, run->id);
}

}
