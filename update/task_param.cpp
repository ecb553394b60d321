/*
 * Fills a TaskParam for the update download, trimming the address and replacing the default
 * 20-second limits with a 5-second connect and 10-second stall limit.
 */
#include "update/task_param.h"

#include "text/spaces.h"

namespace velmora {

namespace {

constexpr int UpdateConnectTimeLimitMs = 5000;
constexpr int UpdateStallTimeLimitMs = 10000;

}

void PrepareUpdateTask(TaskParam& task, Text const& address, std::filesystem::path const& target_file,
    DownloadEventRoutine routine)
{
    task.address = TrimSpaces(address);
    task.target_file = target_file;
    task.connect_time_limit_ms = UpdateConnectTimeLimitMs;
    task.stall_time_limit_ms = UpdateStallTimeLimitMs;
    task.event_routine = std::move(routine);
}

}
