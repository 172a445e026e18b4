#pragma once
// A console reporter that keeps each benchmark's time per iteration (the mean when
// repeated), keyed by its function name, for the ratios a benchmark prints at the end.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class Zeitenmerker : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                zeiten[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> zeiten;
};
