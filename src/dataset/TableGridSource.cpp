#include "dataset/TableGridSource.h"

#include <charconv>
#include <cmath>

namespace dataset {

std::string TableGridSource::formatFloat(double v, int decimals) {
  if (!std::isfinite(v)) return valueToString(v);
  // Shortest fixed-point text that reads back as v: the number as a person
  // typed it, so that 2.675 rounds up although its double is 2.67499...
  char buf[512];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
  std::string digits(buf, ec == std::errc() ? end : buf);
  std::string whole = digits, fraction;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    whole = digits.substr(0, dot);
    fraction = digits.substr(dot + 1);
  }
  bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[static_cast<std::size_t>(decimals)] >= '5';
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  std::string number = whole + fraction;
  if (roundUp) {
    int i = static_cast<int>(number.size()) - 1;
    while (i >= 0 && number[static_cast<std::size_t>(i)] == '9') number[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) number.insert(number.begin(), '1');
    else ++number[static_cast<std::size_t>(i)];
  }
  std::string out = number.substr(0, number.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) out += "," + number.substr(number.size() - static_cast<std::size_t>(decimals));
  if (v < 0 && number.find_first_not_of('0') != std::string::npos) out.insert(out.begin(), '-');
  return out;
}

std::string TableGridSource::cellText(int row, const std::string& field) const {
  int index = table_.fieldIndex(field);
  if (index < 0) throw DatasetError("Field '" + field + "' not found");
  if (row < 0 || row >= table_.recordCount()) return {};
  const Value& v = (row == table_.currentRow() && table_.state() == Table::State::Edit)
                       ? table_.field(index).value()
                       : table_.valueAt(row, index);
  if (const auto* d = std::get_if<double>(&v)) return formatFloat(*d, floatDecimals_);
  return valueToString(v);
}

void TableGridSource::setCellText(int row, const std::string& field, const std::string& text) {
  Field f = table_.field(field);
  table_.moveTo(row);
  table_.edit();
  try {
    f.setString(text);
    table_.post();
  } catch (...) {
    table_.cancel();
    throw;
  }
}

}  // namespace dataset
