#pragma once
// Google Benchmark's console report that also keeps each benchmark's mean
// time per iteration, by name, for the ratio a benchmark prints at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  // Seconds per iteration of each benchmark reported.
  std::map<std::string, double> seconds;
};

}  // namespace benchsupport
