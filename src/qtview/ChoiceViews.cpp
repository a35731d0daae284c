// Views of the choice controls: date pickers, drop-down lists, check boxes,
// radio buttons.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

#include "qtview/ControlViews.h"
#include "qtview/Convert.h"
#include "qtview/FormView.h"

namespace qtview {

QWidget* DatePickerView::createWidget(QWidget* parent) {
  auto* d = new QDateEdit(parent);
  d->setLocale(clerkLocale());
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  d->setCalendarPopup(true);
  if (QCalendarWidget* calendar = d->calendarWidget()) {
    calendar->setLocale(clerkLocale());
    calendar->setFirstDayOfWeek(clerkLocale().firstDayOfWeek());
  }
  d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
  QObject::connect(d, &QDateEdit::dateChanged, d, [this](QDate date) {
    if (form_.rendering() || !date.isValid()) return;
    form_.act([this, date] {
      static_cast<ui::DatePicker&>(control_).setDate(platform::Date{date.year(), date.month(), date.day()});
    });
  });
  return d;
}

QDateEdit* DatePickerView::dateEdit() const { return static_cast<QDateEdit*>(widget()); }

// The date parts are the widget's to edit: digits, arrows, Backspace and
// Delete within a part. Enter, Esc and Tab are the model's.
bool DatePickerView::editsNatively(const ModelKey& key) const {
  switch (key.key) {
    case ui::Key::Character:
    case ui::Key::Backspace:
    case ui::Key::Delete: return true;
    default: return isNavigationKey(key.key);
  }
}

void DatePickerView::renderState() {
  const platform::Date d = static_cast<const ui::DatePicker&>(control_).date();
  const QDate date(d.year, d.month, d.day);
  QDateEdit& e = *dateEdit();
  e.setReadOnly(control_.readOnly());
  if (date.isValid() && e.date() != date) e.setDate(date);
}

QWidget* ComboBoxView::createWidget(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(false);
  c->setMaxVisibleItems(16);
  QObject::connect(c, &QComboBox::activated, c, [this](int index) {
    if (form_.rendering()) return;
    form_.act([this, index] { static_cast<ui::ComboBox&>(control_).select(index); });
  });
  return c;
}

QComboBox* ComboBoxView::combo() const { return static_cast<QComboBox*>(widget()); }

// F4 and Alt+Down open the list; what the person picks there reaches the
// model as a selection.
bool ComboBoxView::editsNatively(const ModelKey& key) const {
  return key.key == ui::Key::F4 || ((key.key == ui::Key::Down || key.key == ui::Key::Up) && key.shift.alt);
}

void ComboBoxView::renderState() {
  const auto& model = static_cast<const ui::ComboBox&>(control_);
  QComboBox& c = *combo();
  QStringList items;
  for (const std::string& item : model.items()) items << toQString(item);
  QStringList shown;
  for (int i = 0; i < c.count(); ++i) shown << c.itemText(i);
  if (shown != items) {
    c.clear();
    c.addItems(items);
  }
  if (c.currentIndex() != model.itemIndex()) c.setCurrentIndex(model.itemIndex());
}

namespace {

// A check box or radio button that takes a click anywhere in its bounds, as
// the Windows toolkit's do (Qt's take it on the box and the text only).
template <class B>
class WholeAreaButton : public B {
 public:
  using B::B;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

}  // namespace

QWidget* CheckBoxView::createWidget(QWidget* parent) {
  QAbstractButton* b = nullptr;
  if (control_.kind() == ui::ControlKind::RadioButton) {
    auto* r = new WholeAreaButton<QRadioButton>(parent);
    // Which radio button is checked is the model's decision.
    r->setAutoExclusive(false);
    b = r;
  } else {
    b = new WholeAreaButton<QCheckBox>(parent);
  }
  QObject::connect(b, &QAbstractButton::clicked, b, [this] {
    if (form_.rendering()) return;
    form_.act([this] { static_cast<ui::CheckBox&>(control_).click(); });
  });
  return b;
}

QAbstractButton* CheckBoxView::button() const { return static_cast<QAbstractButton*>(widget()); }

// Check boxes take their container's colour unless the form gives them one.
bool CheckBoxView::paintsBackground() const { return control_.color() != ui::colors::White; }

void CheckBoxView::renderState() {
  QAbstractButton& b = *button();
  b.setText(toQString(control_.caption()));
  const bool checked = static_cast<const ui::CheckBox&>(control_).checked();
  if (b.isChecked() != checked) b.setChecked(checked);
}

}  // namespace qtview
