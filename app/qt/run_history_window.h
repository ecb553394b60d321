// The run history (采集记录): a window of its own that lists the journal's runs, newest first
// (start in local time, kind, keyword or address, rows, how it ended), and opens a run's rows
// into its list as a restore does, exports them through the list's own export, or deletes runs;
// 关闭 or Esc closes it.
// The list reads the journal a page of runs at a time, the next page when it is scrolled to its
// end; a run's rows are read only when it is opened.
#pragma once

#ifndef Q_MOC_RUN
#include "collect/run_journal.h"
#include "form/session.h"
#endif

#include <QWidget>

#include <map>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace velmora {

class RunHistoryWindow final : public QWidget {
public:
    // A window of its own, over parent (the main window); the runs of session's recorder.
    RunHistoryWindow(Session& session, QWidget* parent);

    QTreeWidget* List() const { return m_list; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* CloseButton() const { return m_close; }

private:
    // Adds the next page of older runs to the list; nothing once the oldest is there.
    void ReadNextPage();
    // Reads more runs while the list's end is in sight.
    void ReadWhileEndShows();
    std::optional<RunSummary> ChosenRun() const;
    // Shows the chosen run in its list of the main window; false when there is none or it may
    // not be shown now.
    bool OpenChosen();
    void ExportChosen();
    void DeleteChosen();

    Session& m_session;
    QTreeWidget* m_list {nullptr};
    QPushButton* m_open {nullptr};
    QPushButton* m_export {nullptr};
    QPushButton* m_delete {nullptr};
    QPushButton* m_close {nullptr};
    std::map<RunId, RunSummary> m_runs;
    std::optional<RunId> m_oldest_read;
    bool m_all_read {false};
};

}
