// The mark of a run being made: held while its program records it, gone when the run ends or
// the program dies, and a mark left behind by a dead program counts for nothing.
#include "collect/run_live_mark.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

using testing::TemporaryFolder;

constexpr RunId SomeRun = 7;
constexpr RunId OtherRun = 8;

TEST(RunLiveMark, IsHeldWhileTheRunIsMade)
{
    TemporaryFolder const folder("live-mark");
    auto const journal = folder / "runs.sqlite";
    EXPECT_FALSE(IsRunLive(journal, SomeRun));
    {
        auto mark = RunLiveMark::Take(journal, SomeRun);
        ASSERT_TRUE(mark);
        EXPECT_TRUE(IsRunLive(journal, SomeRun));
        EXPECT_FALSE(IsRunLive(journal, OtherRun));
        // Moved into the recorder's keeping, it is still held.
        std::optional<RunLiveMark> kept;
        kept = std::move(mark);
        mark.reset();
        EXPECT_TRUE(IsRunLive(journal, SomeRun));
    }
    EXPECT_FALSE(IsRunLive(journal, SomeRun));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the mark's file is removed with it";
}

TEST(RunLiveMark, AProgramKilledWhileMakingARunLeavesNoLiveMark)
{
    TemporaryFolder const folder("live-mark-killed");
    auto const journal = folder / "runs.sqlite";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto mark = RunLiveMark::Take(journal, SomeRun);
        char const byte = mark ? '1' : '0';
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    EXPECT_TRUE(IsRunLive(journal, SomeRun)) << "held by another program";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(IsRunLive(journal, SomeRun));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the dead program's mark is cleared away";
}

}
}
