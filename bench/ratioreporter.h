#pragma once
// After the usual table, prints each engine benchmark beside its anchor (the
// same work done by the library it is measured against) with the ratio of
// their CPU times: the benchmarks run on one thread, and on a shared machine
// the CPU time is far steadier than the wall clock. Benchmarks whose work is
// spread over threads compare wall-clock times instead. With
// --benchmark_repetitions the medians are compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quarnbench {

// Pairs of (engine benchmark, anchor benchmark) names.
using RatioPairs = std::vector<std::pair<std::string, std::string>>;

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(RatioPairs pairs, bool realTime = false) : m_pairs(std::move(pairs)), m_realTime(realTime)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = measured(run);
            else if (run.run_type == Run::RT_Iteration)
                m_times[name].push_back(measured(run));
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const char* unit = m_realTime ? "real (ns)" : "cpu (ns)";
        std::printf("\n%-34s %12s   %-34s %12s   %8s\n", "engine", unit, "anchor", unit, "ratio");
        for (const auto& [ours, anchor] : m_pairs) {
            const double a = time(ours), b = time(anchor);
            if (a > 0.0 && b > 0.0)
                std::printf("%-34s %12.1f   %-34s %12.1f   %7.2fx\n", ours.c_str(), a, anchor.c_str(), b, a / b);
        }
        std::fflush(stdout);
    }

private:
    double measured(const Run& run) const
    {
        return (m_realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * unitScale(run.time_unit);
    }

    static double unitScale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1.0;
        }
    }

    // The median of the repetitions, in nanoseconds; 0 when not run.
    double time(const std::string& name)
    {
        if (auto found = m_medians.find(name); found != m_medians.end())
            return found->second;
        auto found = m_times.find(name);
        if (found == m_times.end() || found->second.empty())
            return 0.0;
        std::vector<double>& times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    }

    RatioPairs m_pairs;
    bool m_realTime;
    std::map<std::string, double> m_medians;
    std::map<std::string, std::vector<double>> m_times;
};

inline int runWithRatios(int argc, char** argv, RatioPairs pairs, bool realTime = false)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(pairs), realTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace quarnbench
