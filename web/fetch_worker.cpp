#include "web/fetch_worker.h"

#include "text/decimal.h"
#include "text/letter_case.h"
#include "text/spaces.h"
#include "web/address_parts.h"
#include "web/cookie_store.h"
#include "web/request_headers.h"
#include "web/transfer_multi.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// How long the worker's wait for bytes lasts before it looks again; a new request or a
// cut-off wakes it at once.
constexpr std::chrono::milliseconds WorkerPollSlice {1000};

HttpRequest TransferFor(PageRequest const& request, AddressParts const& parts)
{
    HttpRequest http;
    std::int64_t port = parts.port == 0 ? DefaultHttpPort : parts.port;
    http.url = "http://" + parts.host + ":" + DecimalText(port) + EscapeForRequestLine(parts.path);
    http.verb = request.verb;
    http.user_agent = FetchAgent;
    // Without a proxy of its own the request takes the program's (see proxy_setting.h).
    http.proxy_route = ProxyRoute::System;
    if (!RemoveSpaces(request.proxy).empty()) {
        http.proxy_route = ProxyRoute::FromList;
        http.proxy_list = "http=" + request.proxy;
    }
    if (!RemoveSpaces(request.user_name).empty())
        http.user_name = request.user_name;
    if (!RemoveSpaces(request.password).empty())
        http.password = request.password;
    // With cookie text the shared store's cookies go along too and the reply's are stored;
    // without it the request carries no cookie and stores none by itself.
    if (!TrimSpaces(request.cookie_text).empty()) {
        http.cookies = CookieUse::SharedStore;
        http.cookie_text = request.cookie_text;
    }
    http.header_lines = HeaderLines(
        CompleteRequestHeaders(request.extra_headers, request.url, request.verb, request.post_data));
    // A POST body goes out with the headers, without waiting for "100 Continue".
    http.header_lines.emplace_back("Expect:");
    // A POST without data carries no Content-Type: libcurl would add the form type by itself.
    if (request.verb == HttpVerb::Post && request.post_data.empty()
        && !HasHeaderLine(request.extra_headers, "Content-Type"))
        http.header_lines.emplace_back("Content-Type:");
    if (request.verb == HttpVerb::Post)
        http.body = request.post_data;
    return http;
}

}

bool CopyReplyCookies(std::string_view header_text, std::string_view host)
{
    // A cookie belongs to a host; without one it would be stored for no domain at all.
    if (!IsHostName(host))
        return false;
    return StoreReplyCookies(header_text, "http://" + std::string(host));
}

namespace {

// One transfer of the worker and the channel it answers.
struct FetchJob {
    SharedPageChannel channel;
    Text host;
    std::unique_ptr<HttpTransfer> transfer;
};

// The worker thread and what it is handed. Never destroyed, so that the thread may go on
// waiting while the program ends.
class Worker {
public:
    static Worker& Shared()
    {
        static Worker* const worker = new Worker();
        return *worker;
    }

    bool Hand(SharedPageChannel channel)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!StartLocked())
                return false;
            m_handed.push_back(std::move(channel));
            ++m_in_progress;
        }
        m_multi.Wakeup();
        return true;
    }

    bool HandJob(std::shared_ptr<WorkerJob> job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!StartLocked())
                return false;
            m_handed_jobs.push_back(std::move(job));
        }
        m_multi.Wakeup();
        return true;
    }

    void Wake() { m_multi.Wakeup(); }

    std::size_t InProgress() const { return m_in_progress.load(); }

private:
    // With the mutex held: starts the thread when it does not run yet; false when it cannot.
    bool StartLocked()
    {
        if (m_started)
            return true;
        try {
            std::thread([this] { Loop(); }).detach();
        } catch (std::system_error const&) {
            return false;
        }
        m_started = true;
        return true;
    }

    void Loop()
    {
        std::vector<FetchJob> jobs;
        std::vector<std::shared_ptr<WorkerJob>> other_jobs;
        for (;;) {
            TakeHanded(jobs);
            {
                std::lock_guard lock(m_mutex);
                std::move(m_handed_jobs.begin(), m_handed_jobs.end(), std::back_inserter(other_jobs));
                m_handed_jobs.clear();
            }
            m_multi.Perform();
            std::erase_if(jobs, [this](FetchJob& job) { return Conclude(job); });
            // In the order they were handed: the first to ask for a host's turn gets it first.
            // A job that ended may have freed a turn for one before it: look again at once.
            bool const any_ended
                = std::erase_if(other_jobs, [this](auto const& job) { return job->Step(m_multi); }) > 0;
            std::chrono::milliseconds slice = any_ended ? std::chrono::milliseconds::zero() : WorkerPollSlice;
            for (auto const& job : other_jobs)
                slice = std::min(slice, job->NextStep());
            m_multi.Poll(slice);
        }
    }

    // Starts the transfers of the channels handed over since the last look.
    void TakeHanded(std::vector<FetchJob>& jobs)
    {
        std::vector<SharedPageChannel> handed;
        {
            std::lock_guard lock(m_mutex);
            handed.swap(m_handed);
        }
        for (auto& channel : handed) {
            auto request = channel->TakeRequest();
            Text host;
            auto http = request ? FetchTransferRequest(*request, host) : std::nullopt;
            // An address that cannot be connected to: the transfer ends without a reply.
            if (!http) {
                Done(*channel);
                continue;
            }
            auto transfer = std::make_unique<HttpTransfer>(*http);
            if (!transfer->Start(m_multi, &channel->Stop())) {
                Done(*channel);
                continue;
            }
            jobs.push_back({std::move(channel), std::move(host), std::move(transfer)});
        }
    }

    // Writes the reply of a transfer that has ended, or drops one that was cut off; true when
    // the job is over.
    bool Conclude(FetchJob& job)
    {
        std::optional<TransferEnd> end = job.transfer->End();
        if (!end)
            return false;
        TransferEnd const finished = job.transfer->Finish(m_multi, *end);
        if (finished != TransferEnd::Stopped) {
            HttpTransfer& transfer = *job.transfer;
            PageReply reply {transfer.HeaderText(), std::move(transfer.Body()), transfer.Status(),
                transfer.FailureText(), false, transfer.WasResetBeforeReply()};
            job.channel->FinishAndWriteReply(std::move(reply), [&](PageReply& written) {
                written.stored_cookies = CopyReplyCookies(written.header_text, job.host);
            });
        }
        job.transfer.reset();
        Done(*job.channel);
        return true;
    }

    void Done(PageChannel& channel)
    {
        --m_in_progress;
        channel.Finished().Set();
    }

    TransferMulti m_multi;
    std::mutex m_mutex;
    std::vector<SharedPageChannel> m_handed;
    std::vector<std::shared_ptr<WorkerJob>> m_handed_jobs;
    bool m_started {false};
    std::atomic<std::size_t> m_in_progress {0};
};

}

bool HandToWorker(std::shared_ptr<WorkerJob> job)
{
    return Worker::Shared().HandJob(std::move(job));
}

void WakeWorker()
{
    Worker::Shared().Wake();
}

std::optional<HttpRequest> FetchTransferRequest(PageRequest const& request, Text& host)
{
    AddressParts parts = SplitAddress(request.url);
    // A host that is no host name, or a port beyond the range, cannot be connected to.
    if (!IsHostName(parts.host) || parts.port < 0 || parts.port > HighestPort)
        return std::nullopt;
    host = parts.host;
    return TransferFor(request, parts);
}

bool FetchWorker(SharedPageChannel channel)
{
    return Worker::Shared().Hand(std::move(channel));
}

std::size_t FetchesInProgress()
{
    return Worker::Shared().InProgress();
}

}
