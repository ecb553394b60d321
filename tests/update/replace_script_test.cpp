/*
 * Checks the scripts that put a downloaded update in place of the program: the exact text of the
 * Windows batch and the POSIX shell script, their file names, and, on POSIX, running the shell
 * script for real. ScriptRun builds a program folder that holds an old program file and a TMP
 * download which, when run, writes a marker file. Each run test writes the script for one process
 * id, starts it with StartReplaceScript and waits for the marker. The second run test starts two
 * copies of the program and checks that only the copy whose id the script was given is ended.
 */
#include "support/temporary_folder.h"
#include "update/replace_script.h"

#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared here so that Spawn can pass the test process's own environment to posix_spawn.
extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ReplaceScript, WindowsBatchQuotesNamesAndEndsOnlyThisProcess)
{
    struct Case {
        Text folder;
        Text name;
        std::string expected;
    };
    // The expectations show how names are written into the batch: each % in a name is doubled,
    // because cmd reads a single % as the start of a variable. The folder "D:\\" is joined to a
    // name without a second backslash, while /d is given the folder exactly as it stands.
    Case const cases[] = {
        {"C:\\Program Files\\Velmora", "Velmora 100%.exe",
            "@echo off\r\n"
            "taskkill /f /pid 4242\r\n"
            "ping 127.0.0.1 -n 2 >nul\r\n"
            "Del \"C:\\Program Files\\Velmora\\Velmora 100%%.exe\"\r\n"
            "ren \"C:\\Program Files\\Velmora\\TMP\" \"Velmora 100%%.exe\"\r\n"
            "start \"\" /d \"C:\\Program Files\\Velmora\" \"C:\\Program Files\\Velmora\\Velmora "
            "100%%.exe\"\r\n"
            "Del \"%~f0\"\r\n"
            "Exit"},
        // GBK names; the folder's trailing separator is not doubled.
        {"D:\\", "采集 工具.exe"_gbk,
            "@echo off\r\n"
            "taskkill /f /pid 4242\r\n"
            "ping 127.0.0.1 -n 2 >nul\r\n"
            "Del \"D:\\"
                + "采集 工具.exe"_gbk + "\"\r\nren \"D:\\TMP\" \"" + "采集 工具.exe"_gbk
                + "\"\r\nstart \"\" /d \"D:\\\" \"D:\\" + "采集 工具.exe"_gbk + "\"\r\nDel \"%~f0\"\r\nExit"},
    };
    for (auto const& test_case : cases) {
        ProgramFile const program {
            testing::PathFromText(test_case.folder), testing::PathFromText(test_case.name)};
        // The id 4242 lands in the taskkill /pid line, so only that one process is ended and not
        // every process running under the program's name.
        EXPECT_EQ(ReplaceScriptText(ScriptKind::WindowsBatch, program, 4242), test_case.expected)
            << GbkToUtf8(test_case.name);
    }
    // The script's file name does not depend on the program's name: folder "/p" gives "/p/5.bat".
    EXPECT_EQ(ReplaceScriptPath(ScriptKind::WindowsBatch, {"/p", "v"}), fs::path("/p/5.bat"));
}

TEST(ReplaceScript, PosixShellQuotesNamesAndEndsOnlyThisProcess)
{
    ProgramFile const program {"/opt/my apps/it's", "velmora new"};
    // The script polls the process with kill -0 every 0.1 s. After 50 polls, about 5 s, it sends
    // kill -9, and after 100 polls it stops waiting. The quote in "it's" is written as '\'' inside
    // single quotes. If cd fails the script exits, so mv never runs in the wrong folder.
    EXPECT_EQ(ReplaceScriptText(ScriptKind::PosixShell, program, 4242),
        "#!/bin/sh\n"
        "# Puts the downloaded update in the place of the program once the program has ended.\n"
        "pid=4242\n"
        "waited=0\n"
        "while kill -0 \"$pid\" 2>/dev/null; do\n"
        "    waited=$((waited + 1))\n"
        "    if [ \"$waited\" -eq 50 ]; then kill -9 \"$pid\" 2>/dev/null; fi\n"
        "    if [ \"$waited\" -ge 100 ]; then break; fi\n"
        "    sleep 0.1\n"
        "done\n"
        "cd '/opt/my apps/it'\\''s' || exit 1\n"
        "if [ -f 'TMP' ]; then\n"
        "    mv -f 'TMP' 'velmora new'\n"
        "fi\n"
        "'./velmora new' </dev/null >/dev/null 2>&1 &\n"
        "rm -f \"$0\"\n");
    EXPECT_EQ(ReplaceScriptPath(ScriptKind::PosixShell, program), fs::path("/opt/my apps/it's/5.sh"));
    EXPECT_EQ(DownloadTargetPath(program), fs::path("/opt/my apps/it's/TMP"));
    // This file uses POSIX headers, so the native kind it expects is the shell script.
    EXPECT_EQ(NativeScriptKind(), ScriptKind::PosixShell);
}

using testing::AppearsWithin;
using testing::FileBytes;

// Starts program with arguments by its path and returns the child's pid without waiting for it.
// arguments is taken by value so that argv can point into its strings, which stay alive until
// posix_spawn returns. A failed spawn is recorded as a test failure.
pid_t Spawn(fs::path const& program, std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    std::string const name = program.string();
    argv.push_back(const_cast<char*>(name.c_str()));
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, name.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    return child;
}

// A program folder with blanks and a quote in its name, an old program file and the
// downloaded TMP: a shell program that writes a marker file when it runs.
class ScriptRun : public ::testing::Test {
protected:
    ScriptRun()
    {
        program = {m_root / "my program's folder", "velmora old"};
        fs::create_directories(program.directory);
        std::ofstream(program.FullPath()) << "old program";
        // TMP is a shell script that writes "ran" into the marker. The marker therefore appears
        // only after the script has put TMP under the program's name and started it.
        std::ofstream(DownloadTargetPath(program)) << "#!/bin/sh\necho ran > '" << Marker().string() << "'\n";
        // The program gives TMP the old program's mode before it starts the script.
        fs::permissions(DownloadTargetPath(program), fs::perms::owner_all);
    }

    fs::path Marker() const { return m_root / "marker"; }

    // Writes the text for process_id to the path the update itself uses. The stream is binary so
    // the LF line ends are kept.
    fs::path WriteScript(std::int64_t process_id)
    {
        fs::path const script = ReplaceScriptPath(ScriptKind::PosixShell, program);
        std::ofstream(script, std::ios::binary)
            << ReplaceScriptText(ScriptKind::PosixShell, program, process_id);
        return script;
    }

    void ExpectReplacedAndStarted(fs::path const& script)
    {
        // The 60 s limit bounds the wait for the script to move TMP into place and run it.
        ASSERT_TRUE(AppearsWithin(Marker(), 60s));
        EXPECT_EQ(FileBytes(Marker()), "ran\n");
        auto const permissions = fs::status(program.FullPath()).permissions();
        // mv keeps TMP's owner_all mode, so the replaced program must still be executable.
        EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
        EXPECT_FALSE(fs::exists(DownloadTargetPath(program)));
        // The script deletes itself after starting the new program.
        for (int wait = 0; wait < 100 && fs::exists(script); ++wait)
            std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(fs::exists(script));
    }

private:
    // Declared before program, so it is built first and the constructor body can place program
    // inside it.
    testing::TemporaryFolder m_root {"script"};

protected:
    ProgramFile program;
};

TEST_F(ScriptRun, ReplacesTheProgramStartsItAndDeletesItself)
{
    // A process that has already ended and been reaped: the script does not wait.
    pid_t const ended = Spawn("/bin/true", {});
    waitpid(ended, nullptr, 0);

    fs::path const script = WriteScript(ended);
    ASSERT_TRUE(StartReplaceScript(script));
    ExpectReplacedAndStarted(script);
    // The program file now holds TMP's script, not the old text.
    EXPECT_NE(FileBytes(program.FullPath()), "old program");
}

TEST_F(ScriptRun, EndsTheLingeringProgramByItsIdAndSparesOthersOfTheSameName)
{
    // Two running copies of one program file; the script is given the id of the first.
    fs::path const sleeper = program.FullPath();
    // Copying /bin/sleep to the program's own path gives two processes that share the program's
    // file name.
    fs::copy_file("/bin/sleep", sleeper, fs::copy_options::overwrite_existing);
    pid_t const lingering = Spawn(sleeper, {"120"});
    pid_t const other = Spawn(sleeper, {"120"});
    // Reaps the killed child so it does not linger as a zombie. A zombie still answers kill -0, so
    // the script would otherwise keep polling up to its limit.
    std::thread reaper([lingering] { waitpid(lingering, nullptr, 0); });

    fs::path const script = WriteScript(lingering);
    ASSERT_TRUE(StartReplaceScript(script));
    ExpectReplacedAndStarted(script);
    reaper.join();
    // Signal 0 only tests that other still exists.
    EXPECT_EQ(kill(other, 0), 0) << "a process of the same name was ended";
    // Ends and reaps the spared copy so the test leaves no process behind.
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

}
}
