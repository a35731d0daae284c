#pragma once
// The control kinds of the window model.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Date.h"
#include "ui/Control.h"

namespace ui {

class Edit : public Control {
 public:
  Edit(Form& form, std::string name, ControlKind kind = ControlKind::Edit);
  int maxLength() const { return maxLength_; }
  void setMaxLength(int n) { maxLength_ = n; }
  void applyKey(char32_t key) override;

 private:
  int maxLength_ = 0;  // 0: no limit
};

// An edit with its own caption label (the label text is `labelCaption`).
class LabeledEdit : public Edit {
 public:
  LabeledEdit(Form& form, std::string name);
  const std::string& labelCaption() const { return labelCaption_; }
  void setLabelCaption(const std::string& c);

 private:
  std::string labelCaption_;
};

// The numeric edit used for every amount. The text is the truth.
//   Reading: thousands dots removed, comma decimal; empty text, "-" or text
//   that does not parse reads 0.
//   Writing: formatted with `decimals`, rounding half away from zero on the
//   number's shortest decimal form (2.675 is written "2,68"); Money shows
//   thousands dots ("1.234,56"); Numeric writes whole numbers.
class NumericEdit : public Edit {
 public:
  enum class Type { Money, Float, Numeric };
  NumericEdit(Form& form, std::string name);

  Type type() const { return type_; }
  void setType(Type t);
  int decimals() const { return decimals_; }
  void setDecimals(int d);

  double value() const;
  void setValue(double v);
  long long intValue() const;
  void setIntValue(long long v);

  // Typed characters: digits, comma, minus (the dot is turned into a comma
  // by the window's key handler, not here); Numeric takes digits and minus.
  void applyKey(char32_t key) override;

  // Pure helpers used by value() and setValue(); exposed for tests.
  static double parse(const std::string& text);
  static std::string format(double v, Type type, int decimals);

 private:
  Type type_ = Type::Money;
  int decimals_ = 2;
};

class DatePicker : public Control {
 public:
  DatePicker(Form& form, std::string name);
  platform::Date date() const { return date_; }
  void setDate(platform::Date d);  // also sets text() to dd/mm/yyyy
  void setText(const std::string& text) override;  // parses dd/mm/yyyy; bad text is ignored

 private:
  platform::Date date_;
};

// A drop-down list: selecting by a person or by code runs onChange then onClick
// (a list's click event is its selection event).
class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name);
  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items);
  void addItem(const std::string& item);
  int itemIndex() const { return itemIndex_; }  // -1: nothing selected
  // Selects without events (code setting the list up).
  void setItemIndex(int index);
  // Selects as a person does: runs onChange and onClick when the index changes.
  void select(int index);
  bool selectText(const std::string& item);  // as select(); false if not in the list
  const std::string& text() const override;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

// Setting `checked` to a new value runs onClick, by a person or by code, as
// the original toolkit does; `setCheckedSilently` does not.
class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, ControlKind kind = ControlKind::CheckBox);
  bool checked() const { return checked_; }
  void setChecked(bool v);
  void setCheckedSilently(bool v);
  // A person's click: toggles (a radio button only checks), runs onClick.
  void click();
  bool canFocus() const override { return true; }

 protected:
  bool checked_ = false;
};

// Checking one radio button unchecks its siblings with the same parent.
class RadioButton : public CheckBox {
 public:
  RadioButton(Form& form, std::string name);
  void setChecked(bool v);
};

class Button : public Control {
 public:
  Button(Form& form, std::string name);
  // A person's click (or Enter/space on the focused button): runs onClick
  // when enabled and visible; then sets the form's modal result if nonzero.
  void click();
  int modalResult() const { return modalResult_; }
  void setModalResult(int r) { modalResult_ = r; }

 private:
  int modalResult_ = 0;
};

class Label : public Control {
 public:
  Label(Form& form, std::string name);
  bool canFocus() const override { return false; }
  void click();  // a person's click on the label
};

// Panels, group boxes and scroll boxes contain other controls.
class Container : public Control {
 public:
  Container(Form& form, std::string name, ControlKind kind);
  bool canFocus() const override { return false; }
};

class SpinEdit : public Edit {
 public:
  SpinEdit(Form& form, std::string name);
  long long value() const;
  void setValue(long long v);
  long long minValue = 0, maxValue = 0;  // both 0: no limits
};

// What a data grid shows: rows of cells by column. The batch list's
// in-memory table implements it.
class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual int rowCount() const = 0;
  virtual int currentRow() const = 0;
  virtual void setCurrentRow(int row) = 0;
  virtual std::string cellText(int row, const std::string& field) const = 0;
  // Stores a person's edit of a cell; throws std::runtime_error on bad text.
  virtual void setCellText(int row, const std::string& field, const std::string& text) = 0;
};

struct GridColumn {
  std::string field;
  std::string title;
  int width = 64;
  bool readOnly = false;
};

class DataGrid : public Control {
 public:
  DataGrid(Form& form, std::string name);
  GridSource* source() const { return source_; }
  void setSource(GridSource* s);
  const std::vector<GridColumn>& columns() const { return columns_; }
  void setColumns(std::vector<GridColumn> c);
  int selectedColumn() const { return selectedColumn_; }
  void setSelectedColumn(int c);
  // Tells observers that the source's rows changed.
  void refresh();

 private:
  GridSource* source_ = nullptr;
  std::vector<GridColumn> columns_;
  int selectedColumn_ = 0;
};

class PopupMenu : public Control {
 public:
  struct Item {
    std::string name;
    std::string caption;
    NotifyHandler onClick;
    bool enabled = true;
    bool visible = true;
  };
  PopupMenu(Form& form, std::string name);
  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }
  void addItem(Item item);
  // A person picks the item named `item` (by name or caption).
  bool pick(const std::string& item);
  bool canFocus() const override { return false; }
  // Asks the front end to show the menu at a point of the form.
  void popup(int x, int y);

 private:
  std::vector<Item> items_;
};

}  // namespace ui
