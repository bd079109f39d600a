#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

// Two operations timed in turn within every iteration, so that the load of a shared machine falls on both
// alike. The ratio of a goal is the median of the iterations' ratios.
class SideBySide {
public:
    // Times both once; which goes first alternates from one call to the next.
    template <typename Measured, typename Baseline> void inTurn(Measured&& measured, Baseline&& baseline) {
        if (measuredFirst_) {
            measured_.push_back(timeOf(measured));
            baseline_.push_back(timeOf(baseline));
        } else {
            baseline_.push_back(timeOf(baseline));
            measured_.push_back(timeOf(measured));
        }
        measuredFirst_ = !measuredFirst_;
    }

    // Puts both medians (in milliseconds) and the ratio into the benchmark's counters and keeps the ratio
    // for the goal's line at the end of the run.
    void finish(benchmark::State& state, const std::string& goal, double limit) const;

private:
    template <typename Operation> static double timeOf(Operation& operation) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    std::vector<double> measured_;
    std::vector<double> baseline_;
    bool measuredFirst_ = true;
};

// Runs the registered benchmarks, then prints one line "goal NAME ratio X limit Y" per goal finished.
int runWithGoals(int argc, char** argv);

} // namespace bench
