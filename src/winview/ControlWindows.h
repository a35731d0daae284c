#pragma once
// The windows of each control kind (internal to the Win32 front end).
#include <string>

#include "ui/Controls.h"
#include "winview/ControlWindow.h"

namespace winview {

// Edits and numeric edits: an EDIT whose text the model edits; the native
// control keeps only the caret and the selection.
class EditWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  bool modelEditsText() const override { return true; }
  // The model moves the caret too (arrows, Home, End).
  bool editsNatively(const ui::KeyStroke&) const override { return false; }
  void pushSelection() override;
  std::wstring selectedText() const override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  // The alignment the text is shown with.
  virtual ui::Align shownAlignment() const { return control_.alignment(); }
  // The edit window itself (a spin edit's sits beside its arrows).
  virtual HWND editWindow() const { return hwnd(); }

 private:
  ui::Align shownAlignment_ = ui::Align::Left;
};

// Amounts read from the right, whatever the form file says, unless centred.
// A field left with a text wider than itself draws it in a smaller font, so
// that the whole value shows.
class NumericEditWindow : public EditWindow {
 public:
  using EditWindow::EditWindow;

 protected:
  ui::Align shownAlignment() const override;
  void renderState() override;

 private:
  HFONT shownFont_ = nullptr;
};

// A labelled edit's caption sits above the edit (or on its left), as the
// Windows toolkit places it.
class LabeledEditWindow : public EditWindow {
 public:
  using EditWindow::EditWindow;
  void detach() override;
  HBRUSH colours(HDC dc, HWND window) override;
  HWND captionWindow() const { return caption_; }

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;

 private:
  HWND caption_ = nullptr;
};

// A spin edit: the edit and an up-down control whose arrows ask the model
// to step its value.
class SpinEditWindow : public EditWindow {
 public:
  using EditWindow::EditWindow;
  bool notify(const NMHDR& header, LRESULT& result) override;
  void detach() override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;

 private:
  HWND arrows_ = nullptr;
};

// The date picker edits its date parts itself (digits, arrows) once the
// model's handlers let a key through, and gives the model each new date.
class DatePickerWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  bool editsNatively(const ui::KeyStroke& key) const override;
  bool notify(const NMHDR& header, LRESULT& result) override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
};

// A drop-down list: a pick from the opened list goes to ComboBox::select;
// arrows and typed letters are the model's own while it is closed.
class ComboBoxWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  bool editsNatively(const ui::KeyStroke& key) const override;
  void command(HWND from, UINT code) override;
  bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  // The window's height holds the opened list as well.
  RECT placement() const override;

 private:
  std::vector<std::string> shownItems_;
};

// Check boxes and radio buttons: the person's click goes to click(); the
// button then shows the model's checked state.
class CheckBoxWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  void command(HWND from, UINT code) override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  bool paintsBackground() const override;
};

class ButtonWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  void command(HWND from, UINT code) override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  bool paintsBackground() const override { return false; }
};

class LabelWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  bool paintsBackground() const override;

 private:
  ui::Align shownAlignment_ = ui::Align::Left;
};

// Panels show their caption on their own colour inside their bevel.
class PanelWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  void paint(HDC dc, const RECT& client) override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
};

// A group box: a container with the system's group frame and title below
// what it holds.
class GroupBoxWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  void lowerFrame();
  void detach() override;
  HWND frameWindow() const { return frame_; }

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;

 private:
  HWND frame_ = nullptr;
};

// A scroll box scrolls an inner area sized to its contents.
class ScrollBoxWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  HWND childArea() const override { return inner_; }
  // Sizes the inner area to hold every contained control and sets the
  // scroll bars.
  void fitContents();
  void wheel(int delta);
  // Scrolls so that `window`, inside the box, shows whole.
  void bringIntoView(HWND window);
  bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void detach() override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;

 private:
  void scroll(int bar, int code);
  HWND inner_ = nullptr;
  POINT position_{0, 0};
};

// The data grid: a list view in report mode over the grid's source; the
// person's edit of a cell (F2, Enter, typing or a double click) goes to
// DataGrid::editCell, the current row to setCurrentRow.
class DataGridWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  ~DataGridWindow() override;
  bool editsNatively(const ui::KeyStroke& key) const override;
  bool notify(const NMHDR& header, LRESULT& result) override;
  void detach() override;
  HWND focusWindow() const override { return editor_ ? editor_ : hwnd(); }
  LRESULT nativeKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  // The editor of a cell, while one is open.
  HWND cellEditor() const { return editor_; }
  // Ends the cell's edit: stores the text (true) or drops it.
  void endEdit(bool store);
  // The window that shows a fixed first column beside the list, which
  // stays while the list scrolls sideways (nullptr without one).
  HWND captionsWindow() const { return captions_; }
  bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void paint(HDC dc, const RECT& client) override;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  RECT placement() const override;

 private:
  bool fixedFirstColumn() const;
  // Whether the grid's column `i` is one of the list view's.
  bool listed(size_t i) const;
  // The list view's column of the grid's column, and back (-1: none).
  int listColumnOf(int column) const;
  int gridColumnOf(int listColumn) const;
  void beginEdit(const std::wstring& typed);
  void moveColumn(int step);
  // Scrolls the list sideways so that the selected column shows.
  void showSelectedColumn();
  HWND editor_ = nullptr;
  HWND captions_ = nullptr;
  int shownSelection_ = -1;  // the selected column the list last scrolled to
  int editRow_ = -1;
  int editColumn_ = -1;
  std::vector<std::wstring> cells_;  // texts handed to the list view meanwhile
  std::vector<ui::GridColumn> shownColumns_;
};

// A popup menu has no window of its own; the form shows it on request.
class PopupMenuWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

 protected:
  HWND createWindow(HWND) override { return nullptr; }
  void renderState() override {}
};

// A chart drawn with GDI on a plain child window, repainted whole when its
// model changes; the kinds draw their own figures.
class ChartWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

 protected:
  HWND createWindow(HWND parent) override;
  void renderState() override;
  bool paintsBackground() const override { return false; }
  // Helpers of the drawing: a text's width in the device's font, and a text
  // drawn on one line in a rectangle.
  static int textWidth(HDC dc, const std::wstring& text);
  static void drawText(HDC dc, const std::wstring& text, RECT r, UINT format);
};

// The sales chart.
class BarChartWindow : public ChartWindow {
 public:
  using ChartWindow::ChartWindow;
  void paint(HDC dc, const RECT& client) override;
};

// The line chart.
class LineChartWindow : public ChartWindow {
 public:
  using ChartWindow::ChartWindow;
  void paint(HDC dc, const RECT& client) override;
};

}  // namespace winview
