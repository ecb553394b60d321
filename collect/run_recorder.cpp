#include "collect/run_recorder.h"

#include "form/credit_level_count.h"
#include "form/status_log.h"
#include "text/decimal.h"

#include <algorithm>

namespace velmora {

namespace {

// The controls besides the keyword that a run of each kind reads, kept with the run so that
// a later look at the journal tells what was asked.
constexpr Control SellerSettings[]
    = {Control::编辑框所在地, Control::组合框类别, Control::编辑框起始页, Control::编辑框结束页,
        Control::选择框店铺名, Control::选择框掌柜名, Control::选择框宝贝名, Control::选择框仅在线,
        Control::选择框去重复, Control::选择框过滤商城用户, Control::选择框显示信誉, Control::选择框创店时间,
        Control::单选框所有时间, Control::单选框早于, Control::编辑框早于, Control::单选框晚于,
        Control::编辑框晚于, Control::单选框介于, Control::编辑框介于1, Control::编辑框介于2};
constexpr Control BuyerSettings[] = {Control::选择框仅在线};

// The checked credit levels, "1,6,16"; empty when none is.
std::string CheckedLevels(Form const& form)
{
    std::string levels;
    for (int level = 1; level <= CreditLevelBoxCount; ++level) {
        if (form.IsChecked(LevelBox(level)))
            levels += (levels.empty() ? "" : ",") + std::to_string(level);
    }
    return levels;
}

std::string SettingsText(
    Form const& form, std::span<Control const> controls, std::string const& credit_levels)
{
    std::string text;
    auto add = [&](std::string_view name, std::string const& value) {
        if (!text.empty())
            text += "; ";
        text += std::string(name) + "=" + value;
    };
    for (Control control : controls) {
        ControlDefinition const& definition = DefinitionOf(control);
        bool const checkable
            = definition.kind == ControlKind::CheckBox || definition.kind == ControlKind::RadioButton;
        add(definition.name,
            checkable ? (form.IsChecked(control) ? "1" : "0") : GbkToUtf8(form.GetText(control)));
    }
    if (!credit_levels.empty())
        add("levels", credit_levels);
    return text;
}

RunDescription DescribeRun(Session const& session, Control start_button, std::string const& program)
{
    Form const& form = session.form;
    RunDescription description;
    description.program = program;
    if (start_button == SellerStartButton) {
        description.tab = TabTitles[0];
        description.command = form.IsChecked(Control::单选框宝贝搜索) ? "items" : "shops";
        description.keyword = GbkToUtf8(form.GetText(Control::编辑框关键字));
        description.settings = SettingsText(form, SellerSettings, CheckedLevels(form));
        description.list = Control::超级列表框店铺;
    } else {
        bool const shop = start_button == ShopBuyersStartButton;
        description.tab = TabTitles[1];
        description.command = shop ? "shop-buyers" : "item-buyers";
        description.keyword
            = GbkToUtf8(form.GetText(shop ? Control::编辑框店铺地址 : Control::编辑框宝贝地址));
        description.settings = SettingsText(form, BuyerSettings, {});
        description.list = Control::超级列表框1;
    }
    for (int column = 0; column < ListColumnCount(description.list); ++column)
        description.column_titles.push_back(form.ColumnTitle(description.list, column));
    return description;
}

}

Text const& RowsNotKeptLine()
{
    return "采集记录无法写入，本次采集的数据不会保留。。。"_gbk;
}

RunRecorder::RunRecorder(std::filesystem::path const& journal_path, std::string program)
    : m_program(std::move(program))
{
    Hand([journal_path](Kept& kept) { kept.journal = std::make_unique<RunJournal>(journal_path); });
}

RunRecorder::~RunRecorder()
{
    Settle();
}

void RunRecorder::Hand(std::function<void(Kept&)> work)
{
    JournalThread::Shared().Hand([this, work = std::move(work)] { work(m_kept); });
    m_handed = true;
}

void RunRecorder::Settle()
{
    if (!m_handed)
        return;
    JournalThread::Shared().WaitForHandedWork();
    m_handed = false;
}

void RunRecorder::RunStarted(Session const& session, Control start_button)
{
    m_recording = true;
    m_not_kept_told = false;
    m_rows_closed = false;
    m_rows_kept = 0;
    m_made.clear();
    Hand([description = DescribeRun(session, start_button, m_program)](Kept& kept) {
        kept.list_runs.erase(description.list);
        kept.run = kept.journal->BeginRun(description);
        if (kept.run)
            kept.list_runs[description.list] = *kept.run;
    });
}

void RunRecorder::RowMade(Session const&, ResultRow const& row)
{
    if (!m_recording || m_rows_closed)
        return;
    JournalRow& cells = m_made.emplace_back();
    cells.push_back(DecimalText(row.number));
    cells.insert(cells.end(), row.cells.begin(), row.cells.end());
}

void RunRecorder::PageEnded(Session const& session)
{
    KeepMadeRows(session);
}

void RunRecorder::RunEnded(Session const& session, RunEnd how)
{
    KeepMadeRows(session);
    if (!m_recording)
        return;
    m_recording = false;
    if (!m_kept.journal->EndRun(*m_kept.run, how))
        TellNotKept(session);
    m_kept.run.reset();
}

void RunRecorder::StopKeepingRows(Session const& session)
{
    KeepMadeRows(session);
    m_rows_closed = true;
}

void RunRecorder::KeepMadeRows(Session const& session)
{
    // Whether the run is recorded at all is known here, at the end of its first page.
    CheckKept(session);
    if (!m_recording || m_made.empty())
        return;
    if (!m_kept.journal->AddRows(*m_kept.run, m_rows_kept, m_made)) {
        m_recording = false;
        m_kept.run.reset();
        TellNotKept(session);
    }
    m_rows_kept += static_cast<int>(m_made.size());
    m_made.clear();
}

void RunRecorder::CheckKept(Session const& session)
{
    Settle();
    if (m_recording && !m_kept.run) {
        m_recording = false;
        m_made.clear();
        TellNotKept(session);
    }
}

void RunRecorder::ListExported(Control list)
{
    Settle();
    if (auto found = m_kept.list_runs.find(list); found != m_kept.list_runs.end())
        m_kept.journal->MarkExported(found->second);
}

void RunRecorder::ListShows(Control list, RunId run)
{
    Settle();
    m_kept.list_runs[list] = run;
}

void RunRecorder::TellNotKept(Session const& session)
{
    if (m_not_kept_told)
        return;
    m_not_kept_told = true;
    StatusLog(session.form, RowsNotKeptLine());
}

void KeepRunsIn(Session& session, RunRecorder& recorder)
{
    session.run_observer = &recorder;
    session.run_recorder = &recorder;
}

}
