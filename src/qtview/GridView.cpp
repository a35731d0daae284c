// The view of the data grid.
#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

#include "qtview/ControlViews.h"
#include "qtview/Convert.h"
#include "qtview/FormView.h"
#include "qtview/GridModel.h"

namespace qtview {

// A table that tells whether a cell editor is open, and writes the fixed
// first column's title in the corner above the rows' headers.
class GridTable : public QTableView {
 public:
  // The corner button is an internal child of QTableView with no accessor, so it is looked up by
  // type here, before any cell editor or other button can exist. If none is found, the title is
  // stored but not drawn.
  explicit GridTable(QWidget* parent) : QTableView(parent) {
    if ((corner_ = findChild<QAbstractButton*>())) corner_->installEventFilter(this);
  }
  // state() is protected in Qt's class, so the view can ask only through this subclass.
  bool editing() const { return state() == QAbstractItemView::EditingState; }
  void setCornerTitle(const QString& title) {
    if (title == cornerTitle_) return;
    cornerTitle_ = title;
    if (corner_) corner_->update();
  }

 protected:
  // Draws the corner as a header section carrying the title. Returning true keeps the button's own
  // paint from covering it; with an empty title the button paints itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != corner_ || event->type() != QEvent::Paint || cornerTitle_.isEmpty())
      return QTableView::eventFilter(watched, event);
    QStyleOptionHeader option;
    option.initFrom(corner_);
    option.rect = corner_->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = cornerTitle_;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPainter painter(corner_);
    corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
    return true;
  }

 private:
  QAbstractButton* corner_ = nullptr;
  QString cornerTitle_;
};

QWidget* DataGridView::createWidget(QWidget* parent) {
  auto* t = new GridTable(parent);
  auto& grid = static_cast<ui::DataGrid&>(control_);
  // The flag is set only after the edit returns. An exception handled inside act skips that line,
  // so the model's setData gets false. The table is the model's parent and destroys it.
  model_ = new GridModel(
      grid,
      [this](const std::function<void()>& edit) {
        bool ok = false;
        form_.act([&] {
          edit();
          ok = true;
        });
        return ok;
      },
      t);
  t->setModel(model_);
  t->setSelectionBehavior(QAbstractItemView::SelectItems);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  t->verticalHeader()->setDefaultSectionSize(20);
  t->verticalHeader()->setMinimumWidth(12);
  t->horizontalHeader()->setHighlightSections(false);
  // Connected after setModel, because that call gives the table a new selection model. Signals
  // raised while rendering are ignored, or renderState's own move of the current cell would come
  // back as a person's action.
  QObject::connect(t->selectionModel(), &QItemSelectionModel::currentChanged, t,
                   [this](const QModelIndex& current, const QModelIndex&) {
                     if (form_.rendering() || !current.isValid()) return;
                     form_.act([this, current] {
                       auto& g = static_cast<ui::DataGrid&>(control_);
                       // Row and column are compared separately, so moving from row 2, column 1 to
                       // row 2, column 3 sets only the column.
                       if (g.source() && g.currentRow() != current.row()) g.setCurrentRow(current.row());
                       if (g.selectedColumn() != current.column()) g.setSelectedColumn(current.column());
                     });
                   });
  return t;
}

void DataGridView::detach() {
  if (model_) model_->detach();
}

GridTable* DataGridView::table() const { return static_cast<GridTable*>(widget()); }

// Moving between cells and typing into a cell are the grid's own; the
// typed text reaches the source when the cell's edit ends.
bool DataGridView::editsNatively(const ModelKey& key) const {
  // For these keys FormView::handleKey runs the model first and then hands the table what was let
  // through, so F2 can still open an editor. Any other key is left wholly to the model.
  return key.key == ui::Key::Character || key.key == ui::Key::F2 || key.key == ui::Key::Enter ||
         key.key == ui::Key::Delete || key.key == ui::Key::Backspace || isNavigationKey(key.key);
}

// The order matters: the reload resets the table and loses its current cell, so the cell is
// selected again last, once columns and headers are set.
void DataGridView::renderState() {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  GridTable& t = *table();
  // A cell being edited keeps its editor; the rows are read again after.
  if (!t.editing()) model_->reload();
  const auto& columns = grid.columns();
  const bool fixed = grid.firstColumnFixed() && !columns.empty();
  for (size_t i = 0; i < columns.size(); ++i) {
    t.setColumnWidth(static_cast<int>(i), columns[i].width);
    // The fixed column is hidden, not removed, so column numbers stay equal to the grid's: with
    // three columns, 1 and 2 remain as cells and 0 appears as the row headers.
    t.setColumnHidden(static_cast<int>(i), !columns[i].visible || (fixed && i == 0));
  }
  // The fixed first column: the rows' headers, as wide as the column, its
  // title in the corner.
  QHeaderView& rows = *t.verticalHeader();
  if (fixed) {
    rows.setSectionResizeMode(QHeaderView::Fixed);
    rows.setFixedWidth(columns.front().width);
    t.setCornerTitle(toQString(columns.front().title));
  } else if (rows.maximumWidth() != QWIDGETSIZE_MAX) {
    // Reached only when the maximum width is still limited by an earlier fixed column.
    // setFixedWidth set both minimum and maximum, so both are released.
    rows.setMinimumWidth(12);
    rows.setMaximumWidth(QWIDGETSIZE_MAX);
    t.setCornerTitle({});
  }
  // Chosen again at each render, since the grid's read-only state may have changed since
  // createWidget.
  t.setEditTriggers(grid.readOnly() ? QAbstractItemView::NoEditTriggers
                                    : (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed));
  if (grid.source() && grid.source()->rowCount() > 0) {
    // index() returns an invalid index for a row or column out of range, such as row -1; the
    // table's selection is then left alone.
    const QModelIndex current = model_->index(grid.currentRow(), grid.selectedColumn());
    if (current.isValid() && t.currentIndex() != current)
      t.selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  }
}

}  // namespace qtview
