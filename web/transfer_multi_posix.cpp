/*
 * Backs TransferMulti with one libcurl multi handle. The multi handle caps its idle connections at
 * KeptConnections. If curl_multi_init fails, the handle stays null: Perform then returns false,
 * and Poll and Wakeup do nothing. Adding and removing transfers is left to the HttpTransfer
 * itself, through Begin and Withdraw.
 */
#include "web/transfer_multi.h"

#include "web/http_transfer.h"

#include <curl/curl.h>

namespace velmora {
namespace {

CURLM* Multi(void* handle)
{
    return static_cast<CURLM*>(handle);
}

}

TransferMulti::TransferMulti()
{
    // Readies libcurl before any handle is made.
    EnsureCurlReady();
    m_multi = curl_multi_init();
    if (m_multi)
        curl_multi_setopt(Multi(m_multi), CURLMOPT_MAXCONNECTS, KeptConnections);
}

TransferMulti::~TransferMulti()
{
    if (m_multi)
        curl_multi_cleanup(Multi(m_multi));
}

// One instance per thread, destroyed when the thread exits, so its connection cache lasts for the
// thread's life.
TransferMulti& TransferMulti::ForThisThread()
{
    thread_local TransferMulti multi;
    return multi;
}

bool TransferMulti::Add(HttpTransfer& transfer)
{
    return transfer.Begin(*this);
}

void TransferMulti::Remove(HttpTransfer& transfer)
{
    transfer.Withdraw(*this);
}

bool TransferMulti::Perform()
{
    if (!m_multi)
        return false;
    int running = 0;
    if (curl_multi_perform(Multi(m_multi), &running) != CURLM_OK)
        return false;
    int queued = 0;
    // Drains every queued message; only CURLMSG_DONE ones report an ended transfer.
    while (CURLMsg* message = curl_multi_info_read(Multi(m_multi), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        HttpTransfer* transfer = nullptr;
        // The easy handle's private pointer leads back to its HttpTransfer; a null pointer is
        // skipped.
        if (curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer) == CURLE_OK && transfer)
            transfer->Ended(message->data.result);
    }
    return true;
}

void TransferMulti::Poll(std::chrono::milliseconds limit)
{
    if (m_multi)
        curl_multi_poll(Multi(m_multi), nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

void TransferMulti::Wakeup()
{
    if (m_multi)
        curl_multi_wakeup(Multi(m_multi));
}

}
