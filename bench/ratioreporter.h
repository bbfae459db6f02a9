#pragma once
// After the usual table, prints each engine benchmark beside its anchor (the
// same work done by the library it is measured against) with the ratio of
// their CPU times: the benchmarks run on one thread, and on a shared machine
// the CPU time is far steadier than the wall clock. Benchmarks whose work is
// spread over threads compare wall-clock times instead. With
// --benchmark_repetitions the medians are compared.
//
// Pairs can also be measured alone: each benchmark of such a pair runs once
// more in a fresh process of the same program with only itself selected, so
// its figure cannot depend on what ran before it (a heap left warm by an
// earlier row, caches, page faults already taken).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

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
        printPairs(m_pairs, m_realTime, [this](const std::string& name) { return time(name); });
    }

    // Writes "name time" lines for every benchmark measured, for the
    // process that started this one alone.
    void writeTimes(const char* path)
    {
        std::ofstream out(path);
        for (const auto& [name, times] : m_times)
            out << name << '\t' << time(name) << '\n';
        for (const auto& [name, median] : m_medians)
            if (!m_times.count(name))
                out << name << '\t' << median << '\n';
    }

    template <class Time>
    static void printPairs(const RatioPairs& pairs, bool realTime, Time time, const char* title = nullptr)
    {
        const char* unit = realTime ? "real (ns)" : "cpu (ns)";
        if (title)
            std::printf("\n%s", title);
        std::printf("\n%-34s %12s   %-34s %12s   %8s\n", "engine", unit, "anchor", unit, "ratio");
        for (const auto& [ours, anchor] : pairs) {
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

// Set in a process started to measure one benchmark alone: where it writes its times.
inline constexpr const char* ALONE_REPORT_VARIABLE = "QUARN_BENCH_ALONE_REPORT";

// The benchmark's name as a filter that selects it and nothing else.
inline std::string exactFilter(const std::string& name)
{
    std::string pattern = "^";
    for (char c : name) {
        if (std::strchr(".+*?()[]{}|^$\\", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// The time of the benchmark measured in a fresh process of this program
// (its output discarded), given the program's own arguments but the
// filter; 0 when the run failed.
inline double measureAlone(const std::vector<std::string>& arguments, const std::string& name)
{
    char reportPath[] = "/tmp/quarn_bench_alone_XXXXXX";
    const int reportFile = mkstemp(reportPath);
    if (reportFile < 0)
        return 0.0;
    close(reportFile);
    std::vector<std::string> childArguments;
    for (const std::string& argument : arguments)
        if (argument.rfind("--benchmark_filter", 0) != 0)
            childArguments.push_back(argument);
    childArguments.push_back("--benchmark_filter=" + exactFilter(name));
    std::vector<char*> argv;
    for (std::string& argument : childArguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, ALONE_REPORT_VARIABLE, std::strlen(ALONE_REPORT_VARIABLE)) != 0)
            environment.emplace_back(*variable);
    environment.push_back(std::string(ALONE_REPORT_VARIABLE) + "=" + reportPath);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // The child's table would repeat the parent's rows: it is discarded.
    std::FILE* discard = std::fopen("/dev/null", "w");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (discard)
        posix_spawn_file_actions_adddup2(&actions, fileno(discard), STDOUT_FILENO);
    pid_t child = 0;
    const int failed = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (discard)
        std::fclose(discard);
    int status = 0;
    double measured = 0.0;
    if (!failed && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream in(reportPath);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos && line.compare(0, tab, name) == 0 && tab == name.size())
                measured = std::strtod(line.c_str() + tab + 1, nullptr);
        }
    }
    std::remove(reportPath);
    return measured;
}

// `alone`: pairs measured once more each benchmark in a process of its own,
// unless the command line selects benchmarks itself.
inline int runWithRatios(int argc, char** argv, RatioPairs pairs, bool realTime = false, RatioPairs alone = {})
{
    const std::vector<std::string> arguments(argv, argv + argc);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(pairs), realTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const char* reportPath = std::getenv(ALONE_REPORT_VARIABLE)) {
        reporter.writeTimes(reportPath);
        return 0;
    }
    const bool filtered = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.rfind("--benchmark_filter", 0) == 0;
    });
    if (alone.empty() || filtered)
        return 0;
    std::map<std::string, double> times;
    for (const auto& [ours, anchor] : alone) {
        times[ours] = measureAlone(arguments, ours);
        times[anchor] = measureAlone(arguments, anchor);
    }
    RatioReporter::printPairs(alone, realTime, [&times](const std::string& name) { return times[name]; },
                              "Each alone, in a fresh process:");
    return 0;
}

} // namespace quarnbench
