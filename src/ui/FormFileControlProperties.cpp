/*
 * Sets one parsed property on a control by matching its lower-cased name and calling the setter
 * that belongs to it. The loader asks applyCommon first and applyKindProperty only when that
 * returns false; false from both means the control has no such property. Values are read through
 * the ValueReader base, and one that does not fit ends the load with an error naming its line.
 * Popup menu names are only collected, because the menu may be declared further down; the loader
 * resolves them once the controls exist.
 */
#include "ui/FormFileControlProperties.h"

#include <set>

#include "platform/AsciiCase.h"

namespace ui::formfile {

ControlProperties::ControlProperties(const std::string& source) : ValueReader(source) {}

bool ControlProperties::applyCommon(Control& c, const Property& p) {
  const std::string n = platform::asciiLower(p.name);
  // Works on a copy of the current geometry, so each property changes one number and keeps the
  // other three: Left = 80, then Top = 8, gives 80 and 8 after two calls. Only the four geometry
  // branches reach the setGeometry at the end; the others return themselves.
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
    // Caption and Text both end in setText but count as two names in the duplicate check, so a
    // control given both keeps the later one.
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
    // The set states the whole style: [] switches bold off, [fsBold] switches it on, and any other
    // style name is an error.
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
  } else if (n == "anchors") {
    c.setAnchors(anchors(p));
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
    // Called only to check that the value is an identifier. The link keeps the text as written,
    // since control names are compared exactly. The control pointer stays valid because the form
    // owns its controls on the heap.
    ident(p);
    menuLinks_.push_back({&c, p.value.text, p.line});
    return true;
  } else {
    return false;
  }
  c.setGeometry(g);
  return true;
}

// The kind tests are separate ifs, not an else chain: a name that one matching kind does not
// handle falls through to the next test. So a LabeledEdit gets MaxLength from the Edit block and
// LabelCaption from its own. A new block must return true only for names it handled.
bool ControlProperties::applyKindProperty(Control& c, const Property& p) {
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
    // The name is kept as written and not looked up here, so a label may stand before the control
    // it points to.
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
      // The bounds make the cast to int lossless; Decimals = 16 is an error.
      e->setDecimals(static_cast<int>(integerOf(p.value, p.name, 0, 15)));
      return true;
    }
    if (n == "value") {
      e->setValue(number(p));
      return true;
    }
  }
  if (auto* s = dynamic_cast<SpinEdit*>(&c)) {
    // 10 to the 18th fits a 64-bit integer, whose limit is about 9.2e18. The loader applies
    // MinValue and MaxValue before Value, so both bounds are in place when the value is set.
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
      // Read outside the try, so a value that is not a string keeps its own error instead of being
      // reworded as a bad date.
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
      // With Items = ('' 'A' 'B' 'C') the range is -1 to 3; with an empty list only -1 passes.
      // This needs the list filled already, which the loader ensures by applying Items first.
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
    if (n == "fixedfirstcolumn") {
      g->setFirstColumnFixed(boolean(p));
      return true;
    }
  }
  return false;
}

std::vector<GridColumn> ControlProperties::columns(const Property& p) const {
  want(p, Value::Kind::Collection, "a collection of items");
  std::vector<GridColumn> out;
  for (std::size_t r = 0; r < p.value.rows.size(); ++r) {
    GridColumn col;
    // A fresh set for each item: two columns may both have a Width, one column may not have it
    // twice.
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
    // An empty string counts as missing too. The line comes from rowLines, since an item without
    // properties has no property line to report.
    if (col.field.empty()) fail(p.value.rowLines[r], "a grid column needs a FieldName");
    out.push_back(std::move(col));
  }
  return out;
}

}  // namespace ui::formfile
