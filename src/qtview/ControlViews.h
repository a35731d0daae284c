#pragma once
// The views of each control kind (internal to the Qt front end).
#include <QPointer>

#include "qtview/ControlView.h"
#include "ui/Controls.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QDateEdit;
class QAbstractButton;
class QScrollArea;


namespace qtview {

class GridModel;
class GridTable;
class ModelSpinBox;

// Edits, numeric edits and labelled edits: a QLineEdit whose text the model
// edits; the widget keeps only the caret and the selection.
class LineEditView : public ControlView {
 public:
  using ControlView::ControlView;
  bool modelEditsText() const override { return true; }
  // The model moves the caret too (arrows, Home, End).
  bool editsNatively(const ModelKey&) const override { return false; }
  void pushSelection() override;
  QString selectedText() const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;
  QLineEdit* edit() const;
  virtual Qt::Alignment alignment() const;
};

// An amount shows its whole value when the field is left: a text wider than
// the field is drawn in a smaller font instead of cut at its left.
class NumericEditView : public LineEditView {
 public:
  using LineEditView::LineEditView;

 protected:
  Qt::Alignment alignment() const override;
  void renderState() override;
};

// A labelled edit's caption sits above the edit, as the Windows toolkit
// places it by default.
class LabeledEditView : public LineEditView {
 public:
  using LineEditView::LineEditView;
  ~LabeledEditView() override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;

 private:
  QPointer<QLabel> caption_;
};

// A spin edit's text is the model's; the arrow keys and buttons step the
// model's value.
class SpinEditView : public ControlView {
 public:
  using ControlView::ControlView;
  bool modelEditsText() const override { return true; }
  bool editsNatively(const ModelKey&) const override { return false; }
  void pushSelection() override;
  QString selectedText() const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;

 private:
  QPointer<ModelSpinBox> spin_;
};

// The date picker edits its date parts itself (digits, arrows) once the
// model's handlers let a key through, and gives the model each new date.
class DatePickerView : public ControlView {
 public:
  using ControlView::ControlView;
  bool editsNatively(const ModelKey& key) const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;

 private:
  QDateEdit* dateEdit() const;
};

// A drop-down list: a pick from the opened list goes to ComboBox::select;
// arrows and typed letters are the model's own.
class ComboBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  bool editsNatively(const ModelKey& key) const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;

 private:
  QComboBox* combo() const;
};

// Check boxes and radio buttons: the person's click goes to click(); the
// widget then shows the model's checked state.
class CheckBoxView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;
  bool paintsBackground() const override;

 private:
  QAbstractButton* button() const;
};

class ButtonView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;
  bool paintsBackground() const override { return false; }
};

class LabelView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;
  bool paintsBackground() const override;
};

// Panels show their caption on their own colour inside their bevel; group
// boxes their title; scroll boxes scroll an inner area sized to their
// contents.
class PanelView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;
};

class GroupBoxView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;
};

class ScrollBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  QWidget* childArea() const override;
  // Resizes the inner area to hold every contained control.
  void fitContents();

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;

 private:
  QPointer<QWidget> inner_;
};

// The data grid: a table over the grid's source; the person's edit of a
// cell goes to GridSource::setCellText, the current row to setCurrentRow.
class DataGridView : public ControlView {
 public:
  using ControlView::ControlView;
  bool editsNatively(const ModelKey& key) const override;
  void detach() override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void renderState() override;

 private:
  GridTable* table() const;
  QPointer<GridModel> model_;
};

// A popup menu has no widget of its own; the window shows it on request.
class PopupMenuView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget*) override { return nullptr; }
  void renderState() override {}
};

}  // namespace qtview
