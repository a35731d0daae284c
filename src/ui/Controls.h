#pragma once
// The control kinds of the window model.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Date.h"
#include "ui/BarChart.h"
#include "ui/LineChart.h"
#include "ui/Control.h"

namespace ui {

// A one-line text edit. Typing replaces the selection or inserts at the
// caret; Backspace deletes the selection or the character before the caret;
// Enter, Esc and Tab change nothing; a read-only edit changes by code only.
// Entering the edit by a focus move selects its whole text, so typing
// replaces it.
class Edit : public Control {
 public:
  Edit(Form& form, std::string name, ControlKind kind = ControlKind::Edit);
  // At most this many characters can be typed (0: no limit); code may set
  // longer texts.
  int maxLength() const { return maxLength_; }
  void setMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
  // Typed letters become upper case (ASCII and Latin-1 letters).
  bool upperCase() const { return upperCase_; }
  void setUpperCase(bool v) { upperCase_ = v; }
  void applyKey(char32_t key) override;
  // Delete, Left, Right, Home, End.
  void applyKeyDown(Key key, Shift shift) override;

 protected:
  // Whether the edit takes this typed character (after upper-casing);
  // the base takes every character from the blank on.
  virtual bool accepts(char32_t ch) const;
  // Replaces the selection by `insert` (empty: deletes it) as a typed
  // edit: respects maxLength, runs OnChange when the text changes.
  void replaceSelection(const std::u32string& insert);
  // Whether the text outside the selection holds the character.
  bool keepsOutsideSelection(char32_t ch) const;

 private:
  int maxLength_ = 0;  // 0: no limit
  bool upperCase_ = false;
};

// An edit with its own caption label (the label text is `labelCaption`).
class LabeledEdit : public Edit {
 public:
  enum class LabelPosition { Above, Left };
  LabeledEdit(Form& form, std::string name);
  const std::string& labelCaption() const { return labelCaption_; }
  void setLabelCaption(const std::string& c);
  LabelPosition labelPosition() const { return labelPosition_; }
  void setLabelPosition(LabelPosition p);

 private:
  std::string labelCaption_;
  LabelPosition labelPosition_ = LabelPosition::Above;
};

// The numeric edit used for every amount. The text is the truth.
//   Reading: thousands dots removed, comma decimal; empty text, "-" or text
//   that does not parse reads 0.
//   Writing: formatted with `decimals`, rounding half away from zero on the
//   number's shortest decimal form (2.675 is written "2,68"); Money shows
//   thousands dots ("1.234,56"); Numeric writes whole numbers.
//
// The rounding trap: 2.675 is stored as 2.67499999999999982236431605997495353221893310546875,
// so rounding the binary value gives 2,67. The field rounds the shortest
// text that reads back as the same double ("2.675"), which gives 2,68, as a
// person reading the number expects. Likewise 1.005 is written "1,01".
// (platform/DecimalText.h, the rounding of every shown number.)
//
// Changing the type or the decimals rewrites the current value in the new
// format. Typed text stays as typed ("12,5") until code writes the field
// or the focus leaves it.
class NumericEdit : public Edit {
 public:
  enum class Type { Money, Float, Numeric };
  NumericEdit(Form& form, std::string name);

  Type type() const { return type_; }
  void setType(Type t);
  int decimals() const { return decimals_; }
  void setDecimals(int d);

  // The text read as a number (see parse).
  double value() const;
  // Writes v formatted (see format); runs OnChange when the text changes.
  void setValue(double v);
  // The value truncated toward zero (a whole-number field reads exactly).
  long long intValue() const;
  // The whole digits the field takes: what its column holds. A DOUBLE
  // PRECISION column keeps 15 significant digits, so 15 less the decimals
  // (13 for money); a whole-number field goes to an INTEGER column, of
  // which every 9-digit number fits.
  static constexpr int kSignificantDigits = 15;
  static constexpr int kIntegerDigits = 9;
  int maxWholeDigits() const;
  // Whether v, written to the field, shows every one of its whole digits.
  bool holds(double v) const;

  // A computed field whose value the calculation could not produce shows
  // kNotCalculated instead of a figure (it reads 0, like any text that is
  // not a number); the next write of a value replaces it.
  static constexpr const char* kNotCalculated = "sem cálculo";
  void setNotCalculated() { setText(kNotCalculated); }
  bool notCalculated() const { return text() == kNotCalculated; }
  // As setValue: a money field given 12 shows "12,00".
  void setIntValue(long long v);

  // Typed characters: digits, comma, minus (the dot is turned into a comma
  // by the window's key handler, not here); Numeric takes digits and minus.
  // One comma at most; the minus only in front. Other keys are dropped. A
  // key that would give the number more whole digits than maxWholeDigits()
  // or more decimals than decimals() is dropped too: the field takes what
  // its database column holds.
  // In a money field a comma typed after a comma followed by groups of
  // three digits makes that first comma a thousands dot: "1,234" then ","
  // gives "1.234," (a person typing "1.234,56").
  void applyKey(char32_t key) override;
  // Leaving the field writes its value back formatted ("12,5" shows
  // "12,50", "1.234,5" "1.234,50"); a read-only field, or one showing
  // kNotCalculated, is left as it is.
  void finishEditing() override;

  // Pure helpers used by value() and setValue(); exposed for tests.
  // parse: dots removed, comma as decimal separator, blanks around ignored,
  // an optional sign; "", "-" and anything else that is not a plain decimal
  // number (letters, exponents, two commas) read 0. Never throws.
  static double parse(const std::string& text);
  // format: `decimals` fixed decimals (0 to 15; Numeric always 0), rounded
  // half away from zero on the shortest decimal form of v; Money groups the
  // integer part by thousands with dots. A result that rounds to zero has no
  // minus sign. NaN and infinities are written as 0.
  //   format(1234.5, Money, 2) == "1.234,50"; format(-0.125, Float, 2) == "-0,13"
  static std::string format(double v, Type type, int decimals);

 protected:
  bool accepts(char32_t ch) const override;

 private:
  void rewrite();
  void thousandsSeparatorBeforeComma();
  bool fitsWith(char32_t ch) const;
  Type type_ = Type::Money;
  int decimals_ = 2;
};

// A date chooser; starts at today's date. Typed characters change nothing
// (front ends offer the calendar; code and scripts set the date or text).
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
  // Replaces the items; nothing is selected afterwards (no events).
  void setItems(std::vector<std::string> items);
  void addItem(const std::string& item);
  int itemIndex() const { return itemIndex_; }  // -1: nothing selected
  // Selects without events (code setting the list up); an index outside
  // the list selects nothing.
  void setItemIndex(int index);
  // Selects as a person does: runs onChange and onClick when the index changes.
  void select(int index);
  bool selectText(const std::string& item);  // as select(); false if not in the list
  // The selected item's text, "" with no selection.
  const std::string& text() const override;
  // Selects the item equal to the text without events (-1 when absent).
  void setText(const std::string& text) override;
  // A typed character selects, as a person would, the next item that begins
  // with it (letters compared without case).
  void applyKey(char32_t key) override;
  // Up and Down select the previous and next item, Home and End the first
  // and the last, as a person would; with Alt they open the list and select
  // nothing.
  void applyKeyDown(Key key, Shift shift) override;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

// Setting `checked` to a new value runs onClick, by a person or by code (the
// handlers rely on it); `setCheckedSilently` does not.
class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, ControlKind kind = ControlKind::CheckBox);
  bool checked() const { return checked_; }
  virtual void setChecked(bool v);
  virtual void setCheckedSilently(bool v);
  // A person's click: toggles (a radio button only checks), runs onClick;
  // nothing when the box is disabled or hidden.
  void click();
  bool canFocus() const override { return true; }
  // The space bar clicks.
  void applyKey(char32_t key) override;

 protected:
  bool checked_ = false;
};

// Checking one radio button unchecks its sibling radio buttons (same
// parent) silently; onClick runs for the button that becomes checked only,
// and unchecking a radio button by code runs no event.
class RadioButton : public CheckBox {
 public:
  RadioButton(Form& form, std::string name);
  void setChecked(bool v) override;
  void setCheckedSilently(bool v) override;

 private:
  void uncheckSiblings();
};

// The letter after the first single "&" of a caption, in lower case
// (ASCII), 0 for none ("&&" is a literal "&").
char32_t mnemonicOf(const std::string& caption);
// The caption as shown with its mnemonic underlined: without the "&" (and
// "&&" as "&"); `underlined` gets the underlined letter's position (in
// characters), or -1.
std::string withoutMnemonic(const std::string& caption, int* underlined = nullptr);

// A push button. The letter after "&" in its caption, with Alt, clicks it.
class Button : public Control {
 public:
  Button(Form& form, std::string name);
  // A person's click (or Enter/space on the focused button): runs onClick
  // when enabled and visible; then sets the form's modal result if nonzero.
  void click();
  int modalResult() const { return modalResult_; }
  void setModalResult(int r) { modalResult_ = r; }
  // Enter and the space bar click the focused button.
  void applyKey(char32_t key) override;
  // A button that never takes the focus (a tool button beside a field): a
  // click runs it and leaves the focus where it was. Form file: CanFocus.
  bool canFocus() const override { return takesFocus_; }
  void setTakesFocus(bool v) { takesFocus_ = v; }

 private:
  int modalResult_ = 0;
  bool takesFocus_ = true;
};

// A caption. A label with a focus control names it with its mnemonic: the
// letter after "&" in the caption, with Alt, moves the focus to that
// control ("&&" is a literal "&"). Without a focus control "&" is a
// character like any other.
class Label : public Control {
 public:
  Label(Form& form, std::string name);
  bool canFocus() const override { return false; }
  void click();  // a person's click on the label: onClick when enabled and showing
  const std::string& focusControl() const { return focusControl_; }
  void setFocusControl(std::string name) { focusControl_ = std::move(name); }
  // The caption's mnemonic letter in lower case (ASCII), 0 for none.
  char32_t mnemonic() const;
  // The caption as shown: without the mnemonic's "&" (and "&&" as "&")
  // when there is a focus control; `underlined` gets the shown letter's
  // position (in characters), or -1.
  std::string shownCaption(int* underlined = nullptr) const;

 private:
  std::string focusControl_;
};

// Panels, group boxes and scroll boxes contain other controls.
class Container : public Control {
 public:
  enum class Bevel { None, Raised, Lowered };
  Container(Form& form, std::string name, ControlKind kind);
  bool canFocus() const override { return false; }
  // The frame of a panel (panels start raised, other containers none).
  Bevel bevel() const { return bevel_; }
  void setBevel(Bevel b);

 private:
  Bevel bevel_;
};

// A whole-number edit with up and down steps. value() reads the text ("",
// "-" or bad text read 0); setValue and the Up/Down keys keep the value
// within minValue..maxValue unless both are 0. Typing takes digits and a
// leading minus.
class SpinEdit : public Edit {
 public:
  SpinEdit(Form& form, std::string name);
  long long value() const;
  void setValue(long long v);
  long long minValue = 0, maxValue = 0;  // both 0: no limits
  void applyKeyDown(Key key, Shift shift) override;

 protected:
  bool accepts(char32_t ch) const override;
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
  bool visible = true;
  Align alignment = Align::Left;
};

class DataGrid : public Control {
 public:
  DataGrid(Form& form, std::string name);
  GridSource* source() const { return source_; }
  void setSource(GridSource* s);
  const std::vector<GridColumn>& columns() const { return columns_; }
  void setColumns(std::vector<GridColumn> c);
  int selectedColumn() const { return selectedColumn_; }
  void setSelectedColumn(int c);  // clamped to the columns (never the fixed one)
  // The first column stays in place while the others scroll sideways (the
  // captions of the rows); it is never the selected column.
  bool firstColumnFixed() const { return firstColumnFixed_; }
  void setFirstColumnFixed(bool v);
  // The first column showing `field`, nullptr when none.
  const GridColumn* column(const std::string& field) const;
  // Shows or hides every column of `field`; false when there is none.
  bool setColumnVisible(const std::string& field, bool visible);
  // The source's current row (-1 without a source).
  int currentRow() const;
  // Moves the source's current row (the source may throw on a bad row).
  void setCurrentRow(int row);
  // Tells observers that the source's rows changed.
  void refresh();
  // The text of a cell ("" without a source).
  std::string cellText(int row, const std::string& field) const;
  // A person's edit of a cell: moves to the row, stores the text through
  // the source and tells observers. False (nothing changes) when the grid
  // or the field's column is read-only, the field has no column, or there
  // is no source; the source's own errors propagate (bad text, bad row).
  bool editCell(int row, const std::string& field, const std::string& text);

 private:
  GridSource* source_ = nullptr;
  int clampedColumn(int c) const;

  std::vector<GridColumn> columns_;
  int selectedColumn_ = 0;
  bool firstColumnFixed_ = false;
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
  // Items changed through this reference are not reported to observers.
  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }
  void addItem(Item item);
  // A person picks the item named `item` (by name, else by caption): runs
  // its onClick with the menu as sender. False when there is no such item
  // or it is disabled or hidden (nothing runs).
  bool pick(const std::string& item);
  // The item of that name, nullptr when none.
  Item* item(const std::string& name);
  bool canFocus() const override { return false; }
  // Asks the front end to show the menu at a point of the form.
  void popup(int x, int y);

 private:
  std::vector<Item> items_;
};

}  // namespace ui
