// The table a bench reads its ratios from: runs are found by what they measure, whatever
// options (a minimum time, fixed iterations, repetitions) say how they were run.

#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

void Spin(benchmark::State& _state)
{
    for (auto _ : _state)
    {
        benchmark::DoNotOptimize(_state.iterations());
    }
}

TEST(RatioReport, RunsAreFoundByTheirBaseNameAndTheirFullName)
{
    // The minimum time becomes part of the full name with three decimals, min_time:0.010, and is
    // dropped from the base name.
    benchmark::RegisterBenchmark("BM_Timed", Spin)->MinTime(0.01);
    // An argument says what is measured, so /4 stays in the base name, while iterations:3 appears
    // in the full name only.
    benchmark::RegisterBenchmark("BM_Counted", Spin)->Arg(4)->Iterations(3);
    // The single repetitions are kept from the reporter, so only aggregates such as the mean reach
    // the table.
    benchmark::RegisterBenchmark("BM_Repeated", Spin)->Iterations(2)->Repetitions(2)->ReportAggregatesOnly();
    char program[] = "ratio_report_test";
    char* argv[] = {program, nullptr};
    // Shows that the callback ran; without it, a callback that was skipped would take its
    // expectations with it and the test would still pass.
    bool reported = false;
    const int status = bench::RunWithRatios(1, argv,
                                            [&reported](const bench::RunTable& _runs)
                                            {
                                                reported = true;
                                                for (const std::string name :
                                                     {"BM_Timed", "BM_Timed/min_time:0.010", "BM_Counted/4",
                                                      "BM_Counted/4/iterations:3", "BM_Repeated_mean",
                                                      "BM_Repeated/iterations:2/repeats:2_mean"})
                                                {
                                                    EXPECT_NE(_runs.Find(name), nullptr) << name;
                                                }
                                                // Neither short form is a key: the first lacks its
                                                // aggregate suffix, the second its argument.
                                                EXPECT_EQ(_runs.Find("BM_Repeated"), nullptr);
                                                EXPECT_EQ(_runs.Find("BM_Counted"), nullptr);
                                                // A missing run would give a negative ratio, so this
                                                // also proves that both were found with times above
                                                // zero.
                                                EXPECT_GT(_runs.TimeRatio("BM_Timed", "BM_Counted/4"), 0.0);
                                            });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reported);
}

} // namespace
