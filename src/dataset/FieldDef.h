#pragma once
// Field definitions and values of the in-memory table.
#include <cstdint>
#include <string>
#include <variant>

namespace dataset {

enum class FieldType { Integer, Float, Boolean, Text };

// One column of a table. `width` is the maximum length of a text field in
// characters (Unicode code points of its UTF-8 text), 1 to maxTextWidth;
// it is 0 for the other types.
struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int width = 0;
  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

inline constexpr int maxTextWidth = 16383;

// A field's value: null (std::monostate) or a value of the field's type
// (32-bit integer, double, bool, UTF-8 text).
using Value = std::variant<std::monostate, std::int32_t, double, bool, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace dataset
