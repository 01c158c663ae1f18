/*
 * Gathers one time per benchmark name as the runs come in and compares them only in Finalize(), so
 * the order in which the two halves of a pair ran does not matter. ReportRuns() fills m_times and
 * Finalize() reads it; both call the console reporter first, which puts the ratios below the
 * normal table. The goal is printed, not enforced.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Console output as usual, then each "<case>/zelmor<args>" figure over its
// "<case>/<twin><args>" twin, beside the goal.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    enum class Figure {
        MedianRealTime, // of repeated runs: steadier on a quiet machine
        CpuTime,        // of a single run: fairer on a shared one
    };

    RatioReporter(std::string twin, Figure figure, double goal)
        : m_twin(std::move(twin)), m_figure(figure), m_goal(goal)
    {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // The function name leaves out suffixes such as "/repeats:5", so the key is the bare
            // registered name that Finalize() takes apart.
            if (m_figure == Figure::MedianRealTime && run.run_type == Run::RT_Aggregate
                && run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (m_figure == Figure::CpuTime && run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nratio of %s (zelmor / %s, goal <= %.2f)\n",
                    m_figure == Figure::MedianRealTime ? "medians" : "CPU times", m_twin.c_str(),
                    m_goal);
        const std::string ours = "/zelmor";
        for (const auto &[name, time] : m_times) {
            // With the twin "sqlite", "search 1847/zelmor" is cut at 11 and looked up as "search
            // 1847/sqlite"; anything after "/zelmor" is carried over.
            const auto cut = name.rfind(ours);
            if (cut == std::string::npos)
                continue;
            const std::string twin = name.substr(0, cut) + "/" + m_twin
                                     + name.substr(cut + ours.size());
            const auto other = m_times.find(twin);
            // A pair with one half filtered out or failed gets no line.
            if (other != m_times.end())
                std::printf("  %-36s %.2f\n", name.substr(0, cut).c_str(), time / other->second);
        }
    }

private:
    std::string m_twin;
    Figure m_figure;
    double m_goal;
    std::map<std::string, double> m_times;
};
