// Turns a parsed form file into controls on a form (grammar and properties
// in ui/FormFile.h).
#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include "platform/AsciiCase.h"
#include "ui/Form.h"
#include "ui/FormFile.h"
#include "ui/FormFileSyntax.h"
#include "ui/Utf8Text.h"

namespace ui {

FormFileError::FormFileError(std::string source, int line, const std::string& message)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + message), source_(std::move(source)), line_(line) {}

namespace {

using formfile::Object;
using formfile::Property;
using formfile::Value;

struct NamedColor {
  const char* name;
  Color color;
};

constexpr NamedColor kColors[] = {
    {"white", colors::White},      {"black", colors::Black},         {"silver", colors::Silver},
    {"red", colors::Red},          {"blue", colors::Blue},           {"green", colors::Green},
    {"navy", {0, 0, 128}},         {"maroon", {128, 0, 0}},          {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}},     {"yellow", {255, 255, 0}},        {"buttonface", colors::ButtonFace},
    {"btnface", colors::ButtonFace}, {"readonlygrey", colors::ReadOnlyGrey}, {"darkgrey", colors::DarkGrey},
    {"window", colors::White},     {"highlight", {0, 120, 215}},     {"lime", {0, 255, 0}},
    {"aqua", {0, 255, 255}},       {"fuchsia", {255, 0, 255}},       {"olive", {128, 128, 0}},
    {"purple", {128, 0, 128}},     {"teal", {0, 128, 128}},
};

// A pending reference to a popup menu, resolved once every object exists.
struct MenuLink {
  Control* control;
  std::string menu;
  int line;
};

class Loader {
 public:
  Loader(Form& form, const std::string& source) : form_(form), source_(source) {}

  void load(const Object& root) {
    applyForm(root);
    for (const Object& child : root.children) createControl(child, nullptr);
    for (const MenuLink& link : menuLinks_) {
      Control* c = form_.find(link.menu);
      if (!c || c->kind() != ControlKind::PopupMenu) fail(link.line, "no popup menu named '" + link.menu + "'");
      link.control->setPopupMenu(static_cast<PopupMenu*>(c));
    }
    if (runCreate_ && form_.onCreate) form_.onCreate(form_);
  }

 private:
  [[noreturn]] void fail(int line, const std::string& message) const { throw FormFileError(source_, line, message); }

  // --- values ---

  void want(const Property& p, Value::Kind kind, const char* what) const {
    if (p.value.kind != kind)
      fail(p.line, p.name + " needs " + what + ", not " + formfile::valueKindName(p.value.kind));
  }

  std::string ident(const Property& p) const {
    want(p, Value::Kind::Ident, "a name");
    return platform::asciiLower(p.value.text);
  }

  std::string string(const Property& p) const {
    want(p, Value::Kind::String, "a string");
    return checkedText(p.value, p.name);
  }

  std::string checkedText(const Value& v, const std::string& what) const {
    for (char32_t ch : utf8::decode(v.text))
      if (ch >= 0xDC80 && ch <= 0xDCFF) fail(v.line, what + " holds text that is not UTF-8");
    return v.text;
  }

  bool boolean(const Property& p) const {
    const std::string v = ident(p);
    if (v == "true") return true;
    if (v == "false") return false;
    fail(p.line, p.name + " needs True or False, not " + p.value.text);
  }

  long long integerOf(const Value& v, const std::string& what, long long min, long long max) const {
    long long n = 0;
    if (v.kind == Value::Kind::Number) {
      const char* first = v.text.data();
      const char* last = first + v.text.size();
      if (first != last && *first == '+') ++first;
      const auto [ptr, ec] = std::from_chars(first, last, n);
      if (ec != std::errc() || ptr != last) fail(v.line, what + " needs a whole number, not " + v.text);
    } else if (v.kind == Value::Kind::Hex) {
      const auto [ptr, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n, 16);
      if (ec != std::errc() || ptr != v.text.data() + v.text.size()) fail(v.line, what + " is out of range");
    } else {
      fail(v.line, what + " needs a whole number, not " + formfile::valueKindName(v.kind));
    }
    if (n < min || n > max) fail(v.line, what + " is out of range (" + v.text + ")");
    return n;
  }

  int integer(const Property& p) const {
    return static_cast<int>(integerOf(p.value, p.name, -1000000000LL, 1000000000LL));
  }

  double number(const Property& p) const {
    want(p, Value::Kind::Number, "a number");
    double d = 0;
    const char* first = p.value.text.data();
    const char* last = first + p.value.text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || ptr != last) fail(p.line, p.name + " needs a number, not " + p.value.text);
    return d;
  }

  Color color(const Property& p) const {
    const Value& v = p.value;
    if (v.kind == Value::Kind::Hex || v.kind == Value::Kind::Number) {
      // The designer's colour number: red in the low byte.
      const long long n = integerOf(v, p.name, 0, 0xFFFFFF);
      return {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>((n >> 8) & 0xFF),
              static_cast<std::uint8_t>((n >> 16) & 0xFF)};
    }
    if (v.kind == Value::Kind::List) {
      if (v.items.size() != 3) fail(p.line, p.name + " needs three numbers (red green blue)");
      std::uint8_t rgb[3];
      for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<std::uint8_t>(integerOf(v.items[static_cast<std::size_t>(i)], p.name, 0, 255));
      return {rgb[0], rgb[1], rgb[2]};
    }
    if (v.kind == Value::Kind::Ident) {
      std::string name = platform::asciiLower(v.text);
      if (name.size() > 2 && name.compare(0, 2, "cl") == 0) name.erase(0, 2);
      for (const NamedColor& c : kColors)
        if (name == c.name) return c.color;
      fail(p.line, "unknown colour '" + v.text + "'");
    }
    fail(p.line, p.name + " needs a colour, not " + formfile::valueKindName(v.kind));
  }

  Align alignment(const Property& p) const {
    const std::string v = ident(p);
    if (v == "left" || v == "taleftjustify") return Align::Left;
    if (v == "right" || v == "tarightjustify") return Align::Right;
    if (v == "center" || v == "centre" || v == "tacenter") return Align::Center;
    fail(p.line, "unknown alignment '" + p.value.text + "'");
  }

  std::vector<std::string> strings(const Property& p) const {
    want(p, Value::Kind::List, "a list of strings");
    std::vector<std::string> out;
    for (const Value& item : p.value.items) {
      if (item.kind != Value::Kind::String) fail(item.line, p.name + " holds only strings");
      out.push_back(checkedText(item, p.name));
    }
    return out;
  }

  int modalResult(const Property& p) const {
    if (p.value.kind == Value::Kind::Number) return integer(p);
    std::string v = ident(p);
    if (v.size() > 2 && v.compare(0, 2, "mr") == 0) v.erase(0, 2);
    static const std::pair<const char*, int> kResults[] = {
        {"none", modal::None},   {"ok", modal::Ok},         {"cancel", modal::Cancel}, {"abort", modal::Abort},
        {"retry", modal::Retry}, {"ignore", modal::Ignore}, {"yes", modal::Yes},       {"no", modal::No}};
    for (const auto& [name, result] : kResults)
      if (v == name) return result;
    fail(p.line, "unknown modal result '" + p.value.text + "'");
  }

  // --- the form ---

  void applyForm(const Object& root) {
    std::set<std::string> seen;
    for (const Property& p : root.properties) {
      const std::string n = platform::asciiLower(p.name);
      if (!seen.insert(n).second) fail(p.line, "property " + p.name + " given twice");
      if (n.size() > 2 && n.compare(0, 2, "on") == 0) continue;
      Geometry g = form_.geometry();
      if (n == "caption") {
        form_.setCaption(string(p));
      } else if (n == "left") {
        g.left = integer(p), form_.setGeometry(g);
      } else if (n == "top") {
        g.top = integer(p), form_.setGeometry(g);
      } else if (n == "width" || n == "clientwidth") {
        g.width = integer(p), form_.setGeometry(g);
      } else if (n == "height" || n == "clientheight") {
        g.height = integer(p), form_.setGeometry(g);
      } else if (n == "color") {
        form_.setColor(color(p));
      } else if (n == "keypreview") {
        form_.setKeyPreview(boolean(p));
      } else if (n == "borderless") {
        form_.setBorderless(boolean(p));
      } else if (n == "maximized") {
        form_.setMaximized(boolean(p));
      } else if (n == "centered") {
        form_.setCentered(boolean(p));
      } else if (n == "borderstyle") {
        const std::string v = ident(p);
        if (v == "bsnone") {
          form_.setBorderless(true);
        } else if (v == "bsdialog" || v == "bssingle" || v == "bstoolwindow") {
          form_.setDialogBorder(true);
        } else if (v == "bssizeable" || v == "bssizetoolwin") {
          form_.setDialogBorder(false);
        } else {
          fail(p.line, "unknown border style '" + p.value.text + "'");
        }
      } else if (n == "windowstate") {
        const std::string v = ident(p);
        if (v == "wsmaximized")
          form_.setMaximized(true);
        else if (v == "wsnormal")
          form_.setMaximized(false);
        else
          fail(p.line, "unknown window state '" + p.value.text + "'");
      } else if (n == "position") {
        const std::string v = ident(p);
        if (v == "poscreencenter" || v == "poownerformcenter" || v == "pomainformcenter" || v == "podesktopcenter")
          form_.setCentered(true);
        else if (v == "podesigned" || v == "podefault" || v == "podefaultposonly" || v == "podefaultsizeonly")
          form_.setCentered(false);
        else
          fail(p.line, "unknown position '" + p.value.text + "'");
      } else {
        fail(p.line, "unknown property " + p.name + " of the form");
      }
    }
    for (const Property& p : root.properties) {
      const std::string n = platform::asciiLower(p.name);
      if (n.size() <= 2 || n.compare(0, 2, "on") != 0) continue;
      ident(p);
      const std::string& name = p.value.text;
      if (n == "onkeydown") {
        const auto* h = form_.formKeyDownHandler(name);
        if (!h) unbound(p);
        form_.onKeyDown = *h;
        continue;
      }
      if (n == "onkeypress") {
        const auto* h = form_.formKeyPressHandler(name);
        if (!h) unbound(p);
        form_.onKeyPress = *h;
        continue;
      }
      std::function<void(Form&)>* slot = nullptr;
      if (n == "oncreate") slot = &form_.onCreate, runCreate_ = true;
      if (n == "onactivate") slot = &form_.onActivate;
      if (n == "ondeactivate") slot = &form_.onDeactivate;
      if (n == "onshow") slot = &form_.onShow;
      if (n == "onclose") slot = &form_.onClose;
      if (!slot) fail(p.line, "unknown event " + p.name + " of the form");
      const auto* h = form_.formHandler(name);
      if (!h) unbound(p);
      *slot = *h;
    }
  }

  [[noreturn]] void unbound(const Property& p) const {
    fail(p.line, "handler '" + p.value.text + "' of " + p.name + " is not bound");
  }

  // --- controls ---

  Control& make(const Object& o) {
    const std::string k = platform::asciiLower(o.kind);
    try {
      if (k == "edit") return form_.add<Edit>(o.name);
      if (k == "numericedit") return form_.add<NumericEdit>(o.name);
      if (k == "labelededit") return form_.add<LabeledEdit>(o.name);
      if (k == "datepicker") return form_.add<DatePicker>(o.name);
      if (k == "combobox") return form_.add<ComboBox>(o.name);
      if (k == "checkbox") return form_.add<CheckBox>(o.name);
      if (k == "radiobutton") return form_.add<RadioButton>(o.name);
      if (k == "button") return form_.add<Button>(o.name);
      if (k == "label") return form_.add<Label>(o.name);
      if (k == "panel") return form_.add<Container>(o.name, ControlKind::Panel);
      if (k == "groupbox") return form_.add<Container>(o.name, ControlKind::GroupBox);
      if (k == "scrollbox") return form_.add<Container>(o.name, ControlKind::ScrollBox);
      if (k == "spinedit") return form_.add<SpinEdit>(o.name);
      if (k == "datagrid") return form_.add<DataGrid>(o.name);
      if (k == "popupmenu") return form_.add<PopupMenu>(o.name);
      if (k == "barchart") return form_.add<BarChart>(o.name);
      if (k == "linechart") return form_.add<LineChart>(o.name);
    } catch (const std::invalid_argument& e) {
      fail(o.line, e.what());
    }
    if (k == "menuitem") fail(o.line, "menu item " + o.name + " outside a popup menu");
    fail(o.line, "unknown kind '" + o.kind + "' of " + o.name);
  }

  static bool isContainer(const Control& c) {
    return c.kind() == ControlKind::Panel || c.kind() == ControlKind::GroupBox || c.kind() == ControlKind::ScrollBox;
  }

  void createControl(const Object& o, Control* parent) {
    Control& c = make(o);
    if (parent) c.setParent(parent);
    applyProperties(c, o);
    if (c.kind() == ControlKind::PopupMenu) {
      auto& menu = static_cast<PopupMenu&>(c);
      for (const Object& child : o.children) addMenuItem(menu, child);
      return;
    }
    if (!o.children.empty() && !isContainer(c))
      fail(o.children.front().line, std::string(kindName(c.kind())) + " " + o.name + " cannot hold controls");
    for (const Object& child : o.children) createControl(child, &c);
  }

  void addMenuItem(PopupMenu& menu, const Object& o) {
    if (platform::asciiLower(o.kind) != "menuitem") fail(o.line, "popup menu " + menu.name() + " holds only menu items");
    if (!o.children.empty()) fail(o.children.front().line, "menu item " + o.name + " cannot hold sub-items");
    if (menu.item(o.name) || form_.find(o.name)) fail(o.line, "the name " + o.name + " is used twice");
    PopupMenu::Item item;
    item.name = o.name;
    std::set<std::string> seen;
    for (const Property& p : o.properties) {
      const std::string n = platform::asciiLower(p.name);
      if (!seen.insert(n).second) fail(p.line, "property " + p.name + " given twice");
      if (n == "caption") {
        item.caption = string(p);
      } else if (n == "enabled") {
        item.enabled = boolean(p);
      } else if (n == "visible") {
        item.visible = boolean(p);
      } else if (n == "onclick") {
        ident(p);
        const NotifyHandler* h = form_.handler(p.value.text);
        if (!h) unbound(p);
        item.onClick = *h;
      } else {
        fail(p.line, "unknown property " + p.name + " of a menu item");
      }
    }
    menu.addItem(std::move(item));
  }

  static int priority(const std::string& n) {
    if (n == "items" || n == "items.strings" || n == "edittype" || n == "type" || n == "columns" ||
        n == "minvalue" || n == "maxvalue")
      return 0;
    if (n == "decimals" || n == "precision") return 1;
    return 2;
  }

  void applyProperties(Control& c, const Object& o) {
    std::vector<const Property*> props, events;
    std::set<std::string> seen;
    for (const Property& p : o.properties) {
      const std::string n = platform::asciiLower(p.name);
      if (!seen.insert(n).second) fail(p.line, "property " + p.name + " given twice");
      (n.size() > 2 && n.compare(0, 2, "on") == 0 ? events : props).push_back(&p);
    }
    std::stable_sort(props.begin(), props.end(), [](const Property* a, const Property* b) {
      return priority(platform::asciiLower(a->name)) < priority(platform::asciiLower(b->name));
    });
    for (const Property* p : props)
      if (!applyCommon(c, *p) && !applyKindProperty(c, *p))
        fail(p->line, "unknown property " + p->name + " of " + kindName(c.kind()) + " " + c.name());
    for (const Property* p : events) bindEvent(c, *p);
  }

  bool applyCommon(Control& c, const Property& p) {
    const std::string n = platform::asciiLower(p.name);
    Geometry g = c.geometry();
    if (n == "left") {
      g.left = integer(p);
    } else if (n == "top") {
      g.top = integer(p);
    } else if (n == "width") {
      g.width = integer(p);
    } else if (n == "height") {
      g.height = integer(p);
    } else if (n == "caption" || n == "text") {
      c.setText(string(p));
      return true;
    } else if (n == "hint") {
      c.setHint(string(p));
      return true;
    } else if (n == "tag") {
      c.setTag(integer(p));
      return true;
    } else if (n == "visible") {
      c.setVisible(boolean(p));
      return true;
    } else if (n == "enabled") {
      c.setEnabled(boolean(p));
      return true;
    } else if (n == "readonly") {
      c.setReadOnly(boolean(p));
      return true;
    } else if (n == "tabstop") {
      c.setTabStop(boolean(p));
      return true;
    } else if (n == "taborder") {
      c.setTabOrder(integer(p));
      return true;
    } else if (n == "color") {
      c.setColor(color(p));
      return true;
    } else if (n == "fontcolor" || n == "font.color") {
      c.setFontColor(color(p));
      return true;
    } else if (n == "bold") {
      c.setBold(boolean(p));
      return true;
    } else if (n == "font.style") {
      want(p, Value::Kind::Set, "a set such as [fsBold]");
      bool bold = false;
      for (const Value& s : p.value.items) {
        if (platform::asciiLower(s.text) != "fsbold") fail(s.line, "unsupported font style '" + s.text + "'");
        bold = true;
      }
      c.setBold(bold);
      return true;
    } else if (n == "alignment") {
      c.setAlignment(alignment(p));
      return true;
    } else if (n == "aligntop") {
      c.setAlignTop(boolean(p));
      return true;
    } else if (n == "align") {
      const std::string v = ident(p);
      if (v == "altop")
        c.setAlignTop(true);
      else if (v == "alnone")
        c.setAlignTop(false);
      else
        fail(p.line, "unsupported alignment '" + p.value.text + "' (alTop or alNone)");
      return true;
    } else if (n == "popupmenu") {
      ident(p);
      menuLinks_.push_back({&c, p.value.text, p.line});
      return true;
    } else {
      return false;
    }
    c.setGeometry(g);
    return true;
  }

  bool applyKindProperty(Control& c, const Property& p) {
    const std::string n = platform::asciiLower(p.name);
    if (auto* e = dynamic_cast<Edit*>(&c)) {
      if (n == "maxlength") {
        e->setMaxLength(integer(p));
        return true;
      }
      if (n == "charcase") {
        const std::string v = ident(p);
        if (v == "ecuppercase" || v == "uppercase")
          e->setUpperCase(true);
        else if (v == "ecnormal" || v == "normal")
          e->setUpperCase(false);
        else
          fail(p.line, "unsupported character case '" + p.value.text + "'");
        return true;
      }
    }
    if (auto* button = dynamic_cast<Button*>(&c); button && n == "canfocus") {
      button->setTakesFocus(boolean(p));
      return true;
    }
    if (auto* label = dynamic_cast<Label*>(&c); label && n == "focuscontrol") {
      want(p, Value::Kind::Ident, "a control's name");
      label->setFocusControl(p.value.text);
      return true;
    }
    if (auto* chart = dynamic_cast<BarChart*>(&c); chart && n == "unit") {
      chart->setUnit(string(p));
      return true;
    }
    if (auto* e = dynamic_cast<LabeledEdit*>(&c)) {
      if (n == "labelcaption" || n == "editlabel.caption") {
        e->setLabelCaption(string(p));
        return true;
      }
      if (n == "labelposition") {
        const std::string v = ident(p);
        if (v == "above" || v == "lpabove")
          e->setLabelPosition(LabeledEdit::LabelPosition::Above);
        else if (v == "left" || v == "lpleft")
          e->setLabelPosition(LabeledEdit::LabelPosition::Left);
        else
          fail(p.line, "unknown label position '" + p.value.text + "'");
        return true;
      }
    }
    if (auto* e = dynamic_cast<NumericEdit*>(&c)) {
      if (n == "edittype" || n == "type") {
        const std::string v = ident(p);
        if (v == "money" || v == "etmoney")
          e->setType(NumericEdit::Type::Money);
        else if (v == "float" || v == "etfloat")
          e->setType(NumericEdit::Type::Float);
        else if (v == "numeric" || v == "etnumeric")
          e->setType(NumericEdit::Type::Numeric);
        else
          fail(p.line, "unknown edit type '" + p.value.text + "' (Money, Float or Numeric)");
        return true;
      }
      if (n == "decimals" || n == "precision") {
        e->setDecimals(static_cast<int>(integerOf(p.value, p.name, 0, 15)));
        return true;
      }
      if (n == "value") {
        e->setValue(number(p));
        return true;
      }
    }
    if (auto* s = dynamic_cast<SpinEdit*>(&c)) {
      const long long kMax = 1000000000000000000LL;
      if (n == "value") {
        s->setValue(integerOf(p.value, p.name, -kMax, kMax));
        return true;
      }
      if (n == "minvalue") {
        s->minValue = integerOf(p.value, p.name, -kMax, kMax);
        return true;
      }
      if (n == "maxvalue") {
        s->maxValue = integerOf(p.value, p.name, -kMax, kMax);
        return true;
      }
    }
    if (auto* d = dynamic_cast<DatePicker*>(&c)) {
      if (n == "date") {
        if (p.value.kind == Value::Kind::Ident && platform::asciiLower(p.value.text) == "today") {
          d->setDate(platform::Date::today());
          return true;
        }
        const std::string text = string(p);
        platform::Date date;
        try {
          date = platform::Date::parseShort(text);
        } catch (const std::exception&) {
          fail(p.line, "Date needs Today or 'dd/mm/yyyy', not '" + text + "'");
        }
        if (!date.valid()) fail(p.line, "no such date '" + text + "'");
        d->setDate(date);
        return true;
      }
    }
    if (auto* cb = dynamic_cast<ComboBox*>(&c)) {
      if (n == "items" || n == "items.strings") {
        cb->setItems(strings(p));
        return true;
      }
      if (n == "itemindex") {
        const int i = integer(p);
        if (i < -1 || i >= static_cast<int>(cb->items().size()))
          fail(p.line, "ItemIndex " + std::to_string(i) + " is not an item of the list");
        cb->setItemIndex(i);
        return true;
      }
    }
    if (auto* ch = dynamic_cast<CheckBox*>(&c)) {
      if (n == "checked") {
        ch->setCheckedSilently(boolean(p));
        return true;
      }
    }
    if (auto* b = dynamic_cast<Button*>(&c)) {
      if (n == "modalresult") {
        b->setModalResult(modalResult(p));
        return true;
      }
    }
    if (auto* box = dynamic_cast<Container*>(&c)) {
      if (n == "bevelouter" || n == "bevel") {
        const std::string v = ident(p);
        if (v == "bvnone" || v == "none")
          box->setBevel(Container::Bevel::None);
        else if (v == "bvraised" || v == "raised")
          box->setBevel(Container::Bevel::Raised);
        else if (v == "bvlowered" || v == "lowered")
          box->setBevel(Container::Bevel::Lowered);
        else
          fail(p.line, "unknown bevel '" + p.value.text + "'");
        return true;
      }
    }
    if (auto* g = dynamic_cast<DataGrid*>(&c)) {
      if (n == "columns") {
        g->setColumns(columns(p));
        return true;
      }
    }
    return false;
  }

  std::vector<GridColumn> columns(const Property& p) const {
    want(p, Value::Kind::Collection, "a collection of items");
    std::vector<GridColumn> out;
    for (std::size_t r = 0; r < p.value.rows.size(); ++r) {
      GridColumn col;
      std::set<std::string> seen;
      for (const Property& q : p.value.rows[r]) {
        const std::string n = platform::asciiLower(q.name);
        if (!seen.insert(n).second) fail(q.line, "property " + q.name + " given twice");
        if (n == "fieldname" || n == "field")
          col.field = string(q);
        else if (n == "title" || n == "title.caption")
          col.title = string(q);
        else if (n == "width")
          col.width = integer(q);
        else if (n == "readonly")
          col.readOnly = boolean(q);
        else if (n == "visible")
          col.visible = boolean(q);
        else if (n == "alignment")
          col.alignment = alignment(q);
        else
          fail(q.line, "unknown property " + q.name + " of a grid column");
      }
      if (col.field.empty()) fail(p.value.rowLines[r], "a grid column needs a FieldName");
      out.push_back(std::move(col));
    }
    return out;
  }

  void bindEvent(Control& c, const Property& p) {
    const std::string n = platform::asciiLower(p.name);
    ident(p);
    const std::string& name = p.value.text;
    NotifyHandler* notify = nullptr;
    if (n == "onenter") notify = &c.onEnter;
    if (n == "onexit") notify = &c.onExit;
    if (n == "onclick") notify = &c.onClick;
    if (n == "onchange") notify = &c.onChange;
    if (n == "ondblclick") notify = &c.onDblClick;
    if (notify) {
      const NotifyHandler* h = form_.handler(name);
      if (!h) unbound(p);
      *notify = *h;
      return;
    }
    if (n == "onkeypress") {
      const KeyPressHandler* h = form_.keyPressHandler(name);
      if (!h) unbound(p);
      c.onKeyPress = *h;
      return;
    }
    if (n == "onkeydown") {
      const KeyDownHandler* h = form_.keyDownHandler(name);
      if (!h) unbound(p);
      c.onKeyDown = *h;
      return;
    }
    if (n == "onmousedown" || n == "onmouseup") {
      const MouseHandler* h = form_.mouseHandler(name);
      if (!h) unbound(p);
      (n == "onmousedown" ? c.onMouseDown : c.onMouseUp) = *h;
      return;
    }
    fail(p.line, "unknown event " + p.name + " of " + kindName(c.kind()) + " " + c.name());
  }

  Form& form_;
  const std::string& source_;
  std::vector<MenuLink> menuLinks_;
  bool runCreate_ = false;
};

}  // namespace

void loadForm(Form& form, std::string_view text, const std::string& source) {
  const Object root = formfile::parse(text, source);
  Loader(form, source).load(root);
}

}  // namespace ui
