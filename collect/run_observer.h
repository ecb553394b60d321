// What a run tells of itself as it goes: where it starts, each status-log line, each row it
// makes, each page it finishes and how it ends. The front ends take these events: the window
// puts rows into its list and lines into its status log, the command line writes them out,
// the journal keeps them.
#pragma once

#include "text/gbk.h"

#include <vector>

namespace velmora {

struct Run;

// One row as a collector makes it: its number (column 0, 1-based) and its cells from column 1
// on, as many as its collector's list has columns after the number.
struct ResultRow {
    int number {0};
    std::vector<Text> cells;

    friend bool operator==(ResultRow const&, ResultRow const&) = default;
};

enum class RunEnd {
    Stopped, // the stop test found the run asked to stop: "已经停止采集。。。"
    Finished, // the last page, or the collector's own end, with the end lines
    HandedOver, // page 1 handed the run to another collector, which goes on with it
};

class RunObserver {
public:
    virtual ~RunObserver() = default;

    // The run has begun: its fields were reset and its first line logged.
    virtual void RunStarted(Run const&) { }
    // A line of the status log, without the log's own decoration.
    virtual void LogLine(Run const&, Text const& line) { }
    // A row was made (RowCounter already counts it).
    virtual void RowMade(Run const&, ResultRow const&) { }
    // The entries of page CurrentPage have all gone through the entry pipeline.
    virtual void PageEnded(Run const&) { }
    // The run is over (Stopped or Finished); its end lines are logged. A handover is no end:
    // the collector it goes to tells the end.
    virtual void RunEnded(Run const&, RunEnd) { }
};

// Tells every observer of the list each event, in the order of the list.
class RunObservers final : public RunObserver {
public:
    RunObservers(std::vector<RunObserver*> observers)
        : m_observers(std::move(observers))
    {
    }

    void RunStarted(Run const& run) override
    {
        for (RunObserver* observer : m_observers)
            observer->RunStarted(run);
    }
    void LogLine(Run const& run, Text const& line) override
    {
        for (RunObserver* observer : m_observers)
            observer->LogLine(run, line);
    }
    void RowMade(Run const& run, ResultRow const& row) override
    {
        for (RunObserver* observer : m_observers)
            observer->RowMade(run, row);
    }
    void PageEnded(Run const& run) override
    {
        for (RunObserver* observer : m_observers)
            observer->PageEnded(run);
    }
    void RunEnded(Run const& run, RunEnd how) override
    {
        for (RunObserver* observer : m_observers)
            observer->RunEnded(run, how);
    }

private:
    std::vector<RunObserver*> m_observers;
};

}
