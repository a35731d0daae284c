/*
 * Turns table values into grid text, and carries a typed text back through the table's own edit,
 * write and post.
 */
#include "dataset/TableGridSource.h"

#include <cmath>

#include "platform/DecimalText.h"

namespace dataset {

std::string TableGridSource::formatFloat(double v, int decimals) {
  if (!std::isfinite(v)) return valueToString(v);
  const platform::RoundedDecimal r = platform::roundShortestDecimal(v, decimals);
  std::string out = r.negative ? "-" + r.whole : r.whole;
  if (decimals > 0) out += "," + r.fraction;
  return out;
}

std::string TableGridSource::cellText(int row, const std::string& field) const {
  int index = table_.fieldIndex(field);
  if (index < 0) throw DatasetError("Field '" + field + "' not found");
  if (row < 0 || row >= table_.recordCount()) return {};
  // Only Edit reads the buffer: in Insert the current index may still belong to a stored row.
  // Either branch yields a temporary, which the reference keeps alive.
  const Value& v = (row == table_.currentRow() && table_.state() == Table::State::Edit)
                       ? table_.field(index).value()
                       : table_.valueAt(row, index);
  if (const auto* d = std::get_if<double>(&v)) return formatFloat(*d, floatDecimals_);
  return valueToString(v);
}

void TableGridSource::setCellText(int row, const std::string& field, const std::string& text) {
  // Looked up before the move, so an unknown field throws with the position and any open buffer
  // untouched.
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
