// The threads that serve a host's connections.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::market {

// A task queue for the server that grows a thread for each connection it is handed while every
// thread it has is busy, up to `thread_limit`. A fixed pool of a few threads lets a few clients
// that send their headers slowly (one line every few seconds keeps within the read time limit)
// hold every thread, so that nobody else is answered. Threads that are idle wait for the next
// connection; only beyond the limit do connections wait for a thread.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(std::size_t thread_limit);
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> task) override;

    // Lets the threads finish the connections they serve and the waiting ones, then joins them.
    void shutdown() override;

private:
    void Serve();

    std::size_t const m_thread_limit;
    std::mutex m_lock;
    std::condition_variable m_task_arrived;
    std::deque<std::function<void()>> m_waiting;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_shutting_down = false;
};

}
