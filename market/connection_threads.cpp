/*
 * Implements the growing task queue: enqueue adds a task and starts a thread only when waiting
 * tasks outnumber idle threads, and each thread loops in Serve, taking tasks under the shared lock
 * until a shutdown finds the queue empty.
 */
#include "market/connection_threads.h"

namespace velmora::market {

ConnectionThreads::ConnectionThreads(std::size_t thread_limit)
    : m_thread_limit(thread_limit == 0 ? 1 : thread_limit)
{
}

ConnectionThreads::~ConnectionThreads()
{
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> task)
{
    std::lock_guard guard(m_lock);
    m_waiting.push_back(std::move(task));
    // With 2 idle threads and 3 waiting tasks, a third thread starts unless the limit is reached.
    if (m_idle < m_waiting.size() && m_threads.size() < m_thread_limit)
        m_threads.emplace_back([this] { Serve(); });
    m_task_arrived.notify_one();
}

void ConnectionThreads::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(m_lock);
        m_shutting_down = true;
        threads.swap(m_threads);
    }
    m_task_arrived.notify_all();
    for (auto& thread : threads)
        thread.join();
}

void ConnectionThreads::Serve()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        ++m_idle;
        m_task_arrived.wait(guard, [this] { return m_shutting_down || !m_waiting.empty(); });
        --m_idle;
        // Only a shutdown wakes a thread to an empty queue, so tasks still waiting at shutdown are
        // run first.
        if (m_waiting.empty())
            return;
        auto task = std::move(m_waiting.front());
        m_waiting.pop_front();
        guard.unlock();
        task();
        guard.lock();
    }
}

}
