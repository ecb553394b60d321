#include "bench/bench_support.h"

#include <algorithm>
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace velmora::bench {

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double SecondsOf(std::function<void()> const& operation)
{
    auto const start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PairedTimes::Measure(
    std::function<void()> const& first_operation, std::function<void()> const& second_operation)
{
    using Clock = std::chrono::steady_clock;
    auto time = [](std::function<void()> const& operation, std::vector<double>& times) {
        auto const start = Clock::now();
        operation();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    };
    if (m_first_leads) {
        time(first_operation, first);
        time(second_operation, second);
    } else {
        time(second_operation, second);
        time(first_operation, first);
    }
    m_first_leads = !m_first_leads;
}

namespace {

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

} // namespace

namespace {

std::string GetWith(CURL* handle, std::string const& url)
{
    std::string body;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(handle);
    return body;
}

} // namespace

std::string BareCurlGet(std::string const& url)
{
    CURL* handle = curl_easy_init();
    std::string body = GetWith(handle, url);
    curl_easy_cleanup(handle);
    return body;
}

std::size_t BareCurlGetAll(std::vector<std::string> const& urls)
{
    CURL* handle = curl_easy_init();
    std::size_t bytes = 0;
    for (auto const& url : urls)
        bytes += GetWith(handle, url).size();
    curl_easy_cleanup(handle);
    return bytes;
}

std::optional<ProgramRun> RunProgram(std::vector<std::string> const& arguments)
{
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int const spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return std::nullopt;
    return ProgramRun {WEXITSTATUS(status), usage.ru_maxrss};
}

} // namespace velmora::bench
