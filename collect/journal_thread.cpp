#include "collect/journal_thread.h"

#include <future>
#include <memory>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace velmora {

namespace {

// The journal thread gives way to the run: woken to open a journal, it would otherwise take the
// processor from the run that woke it (measured: a quarter of a millisecond per run), while the
// run needs the journal only at the end of its first page.
void GiveWay()
{
#ifdef __linux__
    constexpr int JournalNiceness = 10;
    // Raising one's own niceness is always allowed.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), JournalNiceness);
#endif
}

}

JournalThread& JournalThread::Shared()
{
    // Never destroyed, so that the thread may go on waiting while the program ends.
    static JournalThread* const thread = new JournalThread();
    return *thread;
}

void JournalThread::Hand(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_started && !m_cannot_start) {
            try {
                std::thread([this] { Serve(); }).detach();
                m_started = true;
            } catch (std::system_error const&) {
                m_cannot_start = true;
            }
        }
        if (m_started) {
            m_work.push_back(std::move(work));
            work = nullptr;
        }
    }
    if (work)
        work();
    else
        m_handed.notify_one();
}

void JournalThread::WaitForHandedWork()
{
    // Shared with the thread, so that the promise outlives both the wait and the work.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    Hand([done] { done->set_value(); });
    finished.wait();
}

void JournalThread::Serve()
{
    GiveWay();
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_handed.wait(lock, [this] { return !m_work.empty(); });
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work();
    }
}

}
