/*
 * RunHistoryWindow shows the run recorder's journal as a list that is read a page at a time. The
 * constructor builds the list and buttons and connects clicks, Esc, double-clicks and the scroll
 * bar, then reads the first page. ReadNextPage asks the journal for up to RunsPerPage runs after
 * m_oldest_read and adds one row per run, storing the run id under RunIdRole. It keeps each
 * summary in m_runs, and a short page sets m_all_read. Open, export and delete find the chosen
 * rows' ids in m_runs and work on the journal through RunRecorder::WithJournal.
 */
#include "app/qt/run_history_window.h"

#include "app/run_titles.h"
#include "app/window_run.h"
#include "collect/run_live_mark.h"
#include "collect/run_recorder.h"
#include "export/export_list.h"
#include "form/desktop.h"
#include "text/decimal.h"
#include "text/qt/gbk_qstring.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Runs read from the journal at a time: more than a list of the window's size shows.
constexpr int RunsPerPage = 100;
// The window's starting size in pixels.
constexpr QSize WindowSize {620, 400};
// The questions and notices wait for their answer.
constexpr int NoTimeLimit = 0;
// Each row keeps its run id in the start column's data under this role, the key into m_runs.
constexpr int RunIdRole = Qt::UserRole;

enum Column { StartColumn, KindColumn, SubjectColumn, RowsColumn, EndColumn, ColumnCount };
// Pixel widths in Column order; ColumnCount sizes the array.
constexpr int ColumnWidths[ColumnCount] = {120, 70, 250, 60, 90};

QPushButton* MakeButton(char const* caption, char const* name, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    return button;
}

bool IsSellerList(RunSummary const& run)
{
    // The run's recorded list name is compared with the definition name of Control::超级列表框店铺; any
    // other list counts as the buyers' list.
    return run.description.list == DefinitionOf(Control::超级列表框店铺).name;
}

}

RunHistoryWindow::RunHistoryWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("采集记录"));
    setObjectName(QStringLiteral("采集记录"));
    resize(WindowSize);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("采集记录列表"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // Several rows can be chosen for deletion; open and export use only the current row.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("开始时间"), QStringLiteral("类型"),
        QStringLiteral("关键字或地址"), QStringLiteral("数据条数"), QStringLiteral("结束情况")});
    for (int column = 0; column < ColumnCount; ++column)
        m_list->setColumnWidth(column, ColumnWidths[column]);

    m_open = MakeButton("打开", "按钮打开记录", this);
    m_export = MakeButton("导出", "按钮导出记录", this);
    m_delete = MakeButton("删除", "按钮删除记录", this);
    // A way to close the window that needs no title bar (a desktop without a window manager
    // gives none), as Esc does.
    m_close = MakeButton("关闭", "按钮关闭记录", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_export);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_open, &QPushButton::clicked, this, [this] { OpenChosen(); });
    connect(m_export, &QPushButton::clicked, this, [this] { ExportChosen(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteChosen(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OpenChosen(); });
    // Both signals are needed: the range changes as rows arrive or the window resizes. With no
    // scroll range, value and maximum are both 0, so reading continues until the list overflows or
    // the journal is exhausted.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ReadWhileEndShows(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ReadWhileEndShows(); });

    // Fills the list with the first page, whose rows may at once trigger the range check above.
    ReadNextPage();
}

void RunHistoryWindow::ReadNextPage()
{
    // Without a recorder the list stays empty.
    if (m_all_read || !m_session.run_recorder)
        return;
    auto const runs = m_session.run_recorder->WithJournal(
        [this](RunJournal& journal) { return journal.NewestRuns(m_oldest_read, RunsPerPage); });
    // Example: 100 runs back means more may follow; 37 means all are read. A journal holding
    // exactly 200 takes one more read that returns none.
    m_all_read = static_cast<int>(runs.size()) < RunsPerPage;
    for (RunSummary const& run : runs) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(StartColumn, ToQString(RunStartLong(run)));
        item->setText(KindColumn, ToQString(RunKindName(run)));
        item->setText(SubjectColumn, ToQString(RunSubject(run)));
        item->setText(RowsColumn, QString::number(run.rows));
        item->setTextAlignment(RowsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(EndColumn, ToQString(RunEndText(run)));
        item->setData(StartColumn, RunIdRole, QVariant::fromValue<qlonglong>(run.id));
        // A run read again replaces its cached summary.
        m_runs.insert_or_assign(run.id, run);
        // Runs arrive newest first, so the loop's last run is the oldest read so far.
        m_oldest_read = run.id;
    }
}

void RunHistoryWindow::ReadWhileEndShows()
{
    QScrollBar const* bar = m_list->verticalScrollBar();
    // The value at the maximum means the list's end is in sight.
    if (!m_all_read && bar->value() >= bar->maximum())
        ReadNextPage();
}

std::optional<RunSummary> RunHistoryWindow::ChosenRun() const
{
    QTreeWidgetItem const* item = m_list->currentItem();
    // The current row must also be selected: after a Ctrl-click deselects it, nothing counts as
    // chosen.
    if (!item || !item->isSelected())
        return std::nullopt;
    auto found = m_runs.find(item->data(StartColumn, RunIdRole).toLongLong());
    if (found == m_runs.end())
        return std::nullopt;
    return found->second;
}

bool RunHistoryWindow::OpenChosen()
{
    auto const run = ChosenRun();
    if (!run || !m_session.run_recorder)
        return false;
    // The lists belong to the run going on.
    if (m_session.run_gate.IsRunActive()) {
        m_session.desktop.ShowMessageBox("正在采集数据，请停止采集后再打开记录。"_gbk,
            StyleOk | StyleInformation, "采集记录"_gbk, NoTimeLimit);
        return false;
    }
    RunRecorder& recorder = *m_session.run_recorder;
    // ShowRun fills the main window's list from the journal; ListShows then records which run that
    // list now shows.
    recorder.WithJournal([&](RunJournal& journal) { return ShowRun(m_session, *run, journal); });
    recorder.ListShows(run->description.list, run->id);
    return true;
}

void RunHistoryWindow::ExportChosen()
{
    auto const run = ChosenRun();
    // Export works from the list, so it runs only after OpenChosen has shown the run there; a
    // refused open exports nothing.
    if (!run || !OpenChosen())
        return;
    if (IsSellerList(*run))
        ExportSellers(m_session);
    else
        ExportBuyers(m_session);
}

void RunHistoryWindow::DeleteChosen()
{
    if (!m_session.run_recorder)
        return;
    QList<QTreeWidgetItem*> const chosen = m_list->selectedItems();
    if (chosen.isEmpty())
        return;
    Text const question
        = "确定要删除选中的"_gbk + DecimalText(chosen.size()) + "条采集记录吗？删除后不能恢复。"_gbk;
    if (m_session.desktop.ShowMessageBox(question, StyleYesNo | StyleInformation, "采集记录"_gbk, NoTimeLimit)
        != MessageBoxAnswer::Yes)
        return;
    bool some_live = false;
    // All deletions share one journal access. A failed DeleteRun ends the loop, leaving that row
    // and the rows after it in place.
    m_session.run_recorder->WithJournal([&](RunJournal& journal) {
        for (QTreeWidgetItem* item : chosen) {
            RunId const id = item->data(StartColumn, RunIdRole).toLongLong();
            auto const found = m_runs.find(id);
            // A run still being made (here or in another window) keeps its record.
            if (found != m_runs.end() && !found->second.end && IsRunLive(journal.Path(), id)) {
                some_live = true;
                continue;
            }
            if (!journal.DeleteRun(id))
                return false;
            m_runs.erase(id);
            // Deleting the item also removes its row from the list.
            delete item;
        }
        return true;
    });
    // The notice comes after the journal work, once for any number of live runs.
    if (some_live)
        m_session.desktop.ShowMessageBox(
            "正在采集的记录不能删除。"_gbk, StyleOk | StyleInformation, "采集记录"_gbk, NoTimeLimit);
}

}
