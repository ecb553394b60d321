#include "collect/journal_thread.h"

#include <system_error>
#include <thread>

namespace velmora {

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

void JournalThread::Serve()
{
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
