// What a download task reports, on the download thread, in this order: started once the
// reply is good, progress as bytes arrive, then finished or failed.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

namespace velmora {

// The reply is good and its bytes begin.
struct DownloadStarted {
    std::int64_t total_size; // as the reply announced it
};

// More bytes arrived and are written.
struct DownloadProgress {
    std::int64_t total_size;
    std::int64_t bytes_done;
};

// The whole file is in the target: a 2xx reply, not empty, and as many bytes as announced.
struct DownloadFinished {
    std::int64_t bytes;
};

// No file: the target is removed. Either the transfer broke off (transfer_error holds
// libcurl's code) or the reply's status refused it (http_status, transfer_error 0).
struct DownloadFailed {
    long transfer_error {0};
    long http_status {0};
    std::int64_t bytes_done {0};
};

using DownloadEvent = std::variant<DownloadStarted, DownloadProgress, DownloadFinished, DownloadFailed>;

// The routine a task reports through: the task's number and the event.
using DownloadEventRoutine = std::function<void(int task, DownloadEvent const& event)>;

}
