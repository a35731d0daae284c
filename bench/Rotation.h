#pragma once
// Timing several ways of doing the same work in turns: each call of run()
// times every side once, starting with the next side each call, so that the
// load of the machine and the state of the database files weigh on all of
// them alike. Figures are medians per side.
#include <chrono>
#include <functional>
#include <vector>

#include "InTurns.h"

namespace benchsupport {

class Rotation {
 public:
  explicit Rotation(std::size_t sides) : times_(sides) {}
  // Runs sides[first], sides[first + 1] ... (wrapping), first moving on by
  // one every call; keeps each side's time in seconds.
  void run(const std::vector<std::function<void()>>& sides) {
    using Clock = std::chrono::steady_clock;
    for (std::size_t k = 0; k < sides.size(); ++k) {
      const std::size_t i = (first_ + k) % sides.size();
      const auto t0 = Clock::now();
      sides[i]();
      times_[i].push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    first_ = (first_ + 1) % sides.size();
  }
  double median(std::size_t side) const { return benchsupport::median(times_[side]); }
  std::size_t runs() const { return times_.empty() ? 0 : times_[0].size(); }

 private:
  std::size_t first_ = 0;
  std::vector<std::vector<double>> times_;
};

}  // namespace benchsupport
