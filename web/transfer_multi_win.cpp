/*
 * Backs TransferMulti on Windows with a Drive in place of a library handle. Each HttpTransfer runs
 * on its own thread. The driver thread keeps a list of running transfers. Perform asks each
 * transfer whether it has ended. Poll sleeps on a condition variable until Wakeup sets a flag or
 * the limit passes.
 */
#include "web/transfer_multi.h"

#include "web/http_transfer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace velmora {
namespace {

// The transfers one thread drives, each on a thread of its own, and the driver's wait.
struct Drive {
    std::mutex mutex;
    std::condition_variable wake;
    // Set by Wakeup and cleared by Poll, under the mutex.
    bool woken {false};
    std::vector<HttpTransfer*> running; // the driver's thread only
};

Drive& DriveOf(void* multi)
{
    return *static_cast<Drive*>(multi);
}

}

TransferMulti::TransferMulti()
    : m_multi(new Drive())
{
}

TransferMulti::~TransferMulti()
{
    delete static_cast<Drive*>(m_multi);
}

TransferMulti& TransferMulti::ForThisThread()
{
    thread_local TransferMulti multi;
    return multi;
}

bool TransferMulti::Add(HttpTransfer& transfer)
{
    if (!transfer.Begin(*this))
        return false;
    DriveOf(m_multi).running.push_back(&transfer);
    return true;
}

void TransferMulti::Remove(HttpTransfer& transfer)
{
    transfer.Withdraw(*this);
    std::erase(DriveOf(m_multi).running, &transfer);
}

bool TransferMulti::Perform()
{
    auto& running = DriveOf(m_multi).running;
    // Collect yields a result only for a transfer that has ended. That transfer is told through
    // Ended and dropped from the list; the others stay.
    std::erase_if(running, [](HttpTransfer* transfer) {
        std::optional<int> const result = transfer->Collect();
        if (result)
            transfer->Ended(*result);
        return result.has_value();
    });
    return true;
}

void TransferMulti::Poll(std::chrono::milliseconds limit)
{
    Drive& drive = DriveOf(m_multi);
    std::unique_lock lock(drive.mutex);
    // The predicate is checked before waiting, so a Wakeup made before Poll began ends this Poll
    // at once and is not lost.
    drive.wake.wait_for(lock, limit, [&] { return drive.woken; });
    drive.woken = false;
}

void TransferMulti::Wakeup()
{
    Drive& drive = DriveOf(m_multi);
    std::lock_guard lock(drive.mutex);
    // Setting the flag under the mutex keeps the wake from landing between Poll's check and its
    // wait.
    drive.woken = true;
    drive.wake.notify_all();
}

}
