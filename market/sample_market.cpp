/*
 * Runs the sample marketplace as one loopback HTTP server per market host and injects the faults a
 * scenario asks for. Start binds every host, publishes the addresses as endpoints, starts one
 * listener thread per host and waits until all of them run; Stop wakes held replies, closes
 * connections and joins the threads. Each request passes through Serve: it is recorded, checked
 * against the rate limit and held for simulated round trips. It may then be reset, answered busy,
 * redirected, failed or routed to a page, and Send writes the reply with any padding, damage or
 * pacing. Configure replaces the scenario and restarts the fault budgets.
 */
#include "market/sample_market.h"

#include "market/network_pace.h"

#include "market/update_signature.h"

#include "market/connection_reset.h"
#include "market/connection_threads.h"
#include "market/damaged_body.h"
#include "market/market_router.h"
#include "market/request_target.h"

#include <httplib.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace velmora::market {

namespace {

constexpr char const* LoopbackAddress = "127.0.0.1";
// A redirect fault sends clients under this prefix, and Serve strips it before routing, so
// "/moved/item.htm" serves "/item.htm".
constexpr std::string_view MovedPrefix = "/moved";
// Connections one host serves at once; a client that holds one, however slowly it sends, holds
// only its own thread.
constexpr std::size_t ConnectionsServedAtOncePerHost = 64;
// The same second also tells RoundTrips how long a client port's connection counts as kept alive.
constexpr time_t KeepAliveSeconds = 1;
// How many requests one kept-alive connection serves before the market closes it.
constexpr std::size_t MostRequestsPerConnection = 1000;
constexpr time_t ReadLimitSeconds = 5;
// 1 << 20 = 1048576 bytes, the largest request body the servers accept.
constexpr std::size_t LargestRequestBody = 1 << 20;
constexpr auto ListenerStartLimit = std::chrono::seconds(5);
constexpr auto ListenerStartPoll = std::chrono::milliseconds(1);
constexpr char const* SupportNumber = "800012345";

// Headers the server library adds to a request itself; they were not sent.
constexpr std::string_view AddedHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

bool WasSent(std::string const& name)
{
    // Names are compared exactly, so only these spellings are dropped.
    return std::find(std::begin(AddedHeaders), std::end(AddedHeaders), name) == std::end(AddedHeaders);
}

// The largest piece of a body handed to the server library at a time.
constexpr std::size_t LargestPiece = 64 * 1024;
// The status used when a redirect loop has no redirect status of its own.
constexpr int HttpFound = 302;

// What goes wrong with one reply, after faults_only_for has had its say.
struct Faults {
    HostPace pace;
    PageDamage damage {PageDamage::None};
    std::optional<int> redirect;
    std::optional<int> error_status;
    bool redirect_loop {false};
    std::vector<std::string> cookies;
    // The size the body is padded up to; 0, or a size below the page's, leaves the body as it is.
    std::size_t padded_size {0};
    // The approximate number of bytes of filler header lines to add; 0 adds none.
    std::size_t header_block {0};
};

// The two ports of a request's connection: the market's and the client's.
struct Connection {
    int local_port {-1};
    int remote_port {-1};
};

// Whether the host's faults reach a request for target: always, unless faults_only_for
// names a text the target must hold.
bool FaultsReach(Scenario const& scenario, MarketHost host, std::string_view target)
{
    // For example, the text "id=" lets a host's faults reach "/item.htm?id=7" but not "/item.htm".
    auto const only = scenario.faults_only_for.find(host);
    return only == scenario.faults_only_for.end() || target.find(only->second) != std::string_view::npos;
}

} // namespace

// Everything the server threads share, each group guarded by its own lock: scenario and endpoints
// by state_lock, servers, ports and running by lifecycle_lock, stopping by hold_lock, and the
// fault counts by budgets_lock.
struct SampleMarket::Servers {
    MarketOptions options;
    std::shared_ptr<DataSet const> data;

    mutable std::mutex state_lock; // scenario and endpoints
    std::shared_ptr<Scenario const> scenario;
    velmora::Endpoints endpoints;

    std::mutex lifecycle_lock; // Start and Stop
    // Indexed like AllMarketHosts; a port stays 0 until its host is bound.
    std::array<std::unique_ptr<httplib::Server>, AllMarketHosts.size()> servers;
    std::array<int, AllMarketHosts.size()> ports {};
    std::vector<std::thread> threads;
    bool running {false};

    std::mutex hold_lock; // held and paced replies wait here; Stop wakes them
    std::condition_variable hold_wake;
    // Set by StopServers so that every Pause returns false at once. It is cleared after the joins
    // so that a later Start can pause again.
    bool stopping {false};

    RequestLog log;
    RoundTrips round_trips {std::chrono::seconds(KeepAliveSeconds)};
    RateLimit rate_limit;
    std::mutex budgets_lock;
    std::map<MarketHost, int> resets_done; // of the scenario's resets_before_reply
    std::map<MarketHost, int> busy_replies_sent; // of the scenario's busy_replies

    // Counts one more of a host's faults against the scenario's number of them: whether
    // this one is still within it.
    bool TakeFromBudget(std::map<MarketHost, int>& used, MarketHost host, int budget)
    {
        std::lock_guard guard(budgets_lock);
        // The comparison uses the count before this request: with a budget of 2, the first two
        // calls return true and every later one returns false until Configure clears the map.
        return used[host]++ < budget;
    }

    // Whether this request is one that the scenario has reset before its reply.
    bool TakeReset(MarketHost host, MarketView const& view, std::string_view target)
    {
        auto const wanted = view.Switches().resets_before_reply.find(host);
        if (wanted == view.Switches().resets_before_reply.end()
            || !FaultsReach(view.Switches(), host, target))
            return false;
        return TakeFromBudget(resets_done, host, wanted->second);
    }

    // The busy reply this request gets, if the scenario has one left for it.
    std::optional<BusyReplies> TakeBusyReply(MarketHost host, MarketView const& view, std::string_view target)
    {
        Scenario const& scenario = view.Switches();
        auto const busy = scenario.busy_replies.find(host);
        if (busy == scenario.busy_replies.end() || !FaultsReach(scenario, host, target))
            return std::nullopt;
        if (!TakeFromBudget(busy_replies_sent, host, busy->second.count))
            return std::nullopt;
        return busy->second;
    }

    MarketView Snapshot() const
    {
        // Taken under state_lock, so data, scenario and endpoints come from one moment.
        std::lock_guard guard(state_lock);
        return MarketView(data, scenario, endpoints);
    }

    // Waits for span unless the market stops first; false when it stops.
    bool Pause(std::chrono::milliseconds span)
    {
        std::unique_lock guard(hold_lock);
        // wait_for with a predicate returns true when stopping became true, so the result is true
        // only when the whole span passed.
        return !hold_wake.wait_for(guard, span, [this] { return stopping; });
    }

    void Serve(MarketHost host, httplib::Request const& request, httplib::Response& response);
    void Send(PageReply reply, Faults const& faults, PageDamage damage, Connection connection,
        httplib::Response& response);
    StartResult Bind(MarketHost host, std::size_t index);
    void SetEndpoints();
    void StopServers();
};

namespace {

template<typename Value> void Take(std::map<MarketHost, Value> const& table, MarketHost host, Value& into)
{
    // The host's entry is copied when present; otherwise into keeps its default.
    if (auto found = table.find(host); found != table.end())
        into = found->second;
}

Faults FaultsFor(Scenario const& scenario, MarketHost host, std::string_view target)
{
    Faults faults;
    // A request outside faults_only_for gets all-default faults, with no pace, damage, redirect or
    // padding.
    if (!FaultsReach(scenario, host, target))
        return faults;
    Take(scenario.paces, host, faults.pace);
    Take(scenario.damage, host, faults.damage);
    if (auto found = scenario.redirects.find(host); found != scenario.redirects.end())
        faults.redirect = found->second;
    if (auto found = scenario.error_statuses.find(host); found != scenario.error_statuses.end())
        faults.error_status = found->second;
    faults.redirect_loop = scenario.redirect_loops.contains(host);
    Take(scenario.extra_cookies, host, faults.cookies);
    Take(scenario.padded_sizes, host, faults.padded_size);
    Take(scenario.header_blocks, host, faults.header_block);
    return faults;
}

// Header lines of about size bytes in all, named so that they come before Set-Cookie.
void AddHeaderBlock(std::size_t size, PageReply& reply)
{
    constexpr std::size_t LineValueBytes = 1000;
    // Each line counts its name, its value and the 4 bytes of ": " and CRLF. For example, size
    // 1500 gives Filler-0 with 1000 bytes (1012 counted) and Filler-1 with 488 bytes, 1512 in all.
    for (std::size_t line = 0, sent = 0; sent < size; ++line) {
        std::string name = "Filler-" + std::to_string(line);
        std::size_t const value_bytes = std::min(LineValueBytes, size - sent);
        sent += name.size() + value_bytes + std::string_view(": \r\n").size();
        reply.headers.emplace_back(std::move(name), std::string(value_bytes, 'f'));
    }
}

} // namespace

void SampleMarket::Servers::Serve(
    MarketHost host, httplib::Request const& request, httplib::Response& response)
{
    // The scenario is taken before the request is on record, so that a change a test makes
    // on seeing the record reaches only the requests after it.
    MarketView const view = Snapshot();

    // Headers the library adds are skipped, so the record holds only what the client sent.
    RecordedRequest recorded;
    recorded.host = host;
    recorded.method = request.method;
    recorded.target = request.target;
    for (auto const& [name, value] : request.headers) {
        if (WasSent(name))
            recorded.headers.emplace_back(name, value);
    }
    recorded.body = request.body;
    recorded.time = std::chrono::steady_clock::now();
    recorded.client_port = request.remote_port;
    auto const arrived = recorded.time;
    log.Record(std::move(recorded));

    Scenario const& scenario = view.Switches();
    // Admission is decided at arrival, but a refused request still waits out its round-trip hold
    // before its busy reply.
    bool const admitted = rate_limit.Admit(scenario.rate_limit, host, request.remote_addr, arrived);
    // If the market stops during the hold, the provider promises one byte and fails, so the
    // connection ends without a reply.
    if (!Pause(round_trips.HoldFor(host, request.remote_port, scenario.latency, arrived))) {
        response.set_content_provider(
            1, GbkHtml, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    // The reset check comes before the busy check, so a request that is reset never takes a busy
    // reply.
    if (TakeReset(host, view, request.target)) {
        ResetConnection(request.local_port, request.remote_port);
        response.set_content_provider(
            1, GbkHtml, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    std::optional<BusyReplies> busy_reply = TakeBusyReply(host, view, request.target);
    // A rate-limit refusal replaces any busy reply taken above, and that busy reply still stays
    // counted against its budget.
    if (!admitted)
        busy_reply = BusyReplies {.status = scenario.rate_limit.status,
            .retry_after_seconds = scenario.rate_limit.retry_after_seconds};
    if (busy_reply) {
        PageReply busy;
        busy.status = busy_reply->status;
        if (busy_reply->retry_after_seconds)
            busy.headers.emplace_back("Retry-After", std::to_string(*busy_reply->retry_after_seconds));
        busy.body = "<html><body>busy " + std::to_string(busy_reply->status) + "</body></html>";
        // Busy replies are sent with default faults: no pacing, padding, filler headers, cookies
        // or damage.
        Send(std::move(busy), {}, PageDamage::None, {request.local_port, request.remote_port}, response);
        return;
    }
    Faults const faults = FaultsFor(scenario, host, request.target);
    Connection const connection {request.local_port, request.remote_port};

    // A host that never answers keeps the request for silent_hold, or less if the market stops,
    // and whether or not Pause finishes, the connection closes.
    if (faults.pace.never_answers) {
        Pause(scenario.silent_hold);
        // Headers promise a body that never comes: the connection closes unanswered.
        response.set_content_provider(
            1, GbkHtml, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (faults.pace.delay.count() > 0 && !Pause(faults.pace.delay)) {
        response.set_content_provider(
            1, GbkHtml, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }

    Text const own_address = "http://" + *view.Addresses().Get(EndpointName(host));
    std::string_view target = request.target;
    std::optional<Text> location;
    if (faults.redirect_loop)
        location = own_address + request.target;
    else if (faults.redirect && !target.starts_with(MovedPrefix))
        location = own_address + std::string(MovedPrefix) + request.target;
    if (location) {
        PageReply moved;
        // A redirect loop without a redirect status uses 302.
        moved.status = faults.redirect.value_or(HttpFound);
        moved.headers.emplace_back("Location", *location);
        moved.body = "<html><body><a href=\"" + *location + "\">moved</a></body></html>";
        for (auto const& cookie : faults.cookies)
            moved.headers.emplace_back("Set-Cookie", cookie);
        Send(std::move(moved), faults, PageDamage::None, connection, response);
        return;
    }
    // Errors come after redirects, so a host with both first redirects and then answers the /moved
    // request with the error.
    if (faults.error_status) {
        PageReply error;
        error.status = *faults.error_status;
        error.body = "<html><body>error " + std::to_string(*faults.error_status) + "</body></html>";
        Send(std::move(error), faults, PageDamage::None, connection, response);
        return;
    }
    if (target.starts_with(MovedPrefix))
        target.remove_prefix(MovedPrefix.size());

    PageReply reply = Route(host, RequestTarget(target), view);
    // Cookies are added to redirects and routed pages, but not to error or busy replies.
    for (auto const& cookie : faults.cookies)
        reply.headers.emplace_back("Set-Cookie", cookie);
    // Only routed pages get the scenario's damage; redirects and errors pass PageDamage::None.
    Send(std::move(reply), faults, faults.damage, connection, response);
}

void SampleMarket::Servers::Send(PageReply reply, Faults const& faults, PageDamage damage,
    Connection connection, httplib::Response& response)
{
    // Filler headers come from the faults passed in, so busy replies, which pass default faults,
    // get none.
    AddHeaderBlock(faults.header_block, reply);
    response.status = reply.status;
    for (auto const& [name, value] : reply.headers)
        response.headers.emplace(name, value);

    // Chunked replies skip damage, padding and pacing. The body goes out in pieces of at most
    // LargestPiece, and done() is called once the piece reaching the end is written; an empty body
    // ends at once.
    if (reply.chunked) {
        auto body = std::make_shared<std::string const>(std::move(reply.body));
        response.set_chunked_content_provider(
            reply.content_type, [body](std::size_t offset, httplib::DataSink& sink) {
                if (offset < body->size()
                    && !sink.write(body->data() + offset, std::min(LargestPiece, body->size() - offset)))
                    return false;
                if (offset + LargestPiece >= body->size())
                    sink.done();
                return true;
            });
        return;
    }
    std::string page = DamagedPage(std::move(reply.body), damage);
    HostPace const pace = faults.pace;
    bool const paced = pace.chunk_pause.count() > 0;
    // The announced size is the larger of the page and the padding, and DeliveredBytes may cut how
    // much of it is actually sent, according to the damage.
    std::size_t const size = std::max(page.size(), faults.padded_size);
    std::size_t const deliver = DeliveredBytes(size, damage);
    // The plain case has no pacing, no padding and no bytes held back. A 3000-byte page with
    // padded_size 0, for example, goes out as ordinary content.
    if (!paced && deliver == size && size == page.size()) {
        response.set_content(std::move(page), reply.content_type);
        return;
    }
    // An empty page with no padding has nothing to stream, so it is sent as empty content.
    if (size == 0) {
        response.set_content(std::string {}, reply.content_type);
        return;
    }
    auto body = std::make_shared<DamagedBody const>(std::move(page), faults.padded_size);
    bool const reset = damage == PageDamage::ResetMidBody;
    // The provider announces size bytes but fails once deliver bytes are out, so a cut delivery
    // ends the connection with the body incomplete.
    response.set_content_provider(size, reply.content_type,
        [this, body, pace, deliver, reset, connection](
            std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // With ResetMidBody the connection is reset before the provider fails.
            if (offset >= deliver) {
                if (reset)
                    ResetConnection(connection.local_port, connection.remote_port);
                return false;
            }
            bool const paced_now
                = pace.chunk_pause.count() > 0 && (pace.paced_bytes == 0 || offset < pace.paced_bytes);
            // A chunk_bytes of 0 still sends one byte at a time.
            std::size_t const piece = paced_now ? std::max<std::size_t>(1, pace.chunk_bytes) : LargestPiece;
            std::string bytes;
            body->Read(offset, std::min({piece, length, deliver - offset}), bytes);
            if (!sink.write(bytes.data(), bytes.size()))
                return false;
            // There is no pause after the last piece, and a stop during a pause fails the
            // provider, which ends the connection.
            if (paced_now && offset + bytes.size() < body->Size())
                return Pause(pace.chunk_pause);
            return true;
        });
}

StartResult SampleMarket::Servers::Bind(MarketHost host, std::size_t index)
{
    auto server = std::make_unique<httplib::Server>();
    // Each host gets its own pool of ConnectionThreads.
    server->new_task_queue = [] { return new ConnectionThreads(ConnectionsServedAtOncePerHost); };
    server->set_keep_alive_timeout(KeepAliveSeconds);
    server->set_keep_alive_max_count(MostRequestsPerConnection);
    // Every write leaves at once: with Nagle's rule the body of a reply on a kept-alive
    // connection would wait for the client's delayed acknowledgement of the headers.
    server->set_tcp_nodelay(true);
    server->set_read_timeout(ReadLimitSeconds, 0);
    server->set_payload_max_length(LargestRequestBody);
    // The library's default also sets SO_REUSEPORT, which would let a second market bind a
    // port that is in use and share its requests. Only quick rebinding is wanted.
    server->set_socket_options([](socket_t socket) {
        int const on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    auto handler = [this, host](httplib::Request const& request, httplib::Response& response) {
        Serve(host, request, response);
    };
    server->Get(".*", handler);
    server->Post(".*", handler);

    int port = 0;
    // With a base port, the host at index i takes base_port + i; base 9000, for example, puts the
    // third host in AllMarketHosts on 9002. Without one, a free port is picked.
    if (options.base_port > 0) {
        port = options.base_port + static_cast<int>(index);
        if (!server->bind_to_port(LoopbackAddress, port))
            port = -1;
    } else {
        port = server->bind_to_any_port(LoopbackAddress);
    }
    if (port <= 0) {
        // errno is copied at once, before the string building below can change it.
        int const error = errno;
        std::string where = options.base_port > 0
            ? std::to_string(options.base_port + static_cast<int>(index))
            : "a free port";
        return {false,
            std::string(EndpointName(host)) + " cannot listen on " + LoopbackAddress + ":" + where + ": "
                + std::strerror(error)};
    }
    // The server is stored only after it is bound, so StopServers only sees servers that were
    // bound.
    servers[index] = std::move(server);
    ports[index] = port;
    return {true, {}};
}

void SampleMarket::Servers::SetEndpoints()
{
    velmora::Endpoints hosts;
    hosts.SupportContact = SupportNumber;
    hosts.LoginScheme = "http://";
    for (std::size_t i = 0; i < AllMarketHosts.size(); ++i)
        hosts.Set(
            EndpointName(AllMarketHosts[i]), std::string(LoopbackAddress) + ":" + std::to_string(ports[i]));
    hosts.UpdatePublicKey = MarketPublicKey();
    hosts.BannerPageUrl = "http://" + hosts.UpdateServer + "/banner.htm";
    hosts.HelpPageUrl = "http://" + hosts.UpdateServer + "/help.htm";
    std::lock_guard guard(state_lock);
    // The shop and item addresses are derived from a view built on the new host table, because
    // they depend on the ports just bound.
    MarketView const view(data, scenario, hosts);
    hosts.MakerShopUrl = view.ShopAddress(data->MakerShopSeller());
    hosts.ExampleShopAddress = view.ExampleShopAddress();
    hosts.ExampleItemAddress = view.ExampleItemAddress();
    endpoints = std::move(hosts);
}

void SampleMarket::Servers::StopServers()
{
    {
        // stopping is raised before the servers stop, so held and paced replies give up and their
        // threads can finish before the joins below.
        std::lock_guard guard(hold_lock);
        stopping = true;
    }
    hold_wake.notify_all();
    // Also runs when Start fails partway; hosts that were not bound are null and are skipped.
    for (auto& server : servers) {
        if (server)
            server->stop();
    }
    // Kept-alive connections would hold their threads until the keep-alive time ran out.
    for (std::size_t index = 0; index < servers.size(); ++index) {
        if (servers[index])
            CloseConnections(ports[index]);
    }
    for (auto& thread : threads)
        thread.join();
    threads.clear();
    for (auto& server : servers)
        server.reset();
    {
        // Cleared so that a later Start can pause replies again.
        std::lock_guard guard(hold_lock);
        stopping = false;
    }
    running = false;
}

SampleMarket::SampleMarket(Scenario scenario, MarketOptions options)
    : m_data(DataSet::Shared())
    , m_servers(std::make_unique<Servers>())
{
    m_servers->options = options;
    m_servers->data = m_data;
    m_servers->scenario = std::make_shared<Scenario const>(std::move(scenario));
    // Set here so that Endpoints() returns the login scheme even before Start.
    m_servers->endpoints.LoginScheme = "http://";
}

SampleMarket::~SampleMarket()
{
    Stop();
}

StartResult SampleMarket::Start()
{
    Servers& s = *m_servers;
    std::lock_guard guard(s.lifecycle_lock);
    // A second Start while running changes nothing and reports success.
    if (s.running)
        return {true, {}};
    for (std::size_t i = 0; i < AllMarketHosts.size(); ++i) {
        StartResult bound = s.Bind(AllMarketHosts[i], i);
        if (!bound) {
            // A failed bind releases every host bound so far.
            s.StopServers();
            return bound;
        }
    }
    s.SetEndpoints();
    // Host names are also markers inside pages: none may be the beginning of another.
    auto const endpoints = s.endpoints;
    for (MarketHost a : AllMarketHosts) {
        for (MarketHost b : AllMarketHosts) {
            Text const host_a = *endpoints.Get(EndpointName(a));
            Text const host_b = *endpoints.Get(EndpointName(b));
            if (a != b && host_b.starts_with(host_a)) {
                s.StopServers();
                return {false, host_a + " is the beginning of " + host_b + ": choose another base port"};
            }
        }
    }
    for (auto& server : s.servers) {
        httplib::Server* listener = server.get();
        // Each listener runs on its own thread, since listen_after_bind blocks until the server
        // stops.
        s.threads.emplace_back([listener] { listener->listen_after_bind(); });
    }
    // Stopping a listener works only once its loop runs.
    auto const deadline = std::chrono::steady_clock::now() + ListenerStartLimit;
    // Every server is bound at this point, so none is null.
    for (auto& server : s.servers) {
        while (!server->is_running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                s.StopServers();
                return {false, "a listener did not start"};
            }
            std::this_thread::sleep_for(ListenerStartPoll);
        }
    }
    s.running = true;
    return {true, {}};
}

void SampleMarket::Stop()
{
    std::lock_guard guard(m_servers->lifecycle_lock);
    if (m_servers->running)
        m_servers->StopServers();
}

bool SampleMarket::IsRunning() const
{
    std::lock_guard guard(m_servers->lifecycle_lock);
    return m_servers->running;
}

velmora::Endpoints SampleMarket::Endpoints() const
{
    std::lock_guard guard(m_servers->state_lock);
    return m_servers->endpoints;
}

int SampleMarket::Port(MarketHost host) const
{
    // Returns 0 for a host that is not in AllMarketHosts, and 0 before the host is bound.
    std::lock_guard guard(m_servers->lifecycle_lock);
    for (std::size_t i = 0; i < AllMarketHosts.size(); ++i) {
        if (AllMarketHosts[i] == host)
            return m_servers->ports[i];
    }
    return 0;
}

void SampleMarket::Configure(std::function<void(Scenario&)> const& change)
{
    std::lock_guard guard(m_servers->state_lock);
    // The change is applied to a copy and published as a new object, so the previous scenario
    // object is never modified.
    Scenario changed = *m_servers->scenario;
    change(changed);
    m_servers->scenario = std::make_shared<Scenario const>(std::move(changed));
    // Taken after state_lock, the same order SetEndpoints never mixes; the budgets restart so that
    // reset and busy counts apply from the new scenario on.
    std::lock_guard budgets_guard(m_servers->budgets_lock);
    m_servers->resets_done.clear();
    m_servers->busy_replies_sent.clear();
}

Scenario SampleMarket::CurrentScenario() const
{
    std::lock_guard guard(m_servers->state_lock);
    return *m_servers->scenario;
}

MarketView SampleMarket::View() const
{
    return m_servers->Snapshot();
}

DataSet const& SampleMarket::Data() const
{
    return *m_data;
}

std::vector<RecordedRequest> SampleMarket::Requests(MarketHost host) const
{
    return m_servers->log.Of(host);
}

std::vector<RecordedRequest> SampleMarket::Requests(std::string_view endpoint_name) const
{
    auto host = HostNamed(endpoint_name);
    // An unknown endpoint name gives an empty list.
    return host ? Requests(*host) : std::vector<RecordedRequest> {};
}

std::vector<RecordedRequest> SampleMarket::AllRequests() const
{
    return m_servers->log.All();
}

void SampleMarket::ClearRequests()
{
    m_servers->log.Clear();
}

bool SampleMarket::WaitForRequests(MarketHost host, std::size_t count, std::chrono::milliseconds limit) const
{
    // Counts only the requests still in the log, so requests removed by ClearRequests do not
    // count.
    return m_servers->log.WaitFor(host, count, limit);
}

} // namespace velmora::market
