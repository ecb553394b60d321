#include "collect/run_recorder.h"

#include "form/status_log.h"

#include <algorithm>
#include <exception>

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

std::string SettingsText(Form const& form, std::span<Control const> controls, Text const& credit_levels)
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
        add("CreditFilterList", GbkToUtf8(credit_levels));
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
        description.settings = SettingsText(form, SellerSettings, session.state.CreditFilterList);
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
    : m_journal(journal_path)
    , m_program(std::move(program))
{
}

void RunRecorder::RunStarting(Session& session, Control start_button)
{
    m_not_kept_told = false;
    m_rows_closed = false;
    m_rows_kept = 0;
    RunDescription description = DescribeRun(session, start_button, m_program);
    m_run_list = description.list;
    m_run = m_journal.BeginRun(description);
    m_list_runs.erase(m_run_list);
    if (!m_run) {
        TellNotKept(session.form);
        return;
    }
    m_list_runs[m_run_list] = *m_run;
}

void RunRecorder::KeepListedRows(Session& session)
{
    if (!m_run || m_rows_closed)
        return;
    Form const& form = session.form;
    // Rows are inserted at RowCounter − 1, so the first RowCounter − 1 rows are this run's.
    int const listed = std::min(session.state.RowCounter - 1, form.RowCount(m_run_list));
    if (listed <= m_rows_kept)
        return;
    std::vector<JournalRow> rows;
    rows.reserve(static_cast<std::size_t>(listed - m_rows_kept));
    int const columns = ListColumnCount(m_run_list);
    for (int row = m_rows_kept; row < listed; ++row) {
        JournalRow& cells = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            cells.push_back(form.Cell(m_run_list, row, column));
    }
    if (!m_journal.AddRows(*m_run, m_rows_kept, rows)) {
        m_run.reset();
        TellNotKept(session.form);
        return;
    }
    m_rows_kept = listed;
}

void RunRecorder::RunEnded(Session& session, RunEnd end)
{
    KeepListedRows(session);
    if (m_run && !m_journal.EndRun(*m_run, end))
        TellNotKept(session.form);
    m_run.reset();
}

void RunRecorder::StopKeepingRows(Session& session)
{
    KeepListedRows(session);
    m_rows_closed = true;
}

void RunRecorder::ListExported(Control list)
{
    if (auto found = m_list_runs.find(list); found != m_list_runs.end())
        m_journal.MarkExported(found->second);
}

void RunRecorder::TellNotKept(Form& form)
{
    if (m_not_kept_told)
        return;
    m_not_kept_told = true;
    StatusLog(form, RowsNotKeptLine());
}

void KeepPageRows(Session& session)
{
    if (session.run_recorder)
        session.run_recorder->KeepListedRows(session);
}

RecordedRun::RecordedRun(Session& session, Control start_button)
    : m_session(session)
{
    if (session.run_recorder)
        session.run_recorder->RunStarting(session, start_button);
}

RecordedRun::~RecordedRun()
{
    if (!m_session.run_recorder)
        return;
    RunEnd end = RunEnd::Finished;
    if (std::uncaught_exceptions() > 0)
        end = RunEnd::Interrupted;
    else if (m_session.run_gate.WasStopped())
        end = RunEnd::Stopped;
    m_session.run_recorder->RunEnded(m_session, end);
}

}
