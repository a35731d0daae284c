#pragma once
// A Qt table model over the data grid of the window model: rows from the
// grid's source, columns from the grid's column list.
#include <QAbstractTableModel>
#include <functional>

#include "ui/Controls.h"

namespace qtview {

class GridModel : public QAbstractTableModel {
 public:
  // `edit` runs a person's cell edit (DataGrid::editCell) as an event of
  // the model, so its errors reach the application's handler; it returns
  // false when the edit failed.
  GridModel(ui::DataGrid& grid, std::function<bool(const std::function<void()>&)> edit, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Re-reads rows and columns from the grid (its source changed).
  void reload();
  // Stops reading the grid (the model form is going away).
  void detach() { grid_ = nullptr; }

 private:
  ui::DataGrid* grid_;
  std::function<bool(const std::function<void()>&)> edit_;
};

}  // namespace qtview
