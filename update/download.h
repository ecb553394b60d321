// The download component: a Download object runs one TaskParam task at a time on a thread
// of its own and reports through the task's event routine, called on that thread.
#pragma once

#include "update/task_param.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace velmora {

enum class DownloadState {
    Idle, // no task was added
    Running,
    Finished, // the last task ended with a DownloadFinished event
    Failed, // the last task ended with a DownloadFailed event, or was stopped
};

// The largest program file a download takes.
constexpr std::size_t LargestDownload = std::size_t {256} << 20;

// Only an http:// or https:// address with a host is fetched.
bool IsDownloadAddress(std::string_view address);

class Download {
public:
    Download();
    // Stops a running task and waits for its thread.
    ~Download();
    Download(Download const&) = delete;
    Download& operator=(Download const&) = delete;

    // Starts task on a thread of its own and returns at once. Refused (false) while a task
    // runs, and for an address that IsDownloadAddress does not accept.
    bool AddTask(TaskParam const& task);

    // The bytes of the running (or last) task written so far.
    std::int64_t BytesDone() const;
    DownloadState State() const;

    // Asks a running task to stop; it ends as failed and removes its partial file.
    void Stop();

    struct Progress;

private:
    void JoinEndedTask();

    std::shared_ptr<Progress> m_progress;
    std::thread m_thread;
    int m_task_count {0};
};

}
