// The platform's transfer against one table of replies: libcurl's on Debian, WinHTTP's under
// wine, so that both end, fail and read header lines alike.
#include "support/reply_endpoints.h"
#include "web/busy_retry.h"
#include "web/cookie_store.h"
#include "web/http_transfer.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Replies;

constexpr std::chrono::milliseconds PollSlice {50};
// A body limit below the server's long bodies.
constexpr std::size_t SmallLimit = 1000;

class TransferReplies : public ::testing::Test {
protected:
    // Every test here needs the reply server. Without it Replies gives an empty base, and the
    // whole fixture is skipped rather than failed.
    void SetUp() override
    {
        m_replies = Replies();
        if (m_replies.base.empty())
            GTEST_SKIP() << "no reply server: set " << testing::ReplyServerVariable;
    }

    std::string Url(std::string_view path) const { return m_replies.base + std::string(path); }

    testing::ReplyEndpoints m_replies;
};

// One row of the reply table. The body limit defaults to PageSizeLimit, and failure holds the
// exact failure text, empty when the transfer completes.
struct ReplyCase {
    std::string_view name;
    std::string path;
    std::size_t body_limit {PageSizeLimit};
    TransferEnd end;
    long status;
    std::string body;
    std::string failure;
    std::string first_header_line; // empty: no header text at all
};

TEST_F(TransferReplies, EndsStatusBodyAndHeaderTextAsTheTableSays)
{
    // Its number comes from SmallLimit, so this row follows the constant.
    std::string const too_long = "the page is longer than " + std::to_string(SmallLimit) + " bytes";
    // A limit crossed while the body arrives and one crossed by the announced length fail with
    // different texts. Both still keep the status and status line already read and give no body.
    // The whole long body is ten runs of 500 letters, a through j.
    ReplyCase const cases[] = {
        {"a status", "/status/404", PageSizeLimit, TransferEnd::Completed, 404, "missing", "",
            "HTTP/1.1 404 Not Found"},
        {"a busy server", "/busy", PageSizeLimit, TransferEnd::Completed, 503, "busy", "",
            "HTTP/1.1 503 Service Unavailable"},
        {"longer than the limit as it arrives", "/long", SmallLimit, TransferEnd::Failed, 200, "", too_long,
            "HTTP/1.1 200 OK"},
        {"a longer body announced", "/announced", SmallLimit, TransferEnd::Failed, 200, "",
            "Maximum file size exceeded", "HTTP/1.1 200 OK"},
        {"the whole long body", "/long", PageSizeLimit, TransferEnd::Completed, 200,
            std::string(500, 'a') + std::string(500, 'b') + std::string(500, 'c') + std::string(500, 'd')
                + std::string(500, 'e') + std::string(500, 'f') + std::string(500, 'g')
                + std::string(500, 'h') + std::string(500, 'i') + std::string(500, 'j'),
            "", "HTTP/1.1 200 OK"},
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(row.name);
        HttpTransfer transfer(HttpRequest {.url = Url(row.path), .body_limit = row.body_limit});
        EXPECT_EQ(transfer.Run(PollSlice), row.end);
        EXPECT_EQ(transfer.Status(), row.status);
        EXPECT_EQ(transfer.Body(), row.body);
        EXPECT_EQ(transfer.FailureText(), row.failure);
        std::string const& header_text = transfer.HeaderText();
        // Only the status line is compared. A failed row still has one, because the headers
        // arrived before the body overran.
        EXPECT_EQ(header_text.substr(0, header_text.find("\r\n")), row.first_header_line);
        // A reply read whole ends its header text with the empty line.
        if (row.end == TransferEnd::Completed) {
            EXPECT_TRUE(header_text.ends_with("\r\n\r\n")) << header_text;
        }
        // None of these servers closes before replying, so no row may report a reset.
        EXPECT_FALSE(transfer.WasResetBeforeReply());
    }
}

// RetryAfter turns the busy reply's header text into a wait measured from the fixed now passed in,
// so the expected 7 and 60 seconds do not depend on the machine's clock.
TEST_F(TransferReplies, BusyRepliesTellHowLongToWait)
{
    // 2026-12-11 00:00:00 UTC, a minute before the date the server names.
    auto const now = std::chrono::system_clock::time_point(std::chrono::seconds(1796947200));
    struct Case {
        std::string path;
        long status;
        std::chrono::seconds wait;
    };
    for (auto const& [path, status, wait] : {Case {"/busy", 503, 7s}, Case {"/busy-until", 429, 60s}}) {
        SCOPED_TRACE(path);
        HttpTransfer transfer(HttpRequest {.url = Url(path)});
        ASSERT_EQ(transfer.Run(PollSlice), TransferEnd::Completed);
        EXPECT_TRUE(IsBusyStatus(transfer.Status()));
        EXPECT_EQ(transfer.Status(), status);
        EXPECT_EQ(RetryAfter(transfer.HeaderText(), now), wait);
    }
}

// With the shared store, each reply's Set-Cookie is kept, the redirect's as well as the final
// one's, and sent on the following hop.
TEST_F(TransferReplies, FollowsRedirectsWithTheCookiesOfEveryReply)
{
    CookieStore::Shared().Clear();
    HttpTransfer transfer(HttpRequest {.url = Url("/hop"), .cookies = CookieUse::SharedStore});
    ASSERT_EQ(transfer.Run(PollSlice), TransferEnd::Completed);
    EXPECT_EQ(transfer.Status(), 200);
    // The redirect's cookie went with the request it led to.
    EXPECT_EQ(transfer.Body(), "cookies: hop=1");
    EXPECT_TRUE(transfer.SawSetCookie());
    // The header text holds only the final reply, not the redirect's, since it begins with the 200
    // status line.
    EXPECT_TRUE(transfer.HeaderText().starts_with("HTTP/1.1 200 OK\r\n")) << transfer.HeaderText();
    std::vector<std::string> names;
    for (auto const& cookie : CookieStore::Shared().List())
        names.push_back(cookie.name);
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string> {"hop", "land"}));
    // Cleared again so these cookies cannot reach later tests through the shared store.
    CookieStore::Shared().Clear();
}

// Without CookieUse::SharedStore, the given cookie text is sent as it stands and the redirect's
// cookies are kept nowhere.
TEST_F(TransferReplies, WithoutTheStoreNoCookieIsSentOrKept)
{
    CookieStore::Shared().Clear();
    HttpTransfer transfer(HttpRequest {.url = Url("/hop"), .cookie_text = "given=3"});
    ASSERT_EQ(transfer.Run(PollSlice), TransferEnd::Completed);
    EXPECT_EQ(transfer.Body(), "cookies: given=3");
    EXPECT_TRUE(CookieStore::Shared().List().empty());
}

// The echo route answers with the verb, body, X-Part value and agent it received, so one body
// checks all four.
TEST_F(TransferReplies, PostsItsBodyHeaderLinesAndAgent)
{
    HttpTransfer transfer(HttpRequest {.url = Url("/echo"),
        .verb = HttpVerb::Post,
        .header_lines = {"X-Part: seven"},
        .body = "a=1&b=2",
        .user_agent = "Agent/1.0"});
    ASSERT_EQ(transfer.Run(PollSlice), TransferEnd::Completed);
    EXPECT_EQ(transfer.Body(), "POST a=1&b=2 seven Agent/1.0");
}

// This port accepts and then closes without replying. The transfer fails with no status and no
// header text, and WasResetBeforeReply reports that the server may have received the request.
TEST_F(TransferReplies, AServerThatClosesBeforeItsReplyMaySeeTheRequestAgain)
{
    HttpTransfer transfer(
        HttpRequest {.url = "http://127.0.0.1:" + std::to_string(m_replies.closing_port) + "/"});
    EXPECT_EQ(transfer.Run(PollSlice), TransferEnd::Failed);
    EXPECT_TRUE(transfer.WasResetBeforeReply());
    EXPECT_EQ(transfer.FailureText(), "Empty reply from server");
    EXPECT_EQ(transfer.Status(), 0);
    EXPECT_EQ(transfer.HeaderText(), "");
}

// The elapsed milliseconds vary, so only the text around them is checked.
TEST_F(TransferReplies, ARefusedConnectionIsWordedAsOnEveryPlatform)
{
    std::string const port = std::to_string(m_replies.refusing_port);
    HttpTransfer transfer(HttpRequest {.url = "http://127.0.0.1:" + port + "/"});
    EXPECT_EQ(transfer.Run(PollSlice), TransferEnd::Failed);
    EXPECT_FALSE(transfer.WasResetBeforeReply());
    std::string const& failure = transfer.FailureText();
    EXPECT_TRUE(failure.starts_with("Failed to connect to 127.0.0.1 port " + port + " after ")) << failure;
    EXPECT_TRUE(failure.ends_with(" ms: Couldn't connect to server")) << failure;
}

TEST_F(TransferReplies, ASchemeNotAllowedIsRefused)
{
    HttpTransfer transfer(HttpRequest {.url = "ftp://127.0.0.1/file"});
    EXPECT_EQ(transfer.Run(PollSlice), TransferEnd::Failed);
    EXPECT_EQ(transfer.FailureText(), "Protocol \"ftp\" not supported or disabled in libcurl");
}

// The step runs between waits, and returning false ends the run as CutShort. looks is exactly 3
// because the third call returned false and no call followed.
TEST_F(TransferReplies, SilenceIsCutShortByTheBetweenStep)
{
    HttpTransfer transfer(HttpRequest {.url = Url("/silent")});
    int looks = 0;
    // The caller's silence limit: here, the third look without a byte.
    EXPECT_EQ(transfer.Run(PollSlice, [&] { return ++looks < 3; }), TransferEnd::CutShort);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(transfer.Body(), "");
    EXPECT_EQ(transfer.Status(), 0);
}

// The promise is set on the first step call, so Stop comes only once Run is waiting inside the
// transfer. The stop then ends the run as Stopped with no body.
TEST_F(TransferReplies, AStopFromAnotherThreadEndsAWaitingTransfer)
{
    TransferStop stop;
    HttpTransfer transfer(HttpRequest {.url = Url("/silent")});
    std::promise<void> waiting;
    bool told = false;
    auto end = std::async(std::launch::async, [&] {
        return transfer.Run(
            PollSlice,
            [&] {
                if (!told) {
                    told = true;
                    waiting.set_value();
                }
                return true;
            },
            &stop);
    });
    waiting.get_future().wait();
    stop.Stop();
    EXPECT_EQ(end.get(), TransferEnd::Stopped);
    EXPECT_EQ(transfer.Body(), "");
}

// chunk_size makes the transfer pause after each chunk until the step has run. hand_overs counts
// the steps that found the body grown.
TEST_F(TransferReplies, HandsTheBodyOverInChunks)
{
    constexpr std::size_t Chunk = 1200;
    HttpTransfer transfer(HttpRequest {.url = Url("/long"), .chunk_size = Chunk});
    std::size_t seen = 0;
    int hand_overs = 0;
    EXPECT_EQ(transfer.Run(PollSlice,
                  [&] {
                      hand_overs += transfer.Body().size() > seen ? 1 : 0;
                      seen = transfer.Body().size();
                      return true;
                  }),
        TransferEnd::Completed);
    // The bound below is half the chunk count, so the test still passes when two chunks are handed
    // over between the same pair of steps.
    EXPECT_EQ(transfer.Body().size(), testing::LongBodySize);
    // The transfer paused after every chunk until the step had run.
    EXPECT_GE(hand_overs, static_cast<int>(testing::LongBodySize / (2 * Chunk)));
}

}
}
