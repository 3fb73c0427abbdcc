#pragma once

// Benchmarks here are read as ratios against a reference run in the same process. This prints
// Google Benchmark's usual table and then lets the bench print its ratios from the recorded runs.

#include <functional>
#include <map>
#include <string>

namespace bench
{

struct RunFigures
{
    double realTime = 0.0;                  // adjusted to the run's time unit
    std::map<std::string, double> counters; // as reported (rates already divided)
};

class RunTable
{
public:
    // By the run's full name ("BM_Frame/min_time:2.000") or its base name ("BM_Frame", without
    // the options that say how it ran; the last such run); nullptr when it did not run.
    const RunFigures* Find(const std::string& _name) const;

    // _ours / _reference in real time, or a negative value when either is missing or zero.
    double TimeRatio(const std::string& _ours, const std::string& _reference) const;

    std::map<std::string, RunFigures> runs;
};

// Runs every registered benchmark, then _printRatios with what ran. Returns main's exit status.
int RunWithRatios(int _argc, char** _argv, const std::function<void(const RunTable&)>& _printRatios);

} // namespace bench
