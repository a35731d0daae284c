// Turns a parsed form file into controls on a form (grammar and properties
// in ui/FormFile.h).
#include <algorithm>
#include <functional>
#include <set>

#include "platform/AsciiCase.h"
#include "ui/Form.h"
#include "ui/FormFile.h"
#include "ui/FormFileControlProperties.h"
#include "ui/FormFileSyntax.h"

namespace ui {

FormFileError::FormFileError(std::string source, int line, const std::string& message)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + message), source_(std::move(source)), line_(line) {}

namespace {

using formfile::ControlProperties;
using formfile::MenuLink;
using formfile::Object;
using formfile::Property;
using formfile::Value;

// Walks the parsed tree and builds the form from it. The private base supplies the value readers,
// the property setters and the list of menu links. That list is not emptied after a load, so one
// Loader serves one load.
class Loader : private ControlProperties {
 public:
  Loader(Form& form, const std::string& source) : ControlProperties(source), form_(form) {}

  void load(const Object& root) {
    // The form's size is set before this load creates a control. Done later, setGeometry would
    // move or stretch the controls anchored to the right or bottom edge away from the positions
    // the file gives them.
    applyForm(root);
    for (const Object& child : root.children) createControl(child, nullptr);
    // Resolved after the whole tree is built, so a control may name a menu declared below it. The
    // kind test must come before the static_cast, because find returns a control of any kind.
    for (const MenuLink& link : menuLinks()) {
      Control* c = form_.find(link.menu);
      if (!c || c->kind() != ControlKind::PopupMenu) fail(link.line, "no popup menu named '" + link.menu + "'");
      link.control->setPopupMenu(static_cast<PopupMenu*>(c));
    }
    // Runs last, so the handler finds each control and menu in place. It runs only when the file
    // itself names OnCreate; a handler put in form_.onCreate by code alone is not called here.
    if (runCreate_ && form_.onCreate) form_.onCreate(form_);
  }

 private:
  // --- the form ---

  void applyForm(const Object& root) {
    std::set<std::string> seen;
    for (const Property& p : root.properties) {
      const std::string n = platform::asciiLower(p.name);
      if (!seen.insert(n).second) fail(p.line, "property " + p.name + " given twice");
      // Events wait for the second loop, but their names are already in the set, so a repeated
      // event is caught here as well.
      if (n.size() > 2 && n.compare(0, 2, "on") == 0) continue;
      // Read afresh for each property, so Width = 260 followed by Height = 220 ends with both; a
      // copy taken once before the loop would also work only if it were kept up to date.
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
      } else if (n == "constraints.minwidth") {
        // setMinimumSize takes both numbers, so the other one is passed back unchanged: MinWidth =
        // 640, then MinHeight = 480, ends as 640 by 480.
        form_.setMinimumSize(integer(p), form_.minHeight());
      } else if (n == "constraints.minheight") {
        form_.setMinimumSize(form_.minWidth(), integer(p));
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
        // Borderless and the dialog frame are separate flags and each style sets just one of them;
        // bsSizeable clears the dialog frame and leaves borderless as it was.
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
        // The handler is copied, so it must be bound before loading, and binding the name again
        // later does not change this form. The copy also relies on unbound not returning, as h
        // would be null.
        form_.onKeyDown = *h;
        continue;
      }
      if (n == "onkeypress") {
        const auto* h = form_.formKeyPressHandler(name);
        if (!h) unbound(p);
        form_.onKeyPress = *h;
        continue;
      }
      // The five remaining events share one signature, so a pointer picks the member to fill and
      // one lookup serves them all. A name that picks none leaves it null and is reported as
      // unknown.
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


  // --- controls ---

  Control& make(const Object& o) {
    const std::string k = platform::asciiLower(o.kind);
    // Form::add throws std::invalid_argument for an empty or repeated name; the catch turns that
    // into a file error with the object's line.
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
    // Nothing is returned after this point: the function relies on fail throwing.
    if (k == "menuitem") fail(o.line, "menu item " + o.name + " outside a popup menu");
    fail(o.line, "unknown kind '" + o.kind + "' of " + o.name);
  }

  static bool isContainer(const Control& c) {
    return c.kind() == ControlKind::Panel || c.kind() == ControlKind::GroupBox || c.kind() == ControlKind::ScrollBox;
  }

  // Goes depth first, so a container is created before what it holds and Form::controls() follows
  // the file's order. The reference c stays valid while children are added, because controls are
  // allocated one by one.
  void createControl(const Object& o, Control* parent) {
    Control& c = make(o);
    if (parent) c.setParent(parent);
    applyProperties(c, o);
    // A menu's children become items of the menu, not controls of the form, so this branch returns
    // before the container test.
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
    // Compared with the items of this menu and the controls made so far. Items never enter the
    // form's own table of names.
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
    // The item is added only when complete, so an error in one of its properties leaves the menu
    // without it.
    menu.addItem(std::move(item));
  }

  // Lower numbers are applied first, so that a property finds what it depends on. Value = 0.5,
  // Decimals = 2, EditType = Float is applied as EditType, Decimals, Value; likewise Items
  // precedes ItemIndex.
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
    // The sort must be stable: properties of equal priority keep the file's order, which decides
    // between two names for the same thing, such as Caption and Text.
    std::stable_sort(props.begin(), props.end(), [](const Property* a, const Property* b) {
      return priority(platform::asciiLower(a->name)) < priority(platform::asciiLower(b->name));
    });
    for (const Property* p : props)
      if (!applyCommon(c, *p) && !applyKindProperty(c, *p))
        fail(p->line, "unknown property " + p->name + " of " + kindName(c.kind()) + " " + c.name());
    // Bound after all properties are set, so a setter that raises an event cannot reach a handler
    // named in the file.
    for (const Property* p : events) bindEvent(c, *p);
  }

  void bindEvent(Control& c, const Property& p) {
    const std::string n = platform::asciiLower(p.name);
    // Only checks that the value is an identifier; the lookups use the text as written, because
    // handler names are compared exactly.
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
    // Both mouse events draw on the same table of handlers and differ only in the member filled.
    if (n == "onmousedown" || n == "onmouseup") {
      const MouseHandler* h = form_.mouseHandler(name);
      if (!h) unbound(p);
      (n == "onmousedown" ? c.onMouseDown : c.onMouseUp) = *h;
      return;
    }
    fail(p.line, "unknown event " + p.name + " of " + kindName(c.kind()) + " " + c.name());
  }

  Form& form_;
  bool runCreate_ = false;
};

}  // namespace

// The whole text is parsed before the form is touched, so a syntax error leaves the form as it
// was. Errors found while loading, such as an unknown property, leave the controls made so far.
void loadForm(Form& form, std::string_view text, const std::string& source) {
  const Object root = formfile::parse(text, source);
  Loader(form, source).load(root);
}

}  // namespace ui
