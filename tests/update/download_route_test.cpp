// The update download goes the way every request of the program goes: in its turn of the
// host's pace, a busy reply asked again after the wait the host names, the longest time a read
// may take, the program's proxy; and a stop ends it during a wait as during the transfer.
#include "support/background_work.h"
#include "support/counting_proxy.h"
#include "support/files.h"
#include "support/loopback_server.h"
#include "support/temporary_folder.h"
#include "update/download.h"
#include "web/network_client.h"
#include "web/proxy_setting.h"
#include "web/read_failure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits for a download in a test; generous, as machines are shared. Not a timing check.
constexpr auto EndOfTransfer = 60s;
constexpr std::size_t FileSize = 50000;
constexpr int TooManyRequests = 429;
// The variables that could send loopback requests elsewhere, or keep them from the proxy.
constexpr char const* ProxyVariables[]
    = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};

class DownloadRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (char const* name : ProxyVariables) {
            if (char const* value = std::getenv(name))
                m_cleared.emplace_back(name, value);
            unsetenv(name);
        }
        NetworkClient::Shared().Begin({});
        // The file, after as many busy replies as the test sets.
        server.Routes().Get("/file", [this](httplib::Request const& request, httplib::Response& response) {
            server.Remember(request);
            if (busy_replies_left > 0) {
                --busy_replies_left;
                response.status = TooManyRequests;
                response.set_header("Retry-After", std::to_string(retry_after_seconds));
                response.set_content("busy", "text/plain");
                return;
            }
            response.set_content(file, "application/octet-stream");
        });
        // The file's length announced, then one byte at a time, for as long as the client reads.
        server.Routes().Get(
            "/dripping", [this](httplib::Request const& request, httplib::Response& response) {
                server.Remember(request);
                response.set_content_provider(file.size(), "application/octet-stream",
                    [this](size_t offset, size_t, httplib::DataSink& sink) {
                        std::this_thread::sleep_for(50ms);
                        sink.write(file.data() + offset, 1);
                        return !closing;
                    });
            });
        server.Start();
    }

    void TearDown() override
    {
        closing = true;
        ChooseProxy({});
        NetworkClient::Shared().Begin({});
        for (auto const& [name, value] : m_cleared)
            setenv(name.c_str(), value.c_str(), 1);
    }

    // Runs one task to its end; its last event.
    DownloadEvent DownloadOf(std::string const& address)
    {
        std::vector<DownloadEvent> events;
        std::mutex mutex;
        {
            Download download;
            TaskParam task;
            task.address = address;
            task.target_file = Target();
            task.event_routine = [&](int, DownloadEvent const& event) {
                std::lock_guard lock(mutex);
                events.push_back(event);
            };
            EXPECT_TRUE(download.AddTask(task));
            EXPECT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
        }
        std::lock_guard lock(mutex);
        return events.empty() ? DownloadEvent {DownloadFailed {}} : events.back();
    }

    fs::path Target() const { return m_folder / "TMP"; }

    std::string const file = std::string(FileSize, 'v');
    testing::LoopbackServer server;
    std::atomic<int> busy_replies_left {0};
    int retry_after_seconds {1};
    std::atomic<bool> closing {false};

private:
    testing::TemporaryFolder m_folder {"download-route"};
    std::vector<std::pair<std::string, std::string>> m_cleared;
};

TEST_F(DownloadRoute, BusyHostIsAskedAgainAfterItsWaitAndLearnsThePace)
{
    busy_replies_left = 1;
    DownloadEvent const last = DownloadOf(server.Url("/file"));
    ASSERT_TRUE(std::holds_alternative<DownloadFinished>(last));
    EXPECT_EQ(testing::FileBytes(Target()), file);
    EXPECT_EQ(server.Requests().size(), 2u);
    // The busy reply lowered the host's requests at once for every later request to it, and
    // each try ended its turn.
    HostPace const pace = NetworkClient::Shared().PaceOf(HostKey(server.Url("/file")));
    EXPECT_LT(pace.RequestsAtOnce(), DefaultConnectionsPerHost);
    EXPECT_EQ(pace.Out(), 0);
}

TEST_F(DownloadRoute, StopDuringTheHostsPauseEndsTheTaskWithoutAnotherRequest)
{
    busy_replies_left = 1000;
    retry_after_seconds = 100;
    std::atomic<int> failures {0};
    DownloadFault fault {};
    {
        Download download;
        TaskParam task;
        task.address = server.Url("/file");
        task.target_file = Target();
        task.event_routine = [&](int, DownloadEvent const& event) {
            if (auto const* failed = std::get_if<DownloadFailed>(&event)) {
                fault = failed->fault;
                ++failures;
            }
        };
        ASSERT_TRUE(download.AddTask(task));
        // The stop comes once the busy reply has paused the host.
        std::string const host = HostKey(task.address);
        auto const give_up = std::chrono::steady_clock::now() + EndOfTransfer;
        while (!NetworkClient::Shared().PaceOf(host).IsPaused(PaceClock::now())
            && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(NetworkClient::Shared().PaceOf(host).IsPaused(PaceClock::now()));
        download.Stop();
        ASSERT_TRUE(testing::WaitUntilDownloadEnded(download, EndOfTransfer));
        EXPECT_EQ(download.State(), DownloadState::Failed);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(fault, DownloadFault::Stopped);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(DownloadRoute, ReadLongerThanTheReadTimeLimitFails)
{
    constexpr std::chrono::seconds ShortReadLimit {1};
    NetworkClient::Shared().Begin({.read_time_limit = ShortReadLimit});
    DownloadEvent const last = DownloadOf(server.Url("/dripping"));
    auto const* failed = std::get_if<DownloadFailed>(&last);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->fault, DownloadFault::Transfer);
    EXPECT_EQ(failed->reason, ReadTimeLimitReason(ShortReadLimit));
    EXPECT_GT(failed->bytes_done, 0);
    EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(DownloadRoute, ChosenProxyCarriesTheDownload)
{
    testing::CountingProxy proxy;
    ChooseProxy(proxy.Address());
    DownloadEvent const last = DownloadOf(server.Url("/file"));
    ASSERT_TRUE(std::holds_alternative<DownloadFinished>(last));
    EXPECT_EQ(testing::FileBytes(Target()), file);
    EXPECT_EQ(proxy.Targets(), std::vector<std::string> {server.Url("/file")});
}

}
}
