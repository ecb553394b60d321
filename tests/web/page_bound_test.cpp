// Both page readers stop at the page bound: a longer page, announced or endless, is a failed
// read and comes back empty, and a page of exactly the bound comes back whole.
#include "support/loopback_server.h"
#include "support/test_pump.h"
#include "web/fetch_page.h"
#include "web/http_transfer.h"
#include "web/read_url.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr std::size_t Piece = 64 * 1024;
// An endless page is cut off by the server after this much, should the reader never stop.
constexpr std::size_t EndlessPageEnd = 4 * PageSizeLimit;

class PageBound : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        auto& routes = m_server.Routes();
        routes.Get("/exact", [](httplib::Request const&, httplib::Response& response) {
            response.set_content(std::string(PageSizeLimit, 'a'), "text/plain");
        });
        routes.Get("/announced", [](httplib::Request const&, httplib::Response& response) {
            response.set_content(std::string(PageSizeLimit + 1, 'a'), "text/plain");
        });
        routes.Get("/endless", [](httplib::Request const&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= EndlessPageEnd) {
                        sink.done();
                        return true;
                    }
                    std::string const piece(Piece, 'e');
                    return sink.write(piece.data(), piece.size());
                });
        });
        m_server.Start();
    }

    testing::LoopbackServer m_server;
    testing::TestPump pump;
};

TEST_F(PageBound, LongerPagesAreFailedReadsForBothReaders)
{
    struct Case {
        char const* path;
        std::size_t expected_size;
    };
    Case const cases[] = {
        {"/exact", PageSizeLimit},
        {"/announced", 0},
        {"/endless", 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FetchPage(pump, m_server.Url(c.path)).body.size(), c.expected_size);
        Text url = m_server.Url(c.path);
        EXPECT_EQ(ReadUrl(pump, url).size(), c.expected_size);
    }
}

}
}
