#pragma once
// Console output as usual, plus the adjusted real time of the last run, in the benchmark's unit:
// each benchmark prints its own figure from it on its last line.
#include <vector>

#include <benchmark/benchmark.h>

class LastTimeReporter : public benchmark::ConsoleReporter {
public:
    // No colours: the figure on the last line is read by scripts.
    LastTimeReporter() : benchmark::ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0) last_ = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double last() const { return last_; }

private:
    double last_ = 0;
};

/// Runs the benchmarks named on the command line; the adjusted real time of the last one.
inline double RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    LastTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.last();
}
