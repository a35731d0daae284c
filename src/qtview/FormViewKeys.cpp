// The Qt form window's keyboard: keys sent to the model first, the widget
// acting only on what the model let through, and the clipboard keys.
#include "qtview/FormView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/QtFrontEnd.h"
#include "ui/TypedText.h"

namespace qtview {

void FormView::keyPressEvent(QKeyEvent* event) {
  if (typedInEditor(this)) {
    event->ignore();
    return;
  }
  // Keys that reach the window itself: no control widget has the focus.
  handleKey(nullptr, this, *event);
}

bool FormView::typedInEditor(QWidget* receiver) const {
  QWidget* focus = QApplication::focusWidget();
  return focus && focus != receiver && !widgetViews_.count(focus) && receiver->isAncestorOf(focus);
}

bool FormView::handleClipboardKey(ControlView* view, QKeyEvent& event) {
  if (!view || !view->modelEditsText() || !form_) return false;
  ui::Control& c = view->control();
  if (event.matches(QKeySequence::Copy)) {
    view->pushSelection();
    const QString text = view->selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
    return true;
  }
  if (event.matches(QKeySequence::SelectAll)) {
    act([&c] { c.selectAll(); });
    return true;
  }
  if (event.matches(QKeySequence::Paste)) {
    view->pushSelection();
    typeIntoModel(QGuiApplication::clipboard()->text());
    return true;
  }
  if (event.matches(QKeySequence::Cut)) {
    // Copies; the text stays until the person deletes it with a key the
    // model sees.
    view->pushSelection();
    const QString text = view->selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
    return true;
  }
  return false;
}

void FormView::typeIntoModel(const QString& text) {
  const std::string typed = ui::typedText(toUtf8(text));
  if (typed.empty()) return;
  act([this, &typed] { form_->typeText(typed); });
}

bool FormView::handleKey(ControlView* view, QObject* watched, QKeyEvent& event) {
  if (!form_) return false;
  if (handleClipboardKey(view, event)) return true;
  const std::optional<ModelKey> key = toModelKey(event);
  if (!key && event.modifiers() == Qt::AltModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    // Alt and a letter no button took: a label's mnemonic, if one has it.
    const char32_t letter = static_cast<char32_t>('a' + (event.key() - Qt::Key_A));
    bool taken = false;
    act([&] { taken = form_->pressMnemonic(letter); });
    if (taken) return true;
  }
  if (!key) {
    // A key the model does not know edits nothing behind its back.
    return view == nullptr || view->modelEditsText();
  }
  ControlView* target = form_->focused() ? viewOf(*form_->focused()) : nullptr;
  if (target) target->pushSelection();
  const bool mayEditNatively = target && target == view && view->editsNatively(*key);
  if (!mayEditNatively) {
    // The model does all of this key's work.
    act([&] { form_->pressKey(key->key, key->shift, key->ch); });
    return true;
  }
  ui::KeyOutcome outcome;
  const ui::NestedLoopWatch loops(frontEnd_.nestedLoops());
  act([&] { outcome = ui::deliverKey(*form_, *key); });
  if (!form_ || !outcome.reachedEditing) return true;
  // A dialog shown meanwhile took the key's moment; the widget does not
  // act on it afterwards.
  if (loops.loopRan()) return true;
  const bool changed = outcome.key.ch != key->ch;
  if (!changed) {
    static_cast<QObject*>(watched)->event(&event);
  } else {
    QString text;
    if (outcome.key.ch) text = QString::fromUcs4(&outcome.key.ch, 1);
    QKeyEvent altered(QEvent::KeyPress, text.isEmpty() ? event.key() : Qt::Key_unknown, event.modifiers(), text);
    static_cast<QObject*>(watched)->event(&altered);
  }
  if (form_) view->pushSelection();
  return true;
}

}  // namespace qtview
