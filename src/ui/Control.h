#pragma once
// The base of every control of the window model. A control is plain state
// plus event handlers; it does no painting. Front ends observe changes
// through Form's observer and forward what a person does through Form.
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Events.h"

namespace ui {

class Form;
class PopupMenu;

enum class ControlKind {
  Edit, NumericEdit, LabeledEdit, DatePicker, ComboBox, CheckBox, RadioButton,
  Button, Label, Panel, GroupBox, ScrollBox, SpinEdit, DataGrid, PopupMenu, BarChart,
  LineChart,
};

const char* kindName(ControlKind kind);

struct Geometry {
  int left = 0, top = 0, width = 0, height = 0;
};

enum class Align { Left, Right, Center };

// The edges of its container a control keeps its distance to when the
// container changes size (a window fitted to a smaller screen): left and
// top unless told otherwise. Both edges of a direction: the control
// stretches; only the far one: it moves.
struct Anchors {
  bool left = true, top = true, right = false, bottom = false;
};

class Control {
 public:
  Control(Form& form, std::string name, ControlKind kind);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& form() const { return form_; }
  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }

  // The container (panel, group box, scroll box) or nullptr for the form.
  Control* parent() const { return parent_; }
  void setParent(Control* parent);
  const std::vector<Control*>& children() const { return children_; }

  // Text of edits, caption of labels, buttons, check boxes, panels.
  virtual const std::string& text() const { return text_; }
  // Sets the text; runs OnChange when it differs. The caret goes to the end
  // of the new text, except that a text wholly selected before stays wholly
  // selected. Invalid UTF-8 is kept as given (editing treats each bad byte
  // as one character).
  virtual void setText(const std::string& text);
  const std::string& caption() const { return text(); }
  void setCaption(const std::string& c) { setText(c); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool visible() const { return visible_; }
  void setVisible(bool v);
  // Visible and enabled here and in every container up to the form (the
  // form's own visibility is not looked at).
  bool showing() const;
  bool effectivelyEnabled() const;
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool v);
  bool tabStop() const { return tabStop_; }
  void setTabStop(bool v);
  int tabOrder() const { return tabOrder_; }
  void setTabOrder(int v);
  Color color() const { return color_; }
  void setColor(Color c);
  Color fontColor() const { return fontColor_; }
  void setFontColor(Color c);
  bool bold() const { return bold_; }
  void setBold(bool v);
  Align alignment() const { return alignment_; }
  void setAlignment(Align a);
  const Geometry& geometry() const { return geometry_; }
  void setGeometry(Geometry g);
  void setLeft(int v);
  void setTop(int v);
  const Anchors& anchors() const { return anchors_; }
  void setAnchors(Anchors a) { anchors_ = a; }
  // Its container changed size by `dw` x `dh`: the control follows its
  // anchors (and what it holds follows it).
  void containerResized(int dw, int dh);
  // Docking across the top of the parent (status panels).
  bool alignTop() const { return alignTop_; }
  void setAlignTop(bool v);
  const std::string& hint() const { return hint_; }
  void setHint(const std::string& h);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

  // Whether the control can hold the focus at all (labels, panels cannot).
  virtual bool canFocus() const;
  bool focused() const;
  // Moves the form's focus here (exit of the old, enter of this one); see
  // Form::setFocus.
  void setFocus();
  // Selection inside an edit's text, in characters (code points); front
  // ends mirror it. setSelection clamps to the text.
  void selectAll();
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  void setSelection(int start, int length);
  // The selected part of the text.
  std::string selectedText() const;

  // The menu a right click on the control pops up (nullptr: none).
  PopupMenu* popupMenu() const { return popupMenu_; }
  void setPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

  // Events; the form file binds them by handler name.
  NotifyHandler onEnter, onExit, onClick, onChange, onDblClick;
  KeyPressHandler onKeyPress;
  KeyDownHandler onKeyDown;
  MouseHandler onMouseDown, onMouseUp;

  // The control's own editing of one typed character after the handlers
  // let it through (insert at the caret, Backspace deletes, ...). The base
  // does nothing.
  virtual void applyKey(char32_t key);
  // The control's own handling of a key that types no character (Delete,
  // arrows, Home, End) after the key-down handlers let it through. The base
  // does nothing.
  virtual void applyKeyDown(Key key, Shift shift);
  // What the control does with its text when the focus leaves it, before
  // its onExit (a numeric edit shows its value formatted). The base does
  // nothing.
  virtual void finishEditing() {}

 protected:
  void changed();  // tells the form's observer that state changed
  // Sets the text without OnChange (the caller runs it when it wants).
  // Returns whether the text differed.
  bool storeText(const std::string& text);
  // Moves caret and selection without telling observers.
  void storeSelection(int start, int length);

 private:
  Form& form_;
  std::string name_;
  ControlKind kind_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  std::string text_;
  bool enabled_ = true, visible_ = true, readOnly_ = false, tabStop_ = true;
  int tabOrder_ = 0;
  Color color_ = colors::White;
  Color fontColor_ = colors::Black;
  bool bold_ = false;
  Align alignment_ = Align::Left;
  Geometry geometry_;
  Anchors anchors_;
  bool alignTop_ = false;
  std::string hint_;
  int tag_ = 0;
  int selStart_ = 0, selLength_ = 0;
  PopupMenu* popupMenu_ = nullptr;
};

}  // namespace ui
