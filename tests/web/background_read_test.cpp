// A read made in the background: it waits for its host's turn like any other read, may be
// dropped before it goes out, and a cut-off ends it wherever it is and gives its turn back.
#include "support/loopback_server.h"
#include "support/test_pump.h"
#include "web/background_read.h"
#include "web/network_client.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::TestPump;

// Far longer than any test waits: a held request is never answered within a test.
constexpr std::chrono::seconds HoldLimit {100};
constexpr std::chrono::milliseconds HoldLook {5};

class BackgroundReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        // "/held" answers once the test lets it go; "/page" at once.
        m_server.Routes().Get("/held", [this](httplib::Request const&, httplib::Response& response) {
            ++m_held_requests;
            auto const until = std::chrono::steady_clock::now() + HoldLimit;
            while (!m_let_go && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(HoldLook);
            response.set_content("held page", "text/plain");
        });
        m_server.Routes().Get("/busy", [](httplib::Request const&, httplib::Response& response) {
            response.status = 429;
            response.set_header("Retry-After", "100000");
            response.set_content("busy", "text/plain");
        });
        m_server.Routes().Get("/page", [this](httplib::Request const&, httplib::Response& response) {
            ++m_page_requests;
            response.set_content("the page", "text/plain");
        });
        m_server.Start();
        // One request at a time to the host: a second read waits for the first one's turn.
        NetworkClient::Shared().Begin({.pace = {.connections = 1}});
    }

    void TearDown() override { m_let_go = true; }

    // Waits with events running until the read is done.
    void WaitFor(BackgroundRead& read)
    {
        while (!read.Done().IsSet()) {
            m_pump.WaitForSignalOrEvent(read.Done(), 10ms);
            m_pump.RunPendingEvents();
        }
    }

    // Waits until the server has had the held request.
    void UntilHeld()
    {
        while (m_held_requests == 0)
            std::this_thread::sleep_for(HoldLook);
    }

    LoopbackServer m_server;
    TestPump m_pump;
    std::atomic<int> m_held_requests {0};
    std::atomic<int> m_page_requests {0};
    std::atomic<bool> m_let_go {false};
    RetryHooks m_hooks;
};

TEST_F(BackgroundReadTest, AReadWaitingForItsTurnIsDroppedOrCutOffBeforeItGoesOut)
{
    enum class Action { Drop, CutOff };
    for (Action const action : {Action::Drop, Action::CutOff}) {
        SCOPED_TRACE(action == Action::Drop ? "dropped" : "cut off");
        NetworkClient::Shared().Begin({.pace = {.connections = 1}});
        m_let_go = false;
        m_held_requests = 0;
        m_page_requests = 0;
        BackgroundRead first(PageReader::Fetch, m_server.Url("/held"), m_hooks);
        UntilHeld();
        BackgroundRead waiting(PageReader::Fetch, m_server.Url("/page"), m_hooks);
        if (action == Action::Drop)
            EXPECT_TRUE(waiting.DropIfWaiting());
        else
            waiting.CutOff();
        WaitFor(waiting);
        EXPECT_TRUE(waiting.IsEmpty());
        // Once the first read is over, the host has its turn free, and still no request for
        // the dropped read goes out.
        m_let_go = true;
        WaitFor(first);
        EXPECT_EQ(first.Take(m_pump, m_hooks).body, "held page");
        BackgroundRead after(PageReader::Fetch, m_server.Url("/page"), m_hooks);
        WaitFor(after);
        EXPECT_EQ(after.Take(m_pump, m_hooks).body, "the page");
        EXPECT_EQ(m_page_requests, 1);
    }
}

TEST_F(BackgroundReadTest, ACutOffEndsAReadInProgressAndGivesItsTurnBack)
{
    for (PageReader const reader : {PageReader::Fetch, PageReader::Direct}) {
        SCOPED_TRACE(reader == PageReader::Fetch ? "fetch" : "direct");
        NetworkClient::Shared().Begin({.pace = {.connections = 1}});
        m_held_requests = 0;
        BackgroundRead held(reader, m_server.Url("/held"), m_hooks);
        UntilHeld();
        // Its request is out: it can no longer be dropped, only cut off.
        EXPECT_FALSE(held.DropIfWaiting());
        held.CutOff();
        // Done while the server still holds the reply, with nothing to take.
        WaitFor(held);
        EXPECT_TRUE(held.IsEmpty());
        EXPECT_EQ(NetworkClient::Shared().PaceOf(HostKey(m_server.Url("/held"))).Out(), 0);
        BackgroundRead next(reader, m_server.Url("/page"), m_hooks);
        WaitFor(next);
        EXPECT_EQ(next.Take(m_pump, m_hooks).body, "the page");
    }
}

TEST_F(BackgroundReadTest, AStopEndsTheBusyWaitAndTheReadsQueuedBehindIt)
{
    NetworkClient::Shared().Begin({.pace = {.connections = 2}});
    std::string const host = HostKey(m_server.Url("/busy"));
    // The busy reply pauses the host for the longest wait, a minute; the read queued behind
    // it waits for the pause to end.
    BackgroundRead busy(PageReader::Fetch, m_server.Url("/busy"), m_hooks);
    while (!NetworkClient::Shared().PaceOf(host).IsPaused(PaceClock::now()))
        std::this_thread::sleep_for(HoldLook);
    BackgroundRead queued(PageReader::Fetch, m_server.Url("/page"), m_hooks);
    busy.PassOnStop();
    queued.PassOnStop();
    WaitFor(busy);
    WaitFor(queued);
    // Both end long before the pause would: the busy read with its busy reply, the queued one
    // without a request.
    EXPECT_TRUE(NetworkClient::Shared().PaceOf(host).IsPaused(PaceClock::now()));
    PageRead const busy_read = busy.Take(m_pump, m_hooks);
    EXPECT_EQ(busy_read.status, 429);
    EXPECT_EQ(busy_read.failure, "HTTP 429");
    EXPECT_EQ(queued.Take(m_pump, m_hooks).failure, "stopped while the server asked to wait");
    EXPECT_EQ(m_page_requests, 0);
}

}
}
