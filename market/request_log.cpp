/*
 * Records incoming requests in a bounded, lock-guarded deque and hands out copies to readers.
 * Record stamps the arrival number, trims the body, drops the oldest entry past the cap and then
 * wakes any WaitFor. Of, All and WaitFor read under the same lock, and header lookups ignore ASCII
 * letter case.
 */
#include "market/request_log.h"

#include <algorithm>

namespace velmora::market {

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // Only the ASCII letters A–Z are folded; every other byte must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

std::string RecordedRequest::Header(std::string_view name) const
{
    // With a repeated header, the first match wins.
    for (auto const& [key, value] : headers) {
        if (SameLetters(key, name))
            return value;
    }
    return {};
}

bool RecordedRequest::HasHeader(std::string_view name) const
{
    return std::any_of(
        headers.begin(), headers.end(), [&](auto const& header) { return SameLetters(header.first, name); });
}

void RequestLog::Record(RecordedRequest request)
{
    {
        std::lock_guard guard(m_lock);
        // The number is taken under the lock, so numbers follow the deque's order and keep
        // counting after Clear or after old entries are dropped.
        request.sequence = m_next_sequence++;
        if (request.body.size() > LongestRecordedBody) {
            request.body.resize(LongestRecordedBody);
            request.body.shrink_to_fit();
        }
        m_requests.push_back(std::move(request));
        // Once the cap is passed, each new request drops the oldest one, so Of and WaitFor only
        // see the last 10000.
        if (m_requests.size() > MostRecordedRequests)
            m_requests.pop_front();
    }
    // The notification comes after the lock is released, so woken waiters can take the lock at
    // once.
    m_recorded.notify_all();
}

std::vector<RecordedRequest> RequestLog::Of(MarketHost host) const
{
    std::lock_guard guard(m_lock);
    std::vector<RecordedRequest> found;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(found),
        [&](auto const& request) { return request.host == host; });
    return found;
}

std::vector<RecordedRequest> RequestLog::All() const
{
    std::lock_guard guard(m_lock);
    return {m_requests.begin(), m_requests.end()};
}

void RequestLog::Clear()
{
    std::lock_guard guard(m_lock);
    m_requests.clear();
}

bool RequestLog::WaitFor(MarketHost host, std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock guard(m_lock);
    // The count is taken over what the deque holds now, so a Clear after requests arrived makes
    // WaitFor wait for new ones.
    return m_recorded.wait_for(guard, limit, [&] {
        return static_cast<std::size_t>(std::count_if(m_requests.begin(), m_requests.end(),
                   [&](auto const& request) { return request.host == host; }))
            >= count;
    });
}

} // namespace velmora::market
