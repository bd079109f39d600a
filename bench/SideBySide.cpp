/*
 * Condenses paired timings into one ratio per goal and prints the ratios after all benchmarks have
 * run. The finish calls made during the run fill a list shared within this process, which
 * runWithGoals reads afterwards. Limits are only printed: a ratio above its limit leaves the exit
 * status at 0.
 */
#include "SideBySide.hpp"
#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

struct GoalResult {
    std::string name;
    double ratio;
    double limit;
};

std::vector<GoalResult>& finishedGoals() {
    static std::vector<GoalResult> goals;
    return goals;
}

// Takes a copy because sorting would break the pairing of the caller's samples by index. {4, 1, 3,
// 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

void SideBySide::finish(benchmark::State& state, const std::string& goal, double limit) const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(measured_.size(), baseline_.size()); ++i)
        if (baseline_[i] > 0)
            ratios.push_back(measured_[i] / baseline_[i]);
    // Not the quotient of the two medians below: measured {2, 9, 4} over baseline {1, 3, 4} gives
    // ratios {2, 3, 1}, so 2, not 4 / 3. Without a usable pair it is 0.
    const double ratio = median(ratios);
    state.counters["measured_ms"] = median(measured_);
    state.counters["baseline_ms"] = median(baseline_);
    state.counters["ratio"] = ratio;
    // A benchmark runs more than once while Google Benchmark settles on its iterations: the last run counts.
    auto& goals = finishedGoals();
    std::erase_if(goals, [&](const GoalResult& g) { return g.name == goal; });
    goals.push_back({goal, ratio, limit});
}

int runWithGoals(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const GoalResult& goal : finishedGoals())
        std::printf("goal %s ratio %.2f limit %g\n", goal.name.c_str(), goal.ratio, goal.limit);
    std::fflush(stdout);
    return 0;
}

} // namespace bench
