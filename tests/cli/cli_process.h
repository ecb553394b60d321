// velmora-cli as a child process for the tests: its standard output read through a pipe as
// the program writes it, its standard error in a file, signals sent to it, its exit awaited.
#pragma once

#include "cli/run_command.h"
#include "cli_program.h"
#include "support/files.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace velmora::cli {

inline std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> Concatenated(
    std::vector<std::string> first, std::vector<std::string> const& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The file's bytes; empty while it does not exist.
// What a command run in this process gave: its exit status, standard output and error.
struct Output {
    int status {-1};
    std::string out;
    std::string err;
};

inline Output RunCli(std::vector<std::string> const& arguments)
{
    std::ostringstream out, err;
    Output output;
    output.status = RunCommand(arguments, out, err);
    output.out = out.str();
    output.err = err.str();
    return output;
}

inline std::string ReadFile(std::filesystem::path const& path)
{
    return testing::FileBytes(path).value_or(std::string {});
}

class CliProcess {
public:
    CliProcess(std::vector<std::string> arguments, std::filesystem::path const& log_path)
        : m_log_path(log_path)
    {
        arguments.insert(arguments.begin(), CliProgramPath());
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_child, CliProgramPath(), &actions, nullptr, argv.data(), environ) != 0)
            m_child = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[1]);
        m_rows = pipe_ends[0];
    }
    ~CliProcess()
    {
        if (m_child > 0 && !m_status) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_rows >= 0)
            close(m_rows);
    }

    bool Started() const { return m_child > 0; }
    void Signal(int signal_number) { kill(m_child, signal_number); }

    // Reads standard output until it holds line_count lines, ends, or limit passes; what it
    // read so far.
    std::string ReadLines(std::ptrdiff_t line_count, std::chrono::seconds limit)
    {
        auto const deadline = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        while (std::count(m_read.begin(), m_read.end(), '\n') < line_count) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable {m_rows, POLLIN, 0};
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                break;
            ssize_t const count = read(m_rows, buffer, sizeof buffer);
            if (count <= 0)
                break;
            m_read.append(buffer, static_cast<std::size_t>(count));
        }
        return m_read;
    }
    std::string ReadToEnd(std::chrono::seconds limit)
    {
        return ReadLines(std::numeric_limits<std::ptrdiff_t>::max(), limit);
    }

    // Waits until the log holds text, at most limit.
    bool LogShows(std::string_view text, std::chrono::seconds limit) const
    {
        auto const deadline = std::chrono::steady_clock::now() + limit;
        while (ReadFile(m_log_path).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    std::vector<std::string> Log() const { return Lines(ReadFile(m_log_path)); }

    // The exit status, when the child exits within limit.
    std::optional<int> ExitStatus(std::chrono::seconds limit)
    {
        auto const deadline = std::chrono::steady_clock::now() + limit;
        while (!m_status && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_child, &status, WNOHANG) == m_child)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }

private:
    std::filesystem::path m_log_path;
    pid_t m_child {0};
    int m_rows {-1};
    std::string m_read;
    std::optional<int> m_status;
};

} // namespace velmora::cli
