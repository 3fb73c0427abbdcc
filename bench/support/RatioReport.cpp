/*
 * Runs the registered benchmarks under a console reporter that also copies the time and counters
 * of each reported run into a table, then hands that table to the caller's printing function. A
 * run is stored under two keys, its full name and a shortened one, so a later lookup is a plain
 * map find. The table lives inside the reporter, which is local to the runner, so the callback
 * must copy what it wants to keep.
 */
#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>

namespace bench
{

namespace
{
// The run's name without what only says how it was run (min_time:2.000, iterations:8,
// repeats:3, real_time), so a bench finds a run by what it measures.
std::string BaseName(const benchmark::BenchmarkReporter::Run& _run)
{
    benchmark::BenchmarkName name = _run.run_name;
    name.min_time.clear();
    name.min_warmup_time.clear();
    name.iterations.clear();
    name.repetitions.clear();
    name.time_type.clear();
    std::string base = name.str();
    if (_run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate)
    {
        // Aggregates of one benchmark share a run name; the suffix keeps them apart, as in
        // BM_Repeated_mean and BM_Repeated_median.
        base += "_" + _run.aggregate_name;
    }
    return base;
}

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& _runs) override
    {
        for (const Run& run : _runs)
        {
            RunFigures figures;
            figures.realTime = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
            {
                figures.counters[name] = counter.value;
            }
            table.runs[run.benchmark_name()] = figures;
            // Plain repetitions share both names, so each overwrites the figures of the one
            // before.
            table.runs[BaseName(run)] = figures;
        }
        ConsoleReporter::ReportRuns(_runs);
    }

    RunTable table;
};
} // namespace

const RunFigures* RunTable::Find(const std::string& _name) const
{
    const auto found = runs.find(_name);
    return found == runs.end() ? nullptr : &found->second;
}

double RunTable::TimeRatio(const std::string& _ours, const std::string& _reference) const
{
    const RunFigures* ours = Find(_ours);
    const RunFigures* reference = Find(_reference);
    if (!ours || !reference || ours->realTime <= 0.0 || reference->realTime <= 0.0)
    {
        // Negative, so that a caller can tell it from a real ratio by testing for more than zero.
        return -1.0;
    }
    return ours->realTime / reference->realTime;
}

int RunWithRatios(int _argc, char** _argv, const std::function<void(const RunTable&)>& _printRatios)
{
    benchmark::Initialize(&_argc, _argv);
    // Initialize has removed the flags it knows from the arguments; whatever is left ends the run
    // before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(_argc, _argv))
    {
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    _printRatios(reporter.table);
    return 0;
}

} // namespace bench
