// The headless front end: showing, activation, modal forms and their pump,
// and the dialogs around the active form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"

namespace {

// Checks how a headless front end moves activation between forms, using two forms whose activate,
// deactivate and close events go into one shared log. SetUp installs the fixture's front end for
// the whole process, so form.show(), showModal() and ui::dialogs() all work on it. Most tests show
// the main form, clear the log, do one thing and compare the exact order of events. Modal runs are
// driven by a pump, a callback that stands in for the user while showModal() is running.
struct FrontEndFixture : testing::Test {
  ui::HeadlessFrontEnd fe;
  ui::Form main{"FormPrincipal"};
  ui::Form dialog{"FormFlags"};
  ui::Button& ok = dialog.add<ui::Button>("btOk");
  ui::Button& cancel = dialog.add<ui::Button>("Button2");
  std::vector<std::string> log;

  void SetUp() override {
    ui::setFrontEnd(&fe);
    // A click on one of these buttons sets this result on the dialog and closes it, which is what
    // ends showModal().
    ok.setModalResult(ui::modal::Ok);
    cancel.setModalResult(ui::modal::Cancel);
    // Both forms write to the same log, so a test can check the order of events across forms and
    // not just within one.
    for (ui::Form* f : {&main, &dialog}) {
      f->onActivate = [this](ui::Form& form) { log.push_back("activate " + form.name()); };
      f->onDeactivate = [this](ui::Form& form) { log.push_back("deactivate " + form.name()); };
      f->onClose = [this](ui::Form& form) { log.push_back("close " + form.name()); };
    }
  }
  void TearDown() override {
    // The front end and the exception handler are process-wide and outlive the test. The fixture's
    // fe is about to be destroyed, and a handler may hold references to a test's locals, so
    // neither may stay installed.
    ui::setFrontEnd(nullptr);
    ui::setExceptionHandler({});
  }
};

TEST_F(FrontEndFixture, ShowingAFormMakesItVisibleAndActive) {
  main.show();
  EXPECT_TRUE(main.visible());
  EXPECT_TRUE(main.active());
  EXPECT_EQ(fe.activeForm(), &main);
  EXPECT_EQ(log, std::vector<std::string>{"activate FormPrincipal"});
}

TEST_F(FrontEndFixture, WithoutAPumpAModalFormIsCancelledAndItsOwnerActivatedAgain) {
  main.show();
  // Drops the activation logged by show(), leaving only the events of the modal run.
  log.clear();
  // With no pump set there is nobody to press a button, so showModal() closes the form itself and
  // returns Cancel instead of waiting.
  EXPECT_EQ(dialog.showModal(), ui::modal::Cancel);
  EXPECT_FALSE(dialog.visible());
  EXPECT_EQ(fe.activeForm(), &main);
  // The name stays in modalForms() after the form has closed, so a test can ask afterwards which
  // forms were shown modally.
  EXPECT_EQ(fe.modalForms(), std::vector<std::string>{"FormFlags"});
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate FormPrincipal", "activate FormFlags", "close FormFlags",
                                           "deactivate FormFlags", "activate FormPrincipal"}));
}

TEST_F(FrontEndFixture, ThePumpDrivesTheModalFormUntilItCloses) {
  main.show();
  // The pump runs inside showModal(), once the dialog is active. The click closes the dialog at
  // once, so its close and deactivate entries come before "pump returns".
  fe.setModalPump([&](ui::Form& f) {
    EXPECT_EQ(&f, &dialog);
    EXPECT_EQ(fe.activeForm(), &dialog);
    f.get<ui::Button>("btOk").click();
    log.push_back("pump returns");
  });
  log.clear();
  EXPECT_EQ(dialog.showModal(), ui::modal::Ok);
  // The owner comes back once the modal loop has ended.
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate FormPrincipal", "activate FormFlags", "close FormFlags",
                                           "deactivate FormFlags", "pump returns", "activate FormPrincipal"}));
}

TEST_F(FrontEndFixture, AModalResultStartsAtNoneForEachShow) {
  // Leaves an old result on the form. If showModal() did not reset it to None before the pump, the
  // form would look already answered.
  dialog.setModalResult(ui::modal::Ok);
  fe.setModalPump([&](ui::Form& f) {
    EXPECT_EQ(f.modalResult(), ui::modal::None);
    f.get<ui::Button>("Button2").click();
  });
  EXPECT_EQ(dialog.showModal(), ui::modal::Cancel);
}

TEST_F(FrontEndFixture, APumpThatLeavesTheFormOpenClosesItAsTheCloseBoxWould) {
  // This pump returns without choosing a result, so closing falls to showModal(). No other form is
  // visible, so the dialog's deactivation is the last event.
  fe.setModalPump([](ui::Form&) {});
  EXPECT_EQ(dialog.showModal(), ui::modal::Cancel);
  EXPECT_FALSE(dialog.visible());
  EXPECT_EQ(log.back(), "deactivate FormFlags");
}

TEST_F(FrontEndFixture, EveryMessageBoxDeactivatesAndReactivatesTheActiveForm) {
  main.show();
  log.clear();
  ui::dialogs().information("Lista Salva");
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate FormPrincipal", "activate FormPrincipal"}));
  EXPECT_EQ(fe.scripted().shown().size(), 1u);
}

TEST_F(FrontEndFixture, ABoxShownByOnActivateDoesNotActivateTheFormIntoItself) {
  int activations = 0;
  // The box takes activation from the form and gives it back while this handler is still running.
  // If that return ran onActivate again, each call would open another box without end; the count
  // of 1 rules this out.
  main.onActivate = [&](ui::Form&) {
    ++activations;
    ui::dialogs().information("Sem permissão");
  };
  main.show();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(main.active());
}

TEST_F(FrontEndFixture, AnErrorInOnActivateGoesToTheExceptionHandler) {
  std::vector<std::string> errors;
  ui::setExceptionHandler([&](const std::exception& e) {
    errors.push_back(e.what());
    // Showing a box here happens in the middle of the failed activation. One error and one box
    // show that the form's return from the box does not run the throwing handler again.
    ui::dialogs().error(e.what());  // as the window's error handler does
  });
  main.onActivate = [](ui::Form&) { throw std::runtime_error("unavailable database"); };
  main.show();
  EXPECT_EQ(errors, std::vector<std::string>{"unavailable database"});
  EXPECT_EQ(fe.scripted().shown().size(), 1u);
  EXPECT_TRUE(main.visible());
}

TEST_F(FrontEndFixture, HidingTheTopFormActivatesTheOneUnder) {
  main.show();
  dialog.show();
  log.clear();
  dialog.close();
  EXPECT_EQ(fe.activeForm(), &main);
  EXPECT_EQ(log, (std::vector<std::string>{"close FormFlags", "deactivate FormFlags", "activate FormPrincipal"}));
}

TEST_F(FrontEndFixture, ADestroyedFormIsForgotten) {
  main.show();
  {
    // Goes out of scope while still shown and active, without close(). The front end must drop its
    // pointer and activate the form below, or activeForm() would dangle.
    ui::Form temporary("TFrmLote");
    temporary.show();
    EXPECT_EQ(fe.activeForm(), &temporary);
  }
  EXPECT_EQ(fe.activeForm(), &main);
  EXPECT_EQ(fe.visibleForms().size(), 1u);
}

TEST(FrontEnd, TheProcessStartsWithTheDefaultHeadlessFrontEnd) {
  // Holds only if earlier tests in the same process have uninstalled their own front end.
  EXPECT_EQ(&ui::frontEnd(), &ui::defaultHeadlessFrontEnd());
  {
    ui::HeadlessFrontEnd other;
    ui::setFrontEnd(&other);
    EXPECT_EQ(&ui::dialogs(), &other.dialogs());
  }
  // Destroying the installed one puts the default back.
  EXPECT_EQ(&ui::frontEnd(), &ui::defaultHeadlessFrontEnd());
}

}  // namespace
