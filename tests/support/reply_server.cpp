#include "support/reply_server.h"

namespace velmora::testing {
namespace {

// How long /silent keeps its client waiting at most: longer than any test waits for it.
constexpr std::chrono::seconds SilenceLimit {20};
// How long a connection may stay silent before its request arrives.
constexpr std::chrono::seconds RequestWait {5};

}

ReplyServer::ReplyServer()
{
    auto& routes = m_server.Routes();
    // A client under wine may take longer than one poll of the server to send its request
    // after it connected: the server waits for it (the transfer closes the connection after
    // its reply, so no connection is left waiting).
    routes.set_keep_alive_timeout(RequestWait.count());
    routes.Get("/status/404", [](httplib::Request const&, httplib::Response& response) {
        response.status = 404;
        response.set_content("missing", "text/plain");
    });
    routes.Get("/hop", [](httplib::Request const&, httplib::Response& response) {
        response.set_header("Set-Cookie", "hop=1; Path=/");
        response.set_redirect("/landing");
    });
    // Tells which cookies came with the request.
    routes.Get("/landing", [](httplib::Request const& request, httplib::Response& response) {
        response.set_header("Set-Cookie", "land=2; Path=/");
        response.set_content("cookies: " + request.get_header_value("Cookie"), "text/plain");
    });
    routes.Get("/silent", [this](httplib::Request const&, httplib::Response& response) {
        m_server.HoldUntilReleased(SilenceLimit);
        response.set_content("late", "text/plain");
    });
    // A body without a length, sent in pieces.
    routes.Get("/long", [](httplib::Request const&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            constexpr std::size_t Piece = 500;
            if (offset >= LongBodySize) {
                sink.done();
                return true;
            }
            std::string const piece(Piece, static_cast<char>('a' + offset / Piece));
            return sink.write(piece.data(), piece.size());
        });
    });
    routes.Get("/announced", [](httplib::Request const&, httplib::Response& response) {
        response.set_content(std::string(LongBodySize, 'x'), "text/plain");
    });
    routes.Get("/busy", [](httplib::Request const&, httplib::Response& response) {
        response.status = 503;
        response.set_header("Retry-After", "7");
        response.set_content("busy", "text/plain");
    });
    routes.Get("/busy-until", [](httplib::Request const&, httplib::Response& response) {
        response.status = 429;
        response.set_header("Retry-After", "Fri, 11 Dec 2026 00:01:00 GMT");
        response.set_content("too many", "text/plain");
    });
    routes.Post("/echo", [](httplib::Request const& request, httplib::Response& response) {
        response.set_content(request.method + " " + request.body + " " + request.get_header_value("X-Part")
                + " " + request.get_header_value("User-Agent"),
            "text/plain");
    });
    m_server.Start();
}

}
