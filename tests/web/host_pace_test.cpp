// The pace of one host, step by step on a made-up clock: turns at once, the space between
// starts, pauses, and what busy and ordinary replies change.
#include "web/host_pace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;

PaceClock::time_point At(std::chrono::milliseconds offset)
{
    return PaceClock::time_point {} + 1h + offset;
}

// One step: at a time, a request asks for its turn (Start) or one ends (Busy, NotBusy).
struct Step {
    enum Kind { Start, Busy, NotBusy } kind;
    std::chrono::milliseconds at;
    std::chrono::milliseconds pause {0}; // of a busy reply
};

struct Case {
    std::string name;
    PaceLimits limits;
    std::vector<Step> steps;
    // What each Start step gave: the offset of the time to ask again, -1 for a turn taken,
    // -2 for "when a turn ends".
    std::vector<long long> starts;
    std::vector<bool> pauses_begun; // what each Busy step answered
    int at_once; // requests at once after the steps
};

constexpr long long Taken = -1;
constexpr long long WhenOneEnds = -2;

TEST(HostPace, TurnsSpacesAndPausesFollowTheReplies)
{
    std::vector<Case> const cases = {
        {"two at once: the third waits for a turn to end", {.connections = 2},
            {{Step::Start, 0ms}, {Step::Start, 0ms}, {Step::Start, 0ms}, {Step::NotBusy, 10ms},
                {Step::Start, 10ms}},
            {Taken, Taken, WhenOneEnds, Taken}, {}, 2},
        {"a known rate spaces the starts", {.connections = 6, .requests_per_second = 4},
            {{Step::Start, 0ms}, {Step::Start, 100ms}, {Step::Start, 250ms}}, {Taken, 250, Taken}, {}, 6},
        {"a busy reply pauses the host and halves the requests at once", {.connections = 6},
            {{Step::Start, 0ms}, {Step::Busy, 50ms, 1000ms}, {Step::Start, 60ms}, {Step::Start, 1050ms}},
            {Taken, 1050, Taken}, {true}, 3},
        {"busy replies within one pause begin it once", {.connections = 6},
            {{Step::Start, 0ms}, {Step::Start, 0ms}, {Step::Busy, 50ms, 1000ms}, {Step::Busy, 60ms, 2000ms},
                {Step::Start, 100ms}},
            {Taken, Taken, 2060}, {true, false}, 3},
        {"halving stops at one", {.connections = 2},
            {{Step::Start, 0ms}, {Step::Busy, 10ms, 10ms}, {Step::Start, 20ms}, {Step::Busy, 30ms, 10ms}},
            {Taken, Taken}, {true, true}, 1},
        // Five starts in the second, one of them busy: the host let four through, so the starts
        // are spaced a little wider than a quarter of a second (262.5 ms).
        {"a busy reply after a burst spaces the starts to what the host let through", {.connections = 6},
            {{Step::Start, 0ms}, {Step::Start, 0ms}, {Step::Start, 0ms}, {Step::Start, 0ms},
                {Step::Start, 0ms}, {Step::NotBusy, 50ms}, {Step::NotBusy, 50ms}, {Step::NotBusy, 50ms},
                {Step::NotBusy, 50ms}, {Step::Busy, 50ms, 100ms}, {Step::Start, 150ms}, {Step::Start, 263ms},
                {Step::Start, 300ms}},
            {Taken, Taken, Taken, Taken, Taken, 262, Taken, 525}, {true}, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostPace pace(c.limits);
        std::vector<long long> starts;
        std::vector<bool> pauses;
        for (Step const& step : c.steps) {
            if (step.kind == Step::Start) {
                auto const again = pace.TryStart(At(step.at));
                starts.push_back(!again ? Taken
                        : *again == PaceClock::time_point::max()
                        ? WhenOneEnds
                        : std::chrono::duration_cast<std::chrono::milliseconds>(*again - At(0ms)).count());
            } else {
                bool const begun = pace.Ended(step.kind == Step::Busy ? ReplyKind::Busy : ReplyKind::NotBusy,
                                           At(step.at), step.pause)
                                       .begun;
                if (step.kind == Step::Busy)
                    pauses.push_back(begun);
            }
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(pauses, c.pauses_begun);
        EXPECT_EQ(pace.RequestsAtOnce(), c.at_once);
    }
}

TEST(HostPace, ARunOfOrdinaryRepliesRaisesThePaceAgain)
{
    HostPace pace({.connections = 4});
    // Three starts, then a busy reply: two let through, starts spaced 0.525 s, two at once.
    for (int start = 0; start < 3; ++start)
        ASSERT_FALSE(pace.TryStart(At(0ms)));
    pace.Ended(ReplyKind::NotBusy, At(10ms));
    pace.Ended(ReplyKind::NotBusy, At(10ms));
    EXPECT_TRUE(pace.Ended(ReplyKind::Busy, At(20ms), 0ms).begun);
    EXPECT_EQ(pace.RequestsAtOnce(), 2);
    auto const spaced = pace.Space();
    EXPECT_EQ(spaced, std::chrono::milliseconds(525));

    auto now = 1000ms;
    auto const reply_run = [&](int replies) {
        for (int reply = 0; reply < replies; ++reply) {
            ASSERT_FALSE(pace.TryStart(At(now)));
            pace.Ended(ReplyKind::NotBusy, At(now));
            now += 1000ms;
        }
    };
    reply_run(RaiseAfterReplies - 1);
    EXPECT_EQ(pace.RequestsAtOnce(), 2);
    EXPECT_EQ(pace.Space(), spaced);
    reply_run(1);
    EXPECT_EQ(pace.RequestsAtOnce(), 3);
    // Down to a little above the half second the host showed, and there for a while.
    auto const in_milliseconds = [&] { return std::chrono::floor<std::chrono::milliseconds>(pace.Space()); };
    EXPECT_EQ(in_milliseconds(), std::chrono::milliseconds(510));
    reply_run((RaisesBeforeDoubt - 1) * RaiseAfterReplies);
    EXPECT_EQ(in_milliseconds(), std::chrono::milliseconds(510));
    // Never more at once than the limit the run was given.
    EXPECT_EQ(pace.RequestsAtOnce(), 4);
    // Then a step below it: the host may allow more than that busy second showed.
    reply_run(RaiseAfterReplies);
    EXPECT_EQ(in_milliseconds(), std::chrono::milliseconds(484));
}

TEST(HostPace, AKnownRateIsNeverPassedByARaise)
{
    HostPace pace({.connections = 2, .requests_per_second = 5});
    auto now = 0ms;
    for (int reply = 0; reply < 4 * RaiseAfterReplies; ++reply) {
        ASSERT_FALSE(pace.TryStart(At(now)));
        pace.Ended(ReplyKind::NotBusy, At(now));
        now += 1000ms;
    }
    EXPECT_EQ(pace.Space(), std::chrono::milliseconds(200));
}

}
}
