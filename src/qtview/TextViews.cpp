// Views of the text controls: edits, numeric edits, labelled edits, spin edits.
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <limits>

#include "qtview/ControlViews.h"
#include "qtview/Convert.h"
#include "qtview/FormView.h"

namespace qtview {

namespace {

Qt::Alignment toQtAlignment(ui::Align a) {
  switch (a) {
    case ui::Align::Left: return Qt::AlignLeft;
    case ui::Align::Right: return Qt::AlignRight;
    case ui::Align::Center: return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

// Writes the model's text and selection into a line edit, leaving the
// widget alone where it already agrees (so a selection made leftwards keeps
// its direction). Only the focused control shows its selection: the model
// keeps the selection of a field it left, and Qt would paint every one.
void renderLineEdit(QLineEdit& e, const ui::Control& c) {
  const QString text = toQString(c.text());
  if (e.text() != text) e.setText(text);
  if (!c.focused()) {
    if (e.hasSelectedText()) e.deselect();
    return;
  }
  const int start = toQtPosition(text, c.selStart());
  const int end = toQtPosition(text, c.selStart() + c.selLength());
  const int curStart = e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
  const int curEnd = e.hasSelectedText() ? e.selectionEnd() : e.cursorPosition();
  if (curStart != start || curEnd != end) {
    if (end > start)
      e.setSelection(start, end - start);
    else
      e.setCursorPosition(start);
  }
}

void pushLineEditSelection(const QLineEdit& e, ui::Control& c) {
  const QString text = e.text();
  const int start = e.hasSelectedText() ? e.selectionStart() : e.cursorPosition();
  const int end = e.hasSelectedText() ? e.selectionEnd() : e.cursorPosition();
  const int modelStart = toModelPosition(text, start);
  const int modelLength = toModelPosition(text, end) - modelStart;
  if (modelStart != c.selStart() || modelLength != c.selLength()) c.setSelection(modelStart, modelLength);
}

}  // namespace

// An edit that never edits: every key and every paste reaches the model
// through the window's event filter; this widget shows the result.
QWidget* LineEditView::createWidget(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setFrame(true);
  e->setDragEnabled(false);
  e->setTextMargins(1, 0, 1, 0);
  return e;
}

QLineEdit* LineEditView::edit() const { return static_cast<QLineEdit*>(widget()); }

Qt::Alignment LineEditView::alignment() const { return toQtAlignment(control_.alignment()); }

void LineEditView::renderState() {
  QLineEdit& e = *edit();
  e.setReadOnly(control_.readOnly());
  e.setAlignment(alignment() | Qt::AlignVCenter);
  renderLineEdit(e, control_);
}

void LineEditView::pushSelection() { pushLineEditSelection(*edit(), control_); }

QString LineEditView::selectedText() const { return edit()->selectedText(); }

// Amounts read from the right, whatever the form file says, unless centred.
Qt::Alignment NumericEditView::alignment() const {
  return control_.alignment() == ui::Align::Center ? Qt::AlignHCenter : Qt::AlignRight;
}

void NumericEditView::renderState() {
  LineEditView::renderState();
  QLineEdit& e = *edit();
  QFont f = e.parentWidget() ? e.parentWidget()->font() : e.font();
  f.setBold(control_.bold());
  if (!control_.focused()) {
    const QMargins m = e.textMargins();
    // The frame and the line edit's own inner margin take a few pixels.
    const int room = e.width() - m.left() - m.right() - 8;
    const QString text = e.text();
    while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(text) > room) f.setPointSizeF(f.pointSizeF() - 0.5);
  }
  if (e.font() != f) e.setFont(f);
  if (!control_.focused()) e.setCursorPosition(0);
}

LabeledEditView::~LabeledEditView() { delete caption_.data(); }

QWidget* LabeledEditView::createWidget(QWidget* parent) {
  caption_ = new QLabel(parent);
  caption_->setTextFormat(Qt::PlainText);
  return LineEditView::createWidget(parent);
}

void LabeledEditView::renderState() {
  LineEditView::renderState();
  if (!caption_) return;
  const auto& c = static_cast<const ui::LabeledEdit&>(control_);
  const ui::Geometry& g = control_.geometry();
  caption_->setText(toQString(c.labelCaption()));
  const QSize hint = caption_->sizeHint();
  if (c.labelPosition() == ui::LabeledEdit::LabelPosition::Left)
    caption_->setGeometry(g.left - hint.width() - 3, g.top + (g.height - hint.height()) / 2, hint.width(), hint.height());
  else
    caption_->setGeometry(g.left, g.top - hint.height() - 1, std::max(g.width, hint.width()), hint.height());
  caption_->setVisible(control_.visible());
  caption_->setEnabled(control_.enabled());
  QPalette p = caption_->palette();
  p.setColor(QPalette::WindowText, toQColor(control_.fontColor()));
  caption_->setPalette(p);
}

// A spin box whose arrows ask the model to step instead of stepping
// themselves, and whose text is written from the model.
class ModelSpinBox : public QSpinBox {
 public:
  explicit ModelSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  }
  std::function<void(int)> onStep;
  std::function<QString()> modelText;
  QLineEdit* edit() const { return lineEdit(); }
  void stepBy(int steps) override {
    if (onStep) onStep(steps);
  }

 protected:
  StepEnabled stepEnabled() const override { return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled); }
  // The model's text is shown as it stands; the spin box does not judge it.
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
  void fixup(QString&) const override {}
  // Whenever the spin box rewrites its display, it writes the model's text.
  QString textFromValue(int) const override { return modelText ? modelText() : QString(); }
  int valueFromText(const QString&) const override { return value(); }
};

QWidget* SpinEditView::createWidget(QWidget* parent) {
  spin_ = new ModelSpinBox(parent);
  spin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  spin_->modelText = [this] { return form_.form() ? toQString(control_.text()) : QString(); };
  spin_->onStep = [this](int steps) {
    if (form_.rendering()) return;
    form_.act([this, steps] {
      auto& s = static_cast<ui::SpinEdit&>(control_);
      long long v = s.value() + steps;
      if (s.minValue != 0 || s.maxValue != 0) v = std::clamp(v, s.minValue, s.maxValue);
      s.setValue(v);
    });
  };
  return spin_;
}

void SpinEditView::renderState() {
  QLineEdit& e = *spin_->edit();
  spin_->setReadOnly(control_.readOnly());
  spin_->setAlignment(toQtAlignment(control_.alignment()) | Qt::AlignVCenter);
  renderLineEdit(e, control_);
}

void SpinEditView::pushSelection() { pushLineEditSelection(*spin_->edit(), control_); }

QString SpinEditView::selectedText() const { return spin_->edit()->selectedText(); }

}  // namespace qtview
