#pragma once
// The main window opened as the host opens it, on the fixture's databases,
// shown by the Qt front end and driven with real Qt key and mouse events on
// its widgets. The model's message boxes are answered from the scripted
// queue (lenient: a box nobody expected is answered as closed and kept in
// dialogs().failures()), so a run never waits for a person.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "support/MainWindow.h"

namespace qtview {
class FormView;
class QtFrontEnd;
}  // namespace qtview

namespace qtwindowtest {

class QtMainWindow {
 public:
  explicit QtMainWindow(testsupport::StoreFixture& stores, const std::string& store = "BRAVON");
  ~QtMainWindow();
  QtMainWindow(const QtMainWindow&) = delete;
  QtMainWindow& operator=(const QtMainWindow&) = delete;

  workspace::TFormPrincipal& w() const { return model_.w(); }
  ui::ScriptedDialogs& dialogs() { return model_.dialogs(); }
  std::vector<std::string> shownTexts() const { return model_.shownTexts(); }
  qtview::QtFrontEnd& frontEnd() const;
  qtview::FormView& view() const;

  // The widget of a control of the main window (nullptr when none).
  QWidget* widget(const std::string& name) const;
  template <class W>
  W* widgetAs(const std::string& name) const {
    return qobject_cast<W*>(widget(name));
  }
  // The widget of the control the model's focus is in (the window itself
  // when none).
  QWidget* focusedWidget() const;
  std::string focused() const { return model_.focused(); }
  std::string text(const std::string& name) const { return model_.text(name); }

  // A left click in the middle of a widget, delivered to the innermost
  // widget there, as the mouse delivers it.
  static void clickWidget(QWidget* widget);
  void click(const std::string& name) { clickWidget(widget(name)); }
  // A key press and release on the widget the model's focus is in.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Each character as a key press and release on the focused widget.
  void type(const QString& text);
  // A click into eCodigo, Ctrl+A, the code typed, Enter: the product loads.
  void load(long long code);

 private:
  class ScriptedQtFrontEnd;
  testsupport::MainWindow model_;
  std::unique_ptr<ScriptedQtFrontEnd> qt_;
};

// Runs `inside` on the modal window of form `formName` once it is up, while
// `opener` (which opens it and returns once it has closed) runs. A window
// that does not come up, or does not close, is closed after a while so the
// run goes on; returns whether `inside` ran.
bool withModal(const char* formName, const std::function<void(qtview::FormView&)>& inside,
               const std::function<void()>& opener);

}  // namespace qtwindowtest
