#pragma once
// Shows an in-memory table in the window model's data grid.
#include <string>

#include "dataset/Table.h"
#include "ui/Controls.h"

namespace dataset {

// Cell texts as the grid shows them: a float field with `floatDecimals`
// decimals and a decimal comma, rounding half away from zero on the
// number's shortest decimal form (2.675 shows "2,68"; the batch list's
// display format "0.00"); integers in decimal; booleans "True"/"False";
// text as stored; null as "". The row being edited shows its edit buffer;
// a new row shows once posted.
// A person's edit of a cell moves to its row, edits, writes the text with
// the field's conversion (Field::setString) and posts; a text that does not
// convert throws DatasetError and leaves the row as it was.
// The table must outlive the source.
class TableGridSource : public ui::GridSource {
 public:
  explicit TableGridSource(Table& table, int floatDecimals = 2) : table_(table), floatDecimals_(floatDecimals) {}

  int rowCount() const override { return table_.recordCount(); }
  int currentRow() const override { return table_.currentRow(); }
  // Throws DatasetError for a row out of range.
  void setCurrentRow(int row) override { table_.moveTo(row); }
  // "" for a row out of range; throws DatasetError for an unknown field.
  std::string cellText(int row, const std::string& field) const override;
  void setCellText(int row, const std::string& field, const std::string& text) override;

  // The display text of a float with `decimals` decimals (see above).
  static std::string formatFloat(double v, int decimals);

 private:
  Table& table_;
  int floatDecimals_;
};

}  // namespace dataset
