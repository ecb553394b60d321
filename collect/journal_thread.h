// The thread that works on run journals, one for the whole program, started with the first
// journal and kept until the program ends (a thread made and ended for every run costs more
// than the journal's own work). Work is handed over and done there one piece after another, in
// the order it was handed, so that opening a journal and recording the start of a run overlap
// with the reading of the run's first page instead of holding it up.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace velmora {

class JournalThread {
public:
    static JournalThread& Shared();

    // Hands work over and returns at once. When no thread can be started, the work is done
    // at once on the calling thread: the journal is slower then, never lost.
    void Hand(std::function<void()> work);

    // Waits until the work handed over so far is done.
    void WaitForHandedWork();

private:
    JournalThread() = default;
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::deque<std::function<void()>> m_work;
    bool m_started {false};
    bool m_cannot_start {false};
};

}
