// What a download task reports, on the download thread, in this order: started once the
// reply is good, progress as bytes arrive, then finished or failed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

// Why a download left no file.
enum class DownloadFault {
    Transfer, // no connection, a broken or silent one, a read past its time limit, a refused size
    Status, // the reply's status refused it (an error page, a host still busy)
    Incomplete, // the reply announced no length, or brought fewer or more bytes than it announced
    Target, // the target file could not be made or written
    Stopped, // the task was asked to stop
};

// No file: the target is removed.
struct DownloadFailed {
    DownloadFault fault {DownloadFault::Transfer};
    long http_status {0}; // of the reply that refused it; 0 when no reply did
    std::string reason; // in the transfer's own words, for a person to read
    std::int64_t bytes_done {0};
};

using DownloadEvent = std::variant<DownloadStarted, DownloadProgress, DownloadFinished, DownloadFailed>;

// The routine a task reports through: the task's number and the event.
using DownloadEventRoutine = std::function<void(int task, DownloadEvent const& event)>;

}
