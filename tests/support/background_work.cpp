/*
 * Polls a condition every 5 ms against a steady-clock deadline; the two public waits poll the
 * fetch count and a download's state through it.
 */
#include "support/background_work.h"

#include "web/fetch_worker.h"

#include <functional>
#include <thread>

namespace velmora::testing {

namespace {

constexpr std::chrono::milliseconds WorkPollInterval {5};

bool BecomesTrueWithin(std::function<bool()> const& condition, std::chrono::milliseconds limit)
{
    auto const deadline = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the deadline, so a condition already true wins even with a
    // zero limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(WorkPollInterval);
    }
    return true;
}

}

bool WaitForFetchWorkers(std::chrono::milliseconds limit)
{
    return BecomesTrueWithin([] { return FetchesInProgress() == 0; }, limit);
}

bool WaitUntilDownloadEnded(Download const& download, std::chrono::milliseconds limit)
{
    return BecomesTrueWithin([&] { return download.State() != DownloadState::Running; }, limit);
}

}
