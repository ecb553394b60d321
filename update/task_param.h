// The task record of the download component: what to fetch, where to write it, how long to
// wait, and where to report.
#pragma once

#include "text/gbk.h"
#include "update/download_event.h"

#include <filesystem>

namespace velmora {

// The time limits a task starts with.
constexpr int DefaultConnectTimeLimitMs = 20000;
constexpr int DefaultStallTimeLimitMs = 20000;

struct TaskParam {
    Text address; // the file to fetch, http:// or https://
    std::filesystem::path target_file; // where the bytes are written
    int connect_time_limit_ms {DefaultConnectTimeLimitMs}; // the longest wait for the connection
    int stall_time_limit_ms {
        DefaultStallTimeLimitMs}; // the transfer fails when no byte arrives for this long
    DownloadEventRoutine event_routine;
};

// Sets the members of the update download: the trimmed address, the target file, the time
// limits, and the event routine.
void PrepareUpdateTask(TaskParam& task, Text const& address, std::filesystem::path const& target_file,
    DownloadEventRoutine routine);

}
