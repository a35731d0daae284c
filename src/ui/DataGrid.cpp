/*
 * Keeps a grid's columns and column selection, while the rows, the current row and the cell texts
 * stay in the GridSource. The source is held by plain pointer and not owned, so it must outlive
 * its use here or be detached with setSource(nullptr). Changes end in changed(), after the new
 * state is stored.
 */
#include <algorithm>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

DataGrid::DataGrid(Form& form, std::string name) : Control(form, std::move(name), ControlKind::DataGrid) {}

void DataGrid::setSource(GridSource* s) {
  source_ = s;
  changed();
}

int DataGrid::clampedColumn(int c) const {
  const int last = std::max(0, static_cast<int>(columns_.size()) - 1);
  // A fixed first column raises the lower bound to 1: with three columns the range is 1..2, so 0
  // becomes 1. With one column or none, last is 0 and min(1, last) keeps the lower bound from
  // passing the upper, which std::clamp requires.
  return std::clamp(c, firstColumnFixed_ ? std::min(1, last) : 0, last);
}

void DataGrid::setColumns(std::vector<GridColumn> c) {
  columns_ = std::move(c);
  // The new list may be shorter: selection 4 with three columns becomes 2.
  selectedColumn_ = clampedColumn(selectedColumn_);
  changed();
}

void DataGrid::setFirstColumnFixed(bool v) {
  if (firstColumnFixed_ == v) return;
  firstColumnFixed_ = v;
  selectedColumn_ = clampedColumn(selectedColumn_);
  changed();
}

void DataGrid::setSelectedColumn(int c) {
  c = clampedColumn(c);
  if (c == selectedColumn_) return;
  selectedColumn_ = c;
  changed();
}

const GridColumn* DataGrid::column(const std::string& field) const {
  for (const GridColumn& c : columns_)
    if (c.field == field) return &c;
  return nullptr;
}

bool DataGrid::setColumnVisible(const std::string& field, bool visible) {
  bool found = false, differs = false;
  for (GridColumn& c : columns_) {
    if (c.field != field) continue;
    found = true;
    differs = differs || c.visible != visible;
    c.visible = visible;
  }
  if (differs) changed();
  return found;
}

int DataGrid::currentRow() const { return source_ ? source_->currentRow() : -1; }

void DataGrid::setCurrentRow(int row) {
  if (!source_) return;
  source_->setCurrentRow(row);
  changed();
}

void DataGrid::refresh() { changed(); }

std::string DataGrid::cellText(int row, const std::string& field) const {
  return source_ ? source_->cellText(row, field) : std::string();
}

bool DataGrid::editCell(int row, const std::string& field, const std::string& text) {
  const GridColumn* col = column(field);
  if (!source_ || !col || col->readOnly || readOnly()) return false;
  if (source_->currentRow() != row) source_->setCurrentRow(row);
  source_->setCellText(row, field, text);
  changed();
  return true;
}

}  // namespace ui
