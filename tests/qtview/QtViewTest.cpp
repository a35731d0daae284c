// The Qt front end driven as a person drives it: real Qt key and mouse
// events on the widgets; the assertions read the model.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "SampleForm.h"
#include "Typing.h"
#include "qtview/FormView.h"
#include "qtview/QtFrontEnd.h"
#include "qtview/Screenshot.h"
#include "ui/ExceptionHandler.h"

namespace qtview_test {
namespace {

using Log = std::vector<std::string>;

// Each test gets its own front end and sample form. The front end is declared first, so it is
// built before the form and outlives it; handlers a test wants in place from the start are set
// before open().
class QtViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::setFrontEnd(&frontEnd); }
  void TearDown() override {
    // The form goes while its front end is still installed, and pending events are handled before
    // the front end is withdrawn.
    form.reset();
    QApplication::processEvents();
    ui::setFrontEnd(nullptr);
  }

  // Shows the sample form and waits until its window is on screen.
  qtview::FormView& open() {
    form->show();
    qtview::FormView* view = frontEnd.viewOf(*form);
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    return *view;
  }
  // Gives null when the form has no window, the control has no widget, or the widget is of another
  // class than W.
  template <class W = QWidget>
  W* widget(const std::string& name) {
    qtview::FormView* view = frontEnd.viewOf(*form);
    return view ? qobject_cast<W*>(view->widgetOf(name)) : nullptr;
  }
  // A click in the middle of the control, delivered as the mouse would: to
  // the innermost widget there.
  void click(const std::string& name) {
    QWidget* w = widget(name);
    // ASSERT_NE returns from this helper alone; the test that called it carries on after the
    // failure.
    ASSERT_NE(w, nullptr) << name;
    const QPoint middle(w->width() / 2, w->height() / 2);
    QWidget* under = w->childAt(middle);
    if (!under) under = w;
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w, middle));
  }
  void type(const std::string& name, const QString& keys) { typeKeys(widget(name), keys); }
  void key(const std::string& name, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(widget(name), k, m); }

  qtview::QtFrontEnd frontEnd;
  std::unique_ptr<SampleForm> form = std::make_unique<SampleForm>();
};

TEST_F(QtViewTest, TypingGoesThroughTheModelsKeyHandlersAndTheModelEditsTheText) {
  open();
  click("eValor");
  key("eValor", Qt::Key_A, Qt::ControlModifier);  // select all, so typing replaces "0,00"
  type("eValor", "12.5");
  EXPECT_EQ(form->eValor.text(), "12,5");  // the handler turned the dot into a comma
  EXPECT_EQ(widget<QLineEdit>("eValor")->text(), QStringLiteral("12,5"));
  key("eValor", Qt::Key_Backspace);
  EXPECT_EQ(form->eValor.text(), "12,");
  EXPECT_EQ(widget<QLineEdit>("eValor")->text(), QStringLiteral("12,"));
}

TEST_F(QtViewTest, ClickingAnotherFieldRunsTheExitThenTheEnterHandler) {
  open();
  click("eNome");
  // Opening the window and the first click may have logged events of their own; clearing leaves
  // those of the second click.
  form->log.clear();
  click("eValor");
  EXPECT_EQ(form->log, (Log{"exit eNome", "enter eValor"}));
  EXPECT_EQ(form->focused(), &form->eValor);
  EXPECT_EQ(QApplication::focusWidget(), widget("eValor"));
}

TEST_F(QtViewTest, EnterAndTabMoveTheFocusInTheModelsTabOrder) {
  open();
  ASSERT_EQ(form->focused(), &form->eNome) << "the window opens on its first field";
  key("eNome", Qt::Key_Tab);  // entering by a focus move selects the whole text
  ASSERT_EQ(form->focused(), &form->eValor);
  // With the old text selected, 7 replaces it; the total then becomes 14,00, twice the typed
  // value.
  type("eValor", "7");
  form->log.clear();
  key("eValor", Qt::Key_Return);  // the field's handler moves on, skipping the read-only total
  EXPECT_EQ(form->focused(), &form->eData);
  EXPECT_EQ(form->log, (Log{"exit eValor", "enter eData"}));
  EXPECT_EQ(form->eTotal.text(), "14,00");
  EXPECT_EQ(widget<QLineEdit>("eTotal")->text(), QStringLiteral("14,00"));
  EXPECT_EQ(QApplication::focusWidget(), widget("eData"));
  key("eData", Qt::Key_Tab);
  EXPECT_EQ(form->focused(), &form->eLojas);
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
  key("eLojas", Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form->focused(), &form->eData);
}

TEST_F(QtViewTest, AnEnterHandlerThatMovesTheFocusTakesTheWidgetFocusAlong) {
  // The handler runs while the click is still giving eData the focus. If the widgets kept to the
  // click's target, Qt's focus would sit on eData and the model's on eLojas, and the two would
  // disagree on where keys belong.
  form->eData.onEnter = [this](ui::Control&) { form->eLojas.setFocus(); };
  open();
  click("eData");
  EXPECT_EQ(form->focused(), &form->eLojas);
  EXPECT_EQ(QApplication::focusWidget(), widget("eLojas"));
}

TEST_F(QtViewTest, TheFormsKeyPreviewSeesKeysBeforeTheField) {
  open();
  click("eNome");
  form->log.clear();
  key("eNome", Qt::Key_F5);
  EXPECT_EQ(form->log, (Log{"F5"}));
}

TEST_F(QtViewTest, ClicksReachCheckBoxesButtonsLabelsAndRadioButtons) {
  open();
  form->log.clear();
  click("chAtivo");
  EXPECT_TRUE(form->chAtivo.checked());
  EXPECT_TRUE(widget<QCheckBox>("chAtivo")->isChecked());
  click("btGravar");
  click("lblStatus");
  // The window opened on eNome; the click on the check box leaves it.
  EXPECT_EQ(form->log, (Log{"exit eNome", "click chAtivo", "click btGravar", "click lblStatus"}));
  EXPECT_EQ(widget<QLabel>("lblStatus")->text(), QStringLiteral("Gravado"));
  // Picking one radio button has to clear the other in the model and in its widget, without a
  // click on rbUm.
  click("rbDois");
  EXPECT_TRUE(form->rbDois.checked());
  EXPECT_FALSE(form->rbUm.checked());
  EXPECT_FALSE(widget<QAbstractButton>("rbUm")->isChecked());
}

TEST_F(QtViewTest, MouseDownThenTheClickThenMouseUpReachTheModel) {
  std::vector<std::string> seen;
  form->rbDois.onMouseDown = [&](ui::Control&, ui::MouseButton b, ui::Shift, int x, int y) {
    seen.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  // The button must already be checked by the time onClick runs, so a handler can rely on the new
  // state.
  form->rbDois.onClick = [&](ui::Control& c) {
    seen.push_back(std::string("click ") + (static_cast<ui::RadioButton&>(c).checked() ? "checked" : "unchecked"));
  };
  form->rbDois.onMouseUp = [&](ui::Control&, ui::MouseButton, ui::Shift, int, int) {
    seen.push_back(std::string("up ") + (form->rbDois.checked() ? "checked" : "unchecked"));
  };
  open();
  QWidget* w = widget("rbDois");
  // Clicked at (5,6) instead of the middle, so the coordinates in the log are known numbers; the 0
  // in the expected text is the left button's enumerator value.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 6));
  EXPECT_EQ(seen, (std::vector<std::string>{"down 0 5,6", "click checked", "up checked"}));
  EXPECT_EQ(form->focused(), &form->rbDois);
}

TEST_F(QtViewTest, PastingTypesTheClipboardThroughTheModelsKeyHandlers) {
  open();
  click("eValor");
  key("eValor", Qt::Key_A, Qt::ControlModifier);
  // The clipboard mixes characters the field takes, changes and refuses, so a paste that bypassed
  // the handlers would show as a dot or an x left in the field.
  QGuiApplication::clipboard()->setText(QStringLiteral("1.5x\n"));
  key("eValor", Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form->eValor.text(), "1,5");  // the dot became a comma, the letter and the line break went
  EXPECT_EQ(widget<QLineEdit>("eValor")->text(), QStringLiteral("1,5"));
}

TEST_F(QtViewTest, ACheckBoxShowsTheModelsStateWhenItsHandlerRefusesTheClick) {
  // The click checks the box and the handler takes that back in the model, so the widget has to be
  // brought back too, or it would show a tick the model does not have.
  form->chAtivo.onClick = [](ui::Control& c) { static_cast<ui::CheckBox&>(c).setCheckedSilently(false); };
  open();
  click("chAtivo");
  EXPECT_FALSE(form->chAtivo.checked());
  EXPECT_FALSE(widget<QCheckBox>("chAtivo")->isChecked());
}

TEST_F(QtViewTest, PickingFromTheListSelectsInTheModel) {
  open();
  click("eLojas");  // opens the list
  QComboBox* combo = widget<QComboBox>("eLojas");
  // With the list closed, Down goes to the combo and moves the choice by one entry, from index 0
  // to 1, which the model reports as a single change.
  combo->hidePopup();
  form->log.clear();
  key("eLojas", Qt::Key_Down);
  EXPECT_EQ(form->eLojas.itemIndex(), 1);
  EXPECT_EQ(form->eLojas.text(), "KELDANOR");
  EXPECT_EQ(form->log, (Log{"change eLojas"}));
  form->eLojas.setItemIndex(2);
  EXPECT_EQ(combo->currentText(), QStringLiteral("ESTROVAL"));
}

TEST_F(QtViewTest, ADatePickerEditsItsPartsAndGivesTheModelTheDate) {
  open();
  click("eData");
  QDateEdit* d = widget<QDateEdit>("eData");
  // Up raises the section the picker is in, so the day is chosen first; 15 becomes 16 while month
  // and year stay.
  d->setCurrentSection(QDateTimeEdit::DaySection);
  key("eData", Qt::Key_Up);
  EXPECT_EQ(form->eData.date(), (platform::Date{2024, 3, 16}));
  EXPECT_EQ(d->date(), QDate(2024, 3, 16));
}

// What the model changes by code shows in the widgets.
struct Mirrored {
  const char* what;
  void (*change)(SampleForm&);
  bool (*shows)(qtview::FormView&);
};

// The rows run on one form in table order and their changes pile up: btGravar is already disabled
// and hidden when its left edge is moved, so a new row must allow for those before it. The
// container row asks isVisible, which is false when a parent is hidden, while isHidden tells of
// the widget's own state. The items row expects 4 because the list starts with three.
const Mirrored kMirrored[] = {
    {"text", [](SampleForm& f) { f.eNome.setText("Pneu aro 18"); },
     [](qtview::FormView& v) { return qobject_cast<QLineEdit*>(v.widgetOf("eNome"))->text() == "Pneu aro 18"; }},
    {"caption", [](SampleForm& f) { f.lblStatus.setCaption("Calculando..."); },
     [](qtview::FormView& v) { return qobject_cast<QLabel*>(v.widgetOf("lblStatus"))->text() == "Calculando..."; }},
    {"enabled", [](SampleForm& f) { f.btGravar.setEnabled(false); },
     [](qtview::FormView& v) { return !v.widgetOf("btGravar")->isEnabled(); }},
    {"visible", [](SampleForm& f) { f.btGravar.setVisible(false); },
     [](qtview::FormView& v) { return v.widgetOf("btGravar")->isHidden(); }},
    {"container visible", [](SampleForm& f) { f.pnRodape.setVisible(false); },
     [](qtview::FormView& v) { return !v.widgetOf("lblRodape")->isVisible(); }},
    {"read-only", [](SampleForm& f) { f.eNome.setReadOnly(true); },
     [](qtview::FormView& v) { return qobject_cast<QLineEdit*>(v.widgetOf("eNome"))->isReadOnly(); }},
    {"colour", [](SampleForm& f) { f.eNome.setColor(ui::colors::ReadOnlyGrey); },
     [](qtview::FormView& v) { return v.widgetOf("eNome")->palette().color(QPalette::Base) == QColor(221, 221, 221); }},
    {"font colour", [](SampleForm& f) { f.lblStatus.setFontColor(ui::colors::Red); },
     [](qtview::FormView& v) { return v.widgetOf("lblStatus")->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }},
    {"bold", [](SampleForm& f) { f.lblStatus.setBold(true); },
     [](qtview::FormView& v) { return v.widgetOf("lblStatus")->font().bold(); }},
    {"geometry", [](SampleForm& f) { f.btGravar.setLeft(150); },
     [](qtview::FormView& v) { return v.widgetOf("btGravar")->x() == 150; }},
    {"checked", [](SampleForm& f) { f.chAtivo.setCheckedSilently(true); },
     [](qtview::FormView& v) { return qobject_cast<QCheckBox*>(v.widgetOf("chAtivo"))->isChecked(); }},
    {"items", [](SampleForm& f) { f.eLojas.addItem("OSTRELA"); },
     [](qtview::FormView& v) { return qobject_cast<QComboBox*>(v.widgetOf("eLojas"))->count() == 4; }},
    {"date", [](SampleForm& f) { f.eData.setDate(platform::Date{2025, 1, 2}); },
     [](qtview::FormView& v) { return qobject_cast<QDateEdit*>(v.widgetOf("eData"))->date() == QDate(2025, 1, 2); }},
    {"caption of the window", [](SampleForm& f) { f.setCaption("Outra"); },
     [](qtview::FormView& v) { return v.windowTitle() == "Outra"; }},
    {"size of the window", [](SampleForm& f) { f.setGeometry({40, 40, 500, 300}); },
     [](qtview::FormView& v) { return v.width() == 500 && v.height() == 300; }},
};

TEST_F(QtViewTest, ModelChangesShowInTheWidgets) {
  qtview::FormView& view = open();
  for (const Mirrored& m : kMirrored) {
    // Checked before the change as well, since a condition that already held would pass without
    // the change having reached the widget.
    EXPECT_FALSE(m.shows(view)) << m.what << " already showed before the change";
    m.change(*form);
    EXPECT_TRUE(m.shows(view)) << m.what;
  }
}

TEST_F(QtViewTest, TheWidgetsSelectionIsWhereTheModelTypes) {
  open();
  form->eNome.setText("abcd");
  click("eNome");
  // From the end of abcd at 4, two steps left put the caret at 2; Shift+Right then selects 2 to 3,
  // and X takes the place of that c.
  key("eNome", Qt::Key_End);
  key("eNome", Qt::Key_Left);
  key("eNome", Qt::Key_Left);
  key("eNome", Qt::Key_Right, Qt::ShiftModifier);  // selects the "c"
  type("eNome", "X");
  EXPECT_EQ(form->eNome.text(), "abXd");
  EXPECT_EQ(widget<QLineEdit>("eNome")->text(), QStringLiteral("abXd"));
}

TEST_F(QtViewTest, AnExceptionFromAHandlerReachesTheHandlerAndTheWindowGoesOn) {
  std::vector<std::string> reported;
  ui::setExceptionHandler([&](const std::exception& e) { reported.push_back(e.what()); });
  form->btGravar.onClick = [](ui::Control&) { throw std::runtime_error("deadlock"); };
  open();
  click("btGravar");
  click("btGravar");
  EXPECT_EQ(reported, (std::vector<std::string>{"deadlock", "deadlock"}));
  click("chAtivo");
  EXPECT_TRUE(form->chAtivo.checked());
  // The handler refers to the local list, so it is taken out before that list goes.
  ui::setExceptionHandler({});
}

TEST_F(QtViewTest, AModalFormsLoopEndsWithTheResultOfItsButton) {
  open();
  SampleForm dialog;
  dialog.setCaption("Diálogo");
  // showModal blocks, so the click is queued beforehand; the timer fires once the modal loop
  // handles events.
  QTimer::singleShot(0, [&] {
    qtview::FormView* v = frontEnd.viewOf(dialog);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());
    QWidget* b = v->widgetOf("btFechar");
    // The fixture's click() looks up widgets of its own form, so the button of this other form is
    // clicked directly.
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  });
  EXPECT_EQ(dialog.showModal(), ui::modal::Ok);
  EXPECT_FALSE(frontEnd.viewOf(dialog) && frontEnd.viewOf(dialog)->isVisible());
}

TEST_F(QtViewTest, ClosingAModalWindowEndsItsLoop) {
  open();
  SampleForm dialog;
  // Closing the window with no button pressed must still end the loop, with Cancel as the result,
  // or showModal would not return.
  QTimer::singleShot(0, [&] { frontEnd.viewOf(dialog)->close(); });
  EXPECT_EQ(dialog.showModal(), ui::modal::Cancel);
  EXPECT_FALSE(dialog.visible());
}

TEST_F(QtViewTest, TheWindowIsOwnedByTheHostsWidgetAndGoesWithIt) {
  auto owner = std::make_unique<QWidget>();
  owner->show();
  frontEnd.show(*form, owner.get());
  // QPointer turns null by itself when its object is deleted, so it can be asked after the owner
  // has gone; a raw pointer would dangle.
  QPointer<qtview::FormView> view = frontEnd.viewOf(*form);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->parentWidget(), owner.get());
  EXPECT_TRUE(view->isWindow());
  owner.reset();
  EXPECT_TRUE(view.isNull());
  // The form outlives its window here, so the front end has to answer null instead of handing out
  // the deleted view.
  EXPECT_EQ(frontEnd.viewOf(*form), nullptr);
}

TEST_F(QtViewTest, AScreenshotOfTheWindowIsWritten) {
  qtview::FormView& view = open();
  form->eNome.setText("CAMARA 18 BUTIL");
  form->eValor.setValue(1234.5);
  const std::string path = PRELVANTO_SCREENSHOT_DIR "/qtview-sample-form.png";
  // A file left from an earlier run could satisfy the size check, so it is removed first; remove
  // does not fail when there is none.
  std::filesystem::remove(path);
  ASSERT_TRUE(qtview::saveScreenshot(view, path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace qtview_test
