#pragma once
// The demo data's random numbers: a small deterministic generator
// (SplitMix64), keyed by what a sequence is for, so that the same key gives
// the same rows on every platform, unlike the standard distributions.
#include <array>
#include <cstddef>
#include <cstdint>

namespace schema {

class DemoRng {
 public:
  // The sequence of three numbers (a store, a code, what it is for); `salt`
  // sets one generator's sequences apart from another's with the same keys.
  DemoRng(int a, int b, int c, std::uint64_t salt = 0)
      : state_(static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
               static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^
               static_cast<std::uint64_t>(c) * 0x165667B19E3779F9ull ^ salt) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; 0 when n is 0 or less.
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // True `percent` times in a hundred.
  bool chance(int percent) { return below(100) < percent; }
  template <class T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace schema
