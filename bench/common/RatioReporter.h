#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Console output as usual, keeping each benchmark's figures for a table
// printed after it: the median of repeated runs by function name, the run
// itself of one that runs once by its full name.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    struct Figures
    {
        double realTime = 0; // in the benchmark's unit
        double cpuTime = 0;
        int repetitions = 0;
        std::map<std::string, double> counters;

        double counter(const std::string &key) const
        {
            const auto it = counters.find(key);
            return it == counters.end() ? 0 : it->second;
        }
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = figuresOf(run);
            else if (run.run_type == Run::RT_Iteration)
                m_runs[run.benchmark_name()] = figuresOf(run);
        }
    }

protected:
    const std::map<std::string, Figures> &medians() const { return m_medians; }
    const std::map<std::string, Figures> &singleRuns() const { return m_runs; }
    // The median of `name`; null when it did not run.
    const Figures *median(const std::string &name) const
    {
        const auto it = m_medians.find(name);
        return it == m_medians.end() ? nullptr : &it->second;
    }

private:
    static Figures figuresOf(const Run &run)
    {
        Figures f;
        f.realTime = run.GetAdjustedRealTime();
        f.cpuTime = run.GetAdjustedCPUTime();
        f.repetitions = static_cast<int>(run.repetitions);
        for (const auto &[key, counter] : run.counters)
            f.counters[key] = counter.value;
        return f;
    }

    std::map<std::string, Figures> m_medians;
    std::map<std::string, Figures> m_runs;
};

// Each "<case>/zelmor<args>" figure over its "<case>/<twin><args>" twin,
// beside the goal, after the console output.
class RatioReporter : public FigureReporter
{
public:
    enum class Figure {
        MedianRealTime, // of repeated runs: steadier on a quiet machine
        CpuTime,        // of a single run: fairer on a shared one
    };

    RatioReporter(std::string twin, Figure figure, double goal)
        : m_twin(std::move(twin)), m_figure(figure), m_goal(goal)
    {}

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nratio of %s (zelmor / %s, goal <= %.2f)\n",
                    m_figure == Figure::MedianRealTime ? "medians" : "CPU times", m_twin.c_str(),
                    m_goal);
        const bool medianTimes = m_figure == Figure::MedianRealTime;
        const std::map<std::string, Figures> &times = medianTimes ? medians() : singleRuns();
        const auto time = [medianTimes](const Figures &f) {
            return medianTimes ? f.realTime : f.cpuTime;
        };
        const std::string ours = "/zelmor";
        for (const auto &[name, figures] : times) {
            const auto cut = name.rfind(ours);
            if (cut == std::string::npos)
                continue;
            const std::string twin = name.substr(0, cut) + "/" + m_twin
                                     + name.substr(cut + ours.size());
            const auto other = times.find(twin);
            if (other != times.end())
                std::printf("  %-36s %.2f\n", name.substr(0, cut).c_str(),
                            time(figures) / time(other->second));
        }
    }

private:
    std::string m_twin;
    Figure m_figure;
    double m_goal;
};
