#pragma once
#include <cstdint>

namespace ui {

// An RGB colour; the model stores colours, front ends paint them.
struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
constexpr Color White{255, 255, 255};
constexpr Color Black{0, 0, 0};
constexpr Color ReadOnlyGrey{221, 221, 221};
constexpr Color Silver{192, 192, 192};
constexpr Color DarkGrey{170, 170, 170};
constexpr Color Red{255, 0, 0};
constexpr Color Blue{0, 0, 255};
constexpr Color Green{0, 128, 0};
constexpr Color ButtonFace{240, 240, 240};
}  // namespace colors

}  // namespace ui
