/*
 * Tests for CookieStore that check both what the jar holds and what its observers hear. Ear
 * registers a callback when it is built and unregisters when it is destroyed; the callback records
 * each change together with the thread it ran on. Here builds the matching expectation for the
 * current thread, so a notice told on another thread fails the comparison. Names turns a list into
 * sorted name=value strings, so checks do not depend on the order List returns. The cases cover
 * adding, replacing and expiring, notices held back until Synchronise, mirroring observers that
 * must not echo, refused input, field round trips, many writers at once, and Clear.
 */
#include "web/cookie_store.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

using Clock = std::chrono::system_clock;

// One recorded notice. The defaulted equality compares all four fields, so every expectation also
// pins the thread the observer ran on.
struct Heard {
    CookieChangeKind kind;
    std::string name;
    std::string value;
    std::thread::id thread;

    bool operator==(Heard const&) const = default;
};

// An observer that writes down what it hears.
class Ear {
public:
    // The lambda captures this, so the Ear must stay at one address while it is registered; the
    // tests only ever build it as a local.
    explicit Ear(CookieStore& store)
        : m_store(store)
        , m_id(store.Observe([this](CookieChange const& change) {
            m_heard.push_back(
                {change.kind, change.cookie.name, change.cookie.value, std::this_thread::get_id()});
        }))
    {
    }
    // Unregistering here stops the store from calling into a destroyed Ear. The store must still
    // be alive at this point, which holds because each test declares the store before its Ear.
    ~Ear() { m_store.StopObserving(m_id); }

    CookieObserverId Id() const { return m_id; }
    std::vector<Heard> const& HeardSoFar() const { return m_heard; }

private:
    CookieStore& m_store;
    CookieObserverId m_id;
    std::vector<Heard> m_heard;
};

// Uses the calling thread's id, so comparing against HeardSoFar also checks that the store told
// the observer synchronously on this thread.
Heard Here(CookieChangeKind kind, std::string name, std::string value)
{
    return {kind, std::move(name), std::move(value), std::this_thread::get_id()};
}

// The path is left out of each string, so two cookies named b at different paths show as b=2 and
// b=4.
std::vector<std::string> Names(std::vector<Cookie> const& cookies)
{
    std::vector<std::string> names;
    for (auto const& cookie : cookies)
        names.push_back(cookie.name + "=" + cookie.value);
    std::ranges::sort(names);
    return names;
}

// Replacing a value is reported as Changed rather than Added. Setting an expiry in the past
// deletes the stored a at path / and is reported as Removed.
TEST(CookieStore, SetCookieAddsReplacesAndAPastDateRemoves)
{
    CookieStore store;
    Ear ear(store);
    ASSERT_TRUE(store.SetCookie("http://h.example/", "a", "1"));
    ASSERT_TRUE(store.SetCookie("http://h.example/", "b", "2"));
    ASSERT_TRUE(store.SetCookie("http://h.example/", "a", "3"));
    EXPECT_EQ(Names(store.List()), (std::vector<std::string> {"a=3", "b=2"}));
    ASSERT_TRUE(store.SetCookie("http://h.example/", "a", "3; expires=Thu, 01 Jan 1970 00:00:01 GMT"));
    EXPECT_EQ(Names(store.List()), (std::vector<std::string> {"b=2"}));
    // The same name at another path is another cookie.
    ASSERT_TRUE(store.SetCookie("http://h.example/dir/page", "b", "4"));
    EXPECT_EQ(Names(store.List()), (std::vector<std::string> {"b=2", "b=4"}));
    EXPECT_EQ(ear.HeardSoFar(),
        (std::vector<Heard> {Here(CookieChangeKind::Added, "a", "1"), Here(CookieChangeKind::Added, "b", "2"),
            Here(CookieChangeKind::Changed, "a", "3"), Here(CookieChangeKind::Removed, "a", "3"),
            Here(CookieChangeKind::Added, "b", "4")}));
    // An empty name gives false instead of a cookie.
    EXPECT_FALSE(store.SetCookie("http://h.example/", "", "nameless"));
}

TEST(CookieStore, APutIsToldOnceNotAgainAtTheNextLook)
{
    CookieStore store;
    Ear ear(store);
    Cookie cookie;
    cookie.domain = "h.example";
    cookie.name = "a";
    cookie.value = "1";
    // An expiry between two seconds: the jar keeps whole seconds.
    cookie.expires = Clock::now() + std::chrono::hours(1) + std::chrono::milliseconds(500);
    // The test expects the later Synchronise to find no difference for this sub-second expiry, so
    // only the single Added notice appears.
    ASSERT_TRUE(store.Put(cookie));
    store.Synchronise();
    EXPECT_EQ(ear.HeardSoFar(), (std::vector<Heard> {Here(CookieChangeKind::Added, "a", "1")}));
}

TEST(CookieStore, MirroringDoesNotEcho)
{
    CookieStore store;
    Ear other(store);
    // The window's mirror: everything it hears goes into its browser, and the browser reports
    // it back, which the window puts into the store as its own change.
    int mirrored = 0;
    CookieObserverId window = 0;
    // window is captured by reference and assigned once Observe returns, so the callback reads the
    // real id when it puts a cookie back. A put tagged with an observer's id is told to every
    // observer except that one.
    window = store.Observe([&](CookieChange const& change) {
        ++mirrored;
        if (change.kind != CookieChangeKind::Removed)
            store.Put(change.cookie, window);
    });

    Cookie from_browser;
    from_browser.domain = "h.example";
    from_browser.name = "login";
    from_browser.value = "yes";
    ASSERT_TRUE(store.Put(from_browser, window));
    EXPECT_EQ(mirrored, 0); // its own change is not told back to it
    EXPECT_EQ(other.HeardSoFar(), (std::vector<Heard> {Here(CookieChangeKind::Added, "login", "yes")}));

    ASSERT_TRUE(store.Put(from_browser, window)); // no change: nobody hears of it
    EXPECT_EQ(other.HeardSoFar().size(), 1u);

    ASSERT_TRUE(store.SetCookie("http://h.example/", "reply", "1"));
    EXPECT_EQ(mirrored, 1); // heard once; its put-back changed nothing and ended there
    EXPECT_EQ(other.HeardSoFar().size(), 2u);

    // Removing with the window's id tells only the other observer, so mirrored stays at 1.
    store.Remove(from_browser, window);
    EXPECT_EQ(Names(store.List()), (std::vector<std::string> {"reply=1"}));
    EXPECT_EQ(other.HeardSoFar().back(), Here(CookieChangeKind::Removed, "login", "yes"));
    EXPECT_EQ(mirrored, 1);
    // Unregistered by hand because window is a bare id with no destructor of its own.
    store.StopObserving(window);
}

TEST(CookieStore, PutRefusesWhatCannotBeACookie)
{
    CookieStore store;
    Cookie cookie;
    cookie.domain = "h.example";
    cookie.name = "a";
    cookie.value = "tab\tinside";
    EXPECT_FALSE(store.Put(cookie));
    cookie.value = "fine";
    cookie.domain.clear();
    EXPECT_FALSE(store.Put(cookie));
    EXPECT_TRUE(store.List().empty());
}

TEST(CookieStore, KeepsEveryFieldThroughTheJar)
{
    CookieStore store;
    Cookie cookie;
    cookie.domain = "h.example";
    cookie.include_subdomains = false;
    cookie.path = "/dir";
    cookie.name = "k";
    cookie.value = "v=w; x";
    cookie.secure = true;
    cookie.http_only = true;
    cookie.expires = Clock::time_point(std::chrono::seconds(4102444800)); // 2100-01-01
    ASSERT_TRUE(store.Put(cookie));
    EXPECT_EQ(store.List(), std::vector<Cookie> {cookie});
}

TEST(CookieStore, ChangesStoredForLaterAreToldAtSynchroniseOnItsThread)
{
    CookieStore store;
    Ear ear(store);
    // The worker stores the cookie with AtNextSynchronise, so the list shows it at once while the
    // Ear hears nothing until Synchronise runs on the test thread.
    std::thread worker(
        [&] { store.SetCookie("http://h.example/", "late", "1", ChangeNotice::AtNextSynchronise); });
    worker.join();
    EXPECT_TRUE(ear.HeardSoFar().empty());
    EXPECT_EQ(Names(store.List()), (std::vector<std::string> {"late=1"}));
    store.Synchronise();
    EXPECT_EQ(ear.HeardSoFar(), (std::vector<Heard> {Here(CookieChangeKind::Added, "late", "1")}));
}

TEST(CookieStore, ManyThreadsStoreIntoOneJar)
{
    CookieStore store;
    constexpr int Threads = 4;
    constexpr int CookiesEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < CookiesEach; ++i) {
                store.SetCookie("http://h.example/", "c" + std::to_string(t) + "_" + std::to_string(i), "v",
                    ChangeNotice::AtNextSynchronise);
                // Listing between writes mixes reads with the other threads' writes. There are 4
                // threads with 50 distinct names each, so 200 cookies must remain and no write may
                // be lost.
                store.List();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(store.List().size(), static_cast<std::size_t>(Threads * CookiesEach));
}

TEST(CookieStore, ClearRemovesEveryCookieAndTellsObservers)
{
    CookieStore store;
    store.SetCookie("http://h.example/", "a", "1");
    store.SetCookie("http://k.example/", "b", "2");
    // Registered after the two cookies were set, so it hears only Clear's two removals.
    Ear ear(store);
    store.Clear();
    EXPECT_TRUE(store.List().empty());
    EXPECT_EQ(ear.HeardSoFar().size(), 2u);
}

}
}
