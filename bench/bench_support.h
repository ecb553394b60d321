// What the benchmarks share: two operations timed alternately in one run, medians, and the
// bare libcurl GET that stands as the baseline of every fetch.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

// The middle value; the upper one of the two middles for an even count. Needs a value.
double Median(std::vector<double> values);

// The seconds one call of operation took.
double SecondsOf(std::function<void()> const& operation);

// The seconds each call of two operations took, measured in pairs and each first in every
// other pair, so that both see the same machine.
struct PairedTimes {
    std::vector<double> first;
    std::vector<double> second;

    void Measure(std::function<void()> const& first_operation, std::function<void()> const& second_operation);
    double MedianRatio() const { return Median(first) / Median(second); }

private:
    bool m_first_leads {true};
};

// What one GET costs with nothing around it: a fresh handle, no proxy, the body kept.
std::string BareCurlGet(std::string const& url);

// The GETs of every address in order on one handle, so that a connection is kept and reused
// as a browser would; the bytes of all bodies.
std::size_t BareCurlGetAll(std::vector<std::string> const& urls);

// What a program run as a child process gave: how it exited and its peak resident size, as
// /usr/bin/time -v reads them.
struct ProgramRun {
    int exit_status {};
    long peak_resident_kb {};
};

// Runs arguments[0] with the rest as its arguments and its output thrown away, and waits for
// it; none when it could not be started or did not exit by itself.
std::optional<ProgramRun> RunProgram(std::vector<std::string> const& arguments);

} // namespace velmora::bench
