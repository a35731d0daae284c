#pragma once
// Timing a run through the window against the same work done bare, in
// turns: each call of run() times one of each, the order swapped at every
// call, so that the load of the machine and the state of the database files
// weigh on both alike. The ratio the benchmarks print is that of the two
// medians.
#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

// The middle value of `v` (the upper one of an even count); 0 when empty.
inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

class InTurns {
 public:
  // Runs `window` and `bare` once each and keeps both times; returns the
  // window's, in seconds.
  template <class Window, class Bare>
  double run(Window&& window, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    double tw = 0, tb = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isWindow = (turn == 0) == windowFirst_;
      const auto t0 = Clock::now();
      if (isWindow)
        window();
      else
        bare();
      (isWindow ? tw : tb) = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    windowFirst_ = !windowFirst_;
    window_.push_back(tw);
    bare_.push_back(tb);
    return tw;
  }
  double windowMedian() const { return median(window_); }
  double bareMedian() const { return median(bare_); }

 private:
  bool windowFirst_ = true;
  std::vector<double> window_, bare_;
};

}  // namespace benchsupport
