/*
 * Answers Qt's table queries straight from the data grid and its source, keeping no copy of titles
 * or cell text. Reads go through data and headerData; a finished cell edit goes through setData to
 * the edit callback, which reports whether it succeeded. Once detach has cleared the grid pointer,
 * the counts are zero and the reads empty, so a view may still ask after the grid is given up.
 */
#include "qtview/GridModel.h"

#include "qtview/Convert.h"

namespace qtview {

GridModel::GridModel(ui::DataGrid& grid, std::function<bool(const std::function<void()>&)> edit, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid), edit_(std::move(edit)) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no child rows.
  if (parent.isValid() || !grid_ || !grid_->source()) return 0;
  return grid_->source()->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !grid_) return 0;
  return static_cast<int>(grid_->columns().size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !grid_->source() || !index.isValid()) return {};
  // at() throws for a column past the list, so an index must fit the grid's present columns.
  const ui::GridColumn& column = grid_->columns().at(static_cast<size_t>(index.column()));
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment h = column.alignment == ui::Align::Right    ? Qt::AlignRight
                            : column.alignment == ui::Align::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
  }
  // Both roles give the same text, so a cell's editor opens with what the cell showed.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return toQString(grid_->source()->cellText(index.row(), column.field));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!grid_) return {};
  if (orientation == Qt::Vertical) {
    // A fixed first column is shown as the rows' headers, which stay while
    // the cells scroll sideways.
    if (!grid_->firstColumnFixed() || grid_->columns().empty() || !grid_->source()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // For the vertical header the section is a row: section 3 gives row 3's text in the first
    // column's field.
    return toQString(grid_->source()->cellText(section, grid_->columns().front().field));
  }
  if (role != Qt::DisplayRole) return {};
  if (section < 0 || static_cast<size_t>(section) >= grid_->columns().size()) return {};
  return toQString(grid_->columns()[static_cast<size_t>(section)].title);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!grid_ || !index.isValid()) return f;
  const ui::GridColumn& column = grid_->columns().at(static_cast<size_t>(index.column()));
  // One read-only mark, on the column or on the whole grid, is enough to keep the editor shut.
  if (!column.readOnly && !grid_->readOnly()) f |= Qt::ItemIsEditable;
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!grid_ || !grid_->source() || role != Qt::EditRole || !index.isValid()) return false;
  // The field is copied, not referenced, so the edit keeps its own value even if the column list
  // changes while it runs.
  const std::string field = grid_->columns().at(static_cast<size_t>(index.column())).field;
  const std::string text = toUtf8(value.toString());
  const int row = index.row();
  ui::DataGrid* grid = grid_;
  const bool stored = edit_([grid, row, field, text] { grid->editCell(row, field, text); });
  // Sent after a failed edit too: the view reads the cell again and shows what the source holds.
  emit dataChanged(index, index);
  return stored;
}

void GridModel::reload() {
  // With nothing cached, the bare reset is enough to make views ask again. It also drops their
  // current cell, which DataGridView::renderState sets afterwards.
  beginResetModel();
  endResetModel();
}

}  // namespace qtview
