// A busy server's replies (429 and 503) asked again after the wait they name, by both
// readers, made now or in the background, and the waits as the caller hears of them.
#include "support/loopback_server.h"
#include "support/test_pump.h"
#include "web/background_read.h"
#include "web/busy_retry.h"
#include "web/fetch_page.h"
#include "web/network_client.h"
#include "web/read_url.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::TestPump;

// More busy replies than any read asks again after.
constexpr int BusyForever = 1000;
// A date long past, for a Retry-After that asks for no wait.
constexpr char const* PastDate = "Sun, 06 Nov 1994 08:49:37 GMT";

enum class Reader { ReadPage, FetchPage, DirectInBackground, FetchInBackground };

bool InBackground(Reader reader)
{
    return reader == Reader::DirectInBackground || reader == Reader::FetchInBackground;
}

// A pump that counts the failures it is told of.
class FailureCountingPump final : public EventPump {
public:
    void RunPendingEvents() override { m_inner.RunPendingEvents(); }
    WakeReason WaitForSignalOrEvent(CompletionSignal& signal, std::chrono::milliseconds limit) override
    {
        return m_inner.WaitForSignalOrEvent(signal, limit);
    }
    void OnReadFailed(ReadFailure const& failure) override { failures.push_back(failure.reason); }

    std::vector<std::string> failures;
    TestPump& Inner() { return m_inner; }

private:
    TestPump m_inner;
};

class BusyRetryTest : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        // Busy for the first m_busy_replies requests, then the page.
        auto busy = [this](int status, char const* retry_after) {
            return [this, status, retry_after](httplib::Request const&, httplib::Response& response) {
                if (++m_requests <= m_busy_replies) {
                    response.status = status;
                    if (retry_after)
                        response.set_header("Retry-After", retry_after);
                    response.set_content("busy", "text/plain");
                    return;
                }
                response.set_content("the page", "text/plain");
            };
        };
        m_server.Routes().Get("/429-after-0", busy(429, "0"));
        m_server.Routes().Get("/429-after-1", busy(429, "1"));
        m_server.Routes().Get("/429-after-10", busy(429, "10"));
        m_server.Routes().Get("/503-after-a-past-date", busy(503, PastDate));
        m_server.Routes().Get("/429-after-600", busy(429, "600"));
        m_server.Routes().Get("/503", busy(503, nullptr));
        m_server.Routes().Get("/500", busy(500, nullptr));
        m_server.Start();
        // Every host's pace starts afresh, as at the start of a run.
        NetworkClient::Shared().Begin({});
        // One second of waiting lasts a millisecond here; the waits heard are in seconds.
        m_hooks.policy.second_length = 1ms;
        m_hooks.policy.wait_budget = 100s;
        m_hooks.on_wait = [this](std::chrono::seconds wait) { m_waits.push_back(wait.count()); };
    }

    PageRead Read(EventPump& pump, std::string const& path)
    {
        std::string url = m_server.Url(path);
        switch (GetParam()) {
        case Reader::FetchPage:
            return FetchPage(pump, url, {.retry = m_hooks});
        case Reader::ReadPage:
            return ReadPage(pump, url, AgentChoice::Default, {}, m_hooks);
        case Reader::DirectInBackground:
            return ReadInBackground(pump, PageReader::Direct, url);
        case Reader::FetchInBackground:
            return ReadInBackground(pump, PageReader::Fetch, url);
        }
        return {};
    }

    // The caller of a background read: waits for it with events running, passes a stop on
    // as it sees one, and takes the read.
    PageRead ReadInBackground(EventPump& pump, PageReader reader, std::string const& url)
    {
        BackgroundRead read(reader, url, m_hooks);
        while (!read.Done().IsSet()) {
            pump.WaitForSignalOrEvent(read.Done(), 10ms);
            pump.RunPendingEvents();
            if (m_hooks.stop_requested && m_hooks.stop_requested())
                read.PassOnStop();
        }
        return read.Take(pump, m_hooks);
    }

    LoopbackServer m_server;
    std::atomic<int> m_requests {0};
    int m_busy_replies {0};
    RetryHooks m_hooks;
    std::vector<long long> m_waits;
};

TEST_P(BusyRetryTest, BusyRepliesAreAskedAgainAfterTheirWait)
{
    struct Case {
        char const* path;
        int busy_replies;
        std::vector<long long> waits; // as the caller heard of them
        int requests;
        long status;
        std::optional<std::string> failure;
    };
    for (Case const& c : {
             Case {"/429-after-1", 2, {1, 1}, 3, 200, std::nullopt},
             // A wait of nothing, or until a time past, is no usable wait: 2 s, doubling.
             Case {"/429-after-0", 3, {2, 4, 8}, 4, 200, std::nullopt},
             Case {"/503-after-a-past-date", 1, {2}, 2, 200, std::nullopt},
             // However long the budget lasts, a read gives up after so many busy replies.
             Case {"/429-after-1", BusyForever, std::vector<long long>(BusyRepliesPerRead - 1, 1),
                 BusyRepliesPerRead, 429, "HTTP 429"},
             // Without a Retry-After: 2 s, doubling; once the next wait would pass the wait
             // budget (100 s here) the busy reply stands.
             Case {"/503", 10, {2, 4, 8, 16, 32}, 6, 503, "HTTP 503"},
             // Never more than a minute, whatever the server asks for.
             Case {"/429-after-600", 1, {60}, 2, 200, std::nullopt},
             // Other error statuses are not asked again.
             Case {"/500", 1, {}, 1, 500, "HTTP 500"},
         }) {
        m_requests = 0;
        m_busy_replies = c.busy_replies;
        m_waits.clear();
        // Each case meets the host afresh, not at the pace the cases before it taught.
        NetworkClient::Shared().Begin({});
        FailureCountingPump pump;
        PageRead read = Read(pump, c.path);
        EXPECT_EQ(m_waits, c.waits) << c.path;
        EXPECT_EQ(m_requests, c.requests) << c.path;
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.failure, c.failure) << c.path;
        EXPECT_EQ(read.body, c.failure ? "busy" : "the page") << c.path;
        // The pump hears of the read's end only, once, when it failed.
        EXPECT_EQ(
            pump.failures, c.failure ? std::vector<std::string> {*c.failure} : std::vector<std::string> {})
            << c.path;
    }
}

TEST_P(BusyRetryTest, AStopDuringTheWaitEndsTheReadAsFailed)
{
    m_busy_replies = 10;
    m_hooks.policy.second_length = 1s; // a wait the test would notice if it ran its course
    struct Case {
        char const* path;
        long long wait;
    };
    for (Case const& c : {Case {"/429-after-600", 60}, Case {"/429-after-0", 2}}) {
        m_requests = 0;
        m_waits.clear();
        bool stopped = false;
        m_hooks.stop_requested = [&] { return stopped; };
        FailureCountingPump pump;
        // Window events keep coming while the read waits; the third one is a stop click.
        pump.Inner().SetEventEvery(5ms);
        m_hooks.on_wait = [&](std::chrono::seconds wait) {
            m_waits.push_back(wait.count());
            pump.Inner().OnCall(pump.Inner().RunCount() + 3, [&] { stopped = true; });
        };
        // A background read tells of its waits when it is taken: the stop comes while it waits.
        if (InBackground(GetParam()))
            pump.Inner().OnCall(3, [&] { stopped = true; });
        PageRead read = Read(pump, c.path);
        EXPECT_EQ(m_waits, std::vector<long long> {c.wait}) << c.path;
        EXPECT_EQ(m_requests, 1) << c.path;
        EXPECT_EQ(read.status, 429) << c.path;
        EXPECT_EQ(read.failure, "HTTP 429") << c.path;
        EXPECT_EQ(pump.failures, std::vector<std::string> {"HTTP 429"}) << c.path;
        NetworkClient::Shared().Begin({});
    }
}

// Once a wait the host asks for is more than the budget has left, the reads to that host fail
// without waiting for it: the one answered busy with its reply, those after it at once.
TEST_P(BusyRetryTest, AReadToAHostPausedBeyondTheBudgetFailsAtOnce)
{
    m_busy_replies = BusyForever;
    m_hooks.policy.second_length = 1s; // a pause the second read would have to wait out
    m_hooks.budget = std::make_shared<WaitBudget>(5s);
    FailureCountingPump pump;
    PageRead const busy = Read(pump, "/429-after-10");
    EXPECT_EQ(busy.failure, "HTTP 429");
    PageRead const refused = Read(pump, "/429-after-10");
    EXPECT_EQ(refused.failure, "the server asked to wait and the wait budget is spent");
    EXPECT_EQ(m_requests, 1);
    EXPECT_EQ(m_waits, std::vector<long long> {});
    EXPECT_EQ(pump.failures, (std::vector<std::string> {"HTTP 429", *refused.failure}));
}

INSTANTIATE_TEST_SUITE_P(BothReaders, BusyRetryTest,
    ::testing::Values(
        Reader::ReadPage, Reader::FetchPage, Reader::DirectInBackground, Reader::FetchInBackground),
    [](auto const& info) {
        switch (info.param) {
        case Reader::ReadPage:
            return "ReadPage";
        case Reader::FetchPage:
            return "FetchPage";
        case Reader::DirectInBackground:
            return "DirectInBackground";
        case Reader::FetchInBackground:
            return "FetchInBackground";
        }
        return "";
    });

// Two reads to one host answered busy in the same pause: the second asks for a longer one,
// which the budget pays for as the first's.
TEST(BusyRetries, ABusyReplyThatLengthensAPauseCostsTheBudgetTheLengthening)
{
    NetworkClient::Shared().Begin({});
    std::string const address = "http://127.0.0.1:9/page";
    RetryHooks hooks;
    hooks.budget = std::make_shared<WaitBudget>(5s);
    BusyRetries first(address, hooks);
    BusyRetries second(address, hooks);
    auto const busy = [](char const* retry_after) {
        return ReadAttempt {.read = {.status = 429,
                                .header_text = std::string("HTTP/1.1 429 Too Many\r\nRetry-After: ")
                                    + retry_after + "\r\n\r\n",
                                .failure = "HTTP 429"}};
    };
    ASSERT_FALSE(NetworkClient::Shared().TryTurn(first.Host()));
    ASSERT_FALSE(NetworkClient::Shared().TryTurn(second.Host()));
    // 2 s of the 5: asked again after the pause.
    EXPECT_FALSE(first.AfterTry(busy("2")));
    // 6 s from now lengthens the pause by 4 s and more, beyond the 3 s left.
    std::optional<PageRead> const given_up = second.AfterTry(busy("6"));
    ASSERT_TRUE(given_up);
    EXPECT_EQ(given_up->status, 429);
    NetworkClient::Shared().Begin({});
}

TEST(RetryAfter, ReadsSecondsAndDates)
{
    // Sun, 06 Nov 1994 08:49:37 GMT
    auto const now = std::chrono::system_clock::from_time_t(784111777);
    struct Case {
        char const* headers;
        std::optional<long long> seconds;
    };
    for (Case const& c : {
             Case {"HTTP/1.1 429 Too Many\r\nRetry-After: 7\r\n\r\n", 7},
             Case {"HTTP/1.1 503 Busy\r\nretry-after:   0  \r\n\r\n", 0},
             Case {"HTTP/1.1 503 Busy\r\nRetry-After: Sun, 06 Nov 1994 08:50:07 GMT\r\n\r\n", 30},
             Case {"HTTP/1.1 503 Busy\r\nRetry-After: Sunday, 06-Nov-94 08:49:47 GMT\r\n\r\n", 10},
             // A date already past: ask again at once.
             Case {"HTTP/1.1 503 Busy\r\nRetry-After: Sun, 06 Nov 1994 08:00:00 GMT\r\n\r\n", 0},
             Case {"HTTP/1.1 503 Busy\r\nRetry-After: soon\r\n\r\n", std::nullopt},
             Case {"HTTP/1.1 503 Busy\r\nRetry-After: -5\r\n\r\n", std::nullopt},
             Case {"HTTP/1.1 503 Busy\r\n\r\n", std::nullopt},
             // Later than the clock's nanoseconds reach: counted in seconds all the same.
             Case {"HTTP/1.1 503 Busy\r\nRetry-After: Fri, 31 Dec 9999 23:59:59 GMT\r\n\r\n",
                 253402300799LL - 784111777LL},
         }) {
        auto const wait = RetryAfter(c.headers, now);
        EXPECT_EQ(wait ? std::optional(wait->count()) : std::nullopt, c.seconds) << c.headers;
    }
}

}
}
