// A calculation that cannot be made is not saved: F5 and "Gravar (F5)"
// refuse it with a message naming the field, and the database stays as it
// was, whatever rights the user holds.
#include <string>

#include <gtest/gtest.h>

#include "plugin/CallProc.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "support/Sql.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;

// How a case triggers the save. With F5InTheField the key is pressed while the focus is still in
// the field just typed into, so the save itself has to deal with the unfinished edit.
enum class Action { Button, F5InTheField };

// One refused save. The expected focus and margin are part of the case because they depend on the
// field: a bad 30-day price leaves no margin ("sem cálculo"), while a bad cash price leaves the
// 24,92 standing.
struct ImpossibleSaveCase {
  const char* name;
  const char* user;
  const char* field;  // typed over with `typed`, after a 30-day price of 180,00
  const char* typed;
  Action action;
  const char* message;
  const char* focusAfter;
  const char* lucroShown;
};

// Compared in full with the shown text, so any change of wording in the program has to be made
// here too.
constexpr const char* kPriceNotPositive =
    "Cálculo impossível: o campo \"30 dias\" deve ser maior que zero. Nada foi gravado.";

using TwoWindows = testsupport::StoreTest;

class ImpossibleSave : public testsupport::StoreTest, public ::testing::WithParamInterface<ImpossibleSaveCase> {};

TEST_P(ImpossibleSave, IsRefusedNamingTheFieldAndWritesNothing) {
  const ImpossibleSaveCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO").as(c.user));
  // Taken before the load, so a write made by loading or typing would fail the comparison at the
  // end as well as one made by the save.
  const std::string before = testsupport::writtenTablesText(win.db());
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "180");
  // Proves that a valid calculation stood before the bad value went in; the refusal can then only
  // come from what the case types.
  ASSERT_EQ(win.text("eLucro"), "24,92");
  // Loading may show messages of its own; without this the count of exactly one below would
  // include them.
  win.dialogs().clearShown();

  if (c.action == Action::Button) {
    win.fill(c.field, c.typed);
    win.clickWrite();
  } else {
    win.focus(c.field);
    win.typeKeys(c.typed);
    win.press(ui::Key::F5);
  }
  // Has to stop the test on failure: front() on an empty list is undefined.
  ASSERT_EQ(win.shown().size(), 1u) << (win.shown().empty() ? "" : win.shown().back().text);
  EXPECT_EQ(win.shown().front().text, c.message);
  EXPECT_EQ(win.shown().front().icon, ui::MsgIcon::Information);
  EXPECT_EQ(win.focused(), c.focusAfter);
  EXPECT_EQ(win.text("eLucro"), c.lucroShown);
  EXPECT_EQ(testsupport::writtenTablesText(win.db()), before);
}

// The value 0,004 is below 0,005 and so amounts to 0,00 in cents: it is positive as typed, yet
// gets the same refusal as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpossibleSave,
    ::testing::Values(
        ImpossibleSaveCase{"ZeroPriceByTheButtonWithTheNegativeRight", "DEMO", "VlCalculado2", "0", Action::Button,
                           kPriceNotPositive, "VlCalculado2", "sem cálculo"},
        ImpossibleSaveCase{"ZeroPriceByTheButtonWithoutTheRight", "COMPRADOR", "VlCalculado2", "0", Action::Button,
                           kPriceNotPositive, "VlCalculado2", "sem cálculo"},
        ImpossibleSaveCase{"PriceBelowHalfACentByF5", "COMPRADOR", "VlCalculado2", "0,004", Action::F5InTheField,
                           kPriceNotPositive, "VlCalculado2", "sem cálculo"},
        ImpossibleSaveCase{"NegativePriceByF5", "DEMO", "VlCalculado2", "-5", Action::F5InTheField,
                           kPriceNotPositive, "VlCalculado2", "sem cálculo"},
        ImpossibleSaveCase{"CashPriceTypedZero", "DEMO", "VlCalculado1", "0", Action::Button,
                           "O preço \"A Vista\" é 0,00: um preço deve ser maior que zero. Nada foi gravado.",
                           "VlCalculado1", "24,92"}),
    [](const ::testing::TestParamInfo<ImpossibleSaveCase>& info) { return std::string(info.param.name); });

// F5 or "Gravar" finishing an edit that takes the margin from above 0 to 0
// or below asks before saving, showing both margins; any other finished
// edit saves as before.
struct FinishedEditCase {
  const char* name;
  const char* user;
  const char* pedido;
  Action action;
  bool asked;
  // Queued only when asked is true; in the other cases the value is a filler that nothing reads.
  ui::MsgButton answer;  // to the question, when asked
  bool saved;
};

class FinishedEdit : public testsupport::StoreTest, public ::testing::WithParamInterface<FinishedEditCase> {};

TEST_P(FinishedEdit, AsksWhenTheMarginStopsBeingPositive) {
  const FinishedEditCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO").as(c.user));
  const std::string before = testsupport::writtenTablesText(win.db());
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "180");
  ASSERT_EQ(win.text("eLucro"), "24,92");
  win.dialogs().clearShown();
  // The answer must be waiting before the save starts, because the question comes up in the middle
  // of it.
  if (c.asked) win.dialogs().queue(c.answer);

  // Focus and keys instead of fill, so that the new Pedido is still an open edit when the save
  // begins.
  win.focus("ePedido");
  win.typeKeys(c.pedido);
  if (c.action == Action::Button)
    win.clickWrite();
  else
    win.press(ui::Key::F5);

  const bool savedNow = testsupport::writtenTablesText(win.db()) != before;
  EXPECT_EQ(savedNow, c.saved);
  // Two buttons tell the question from a plain message, so a refusal shown to a user without the
  // right does not count as being asked. The check works both ways: a question that was not
  // expected fails too.
  ASSERT_EQ(!win.shown().empty() && win.shown().front().buttons.size() == 2, c.asked);
  if (!c.asked) return;
  const ui::ShownDialog& question = win.shown().front();
  EXPECT_EQ(question.caption, "Confirmação");
  EXPECT_EQ(question.defaultButton, ui::MsgButton::No);
  // The new margin is on the window when the question is asked.
  if (!c.saved) {
    // The exact figure is compared only after a No, when the window still holds the margin that
    // was asked about.
    EXPECT_EQ(question.text, "Ao concluir o campo Pedido a margem passou de 24,92 para " + win.text("eLucro") +
                                 ". Gravar?");
  }
  // Finding the text at position 0 means it starts this way. The closing minus sign requires a new
  // margin below zero, whichever answer was given.
  EXPECT_EQ(question.text.rfind("Ao concluir o campo Pedido a margem passou de 24,92 para -", 0), 0u)
      << question.text;
}

// With the price at 180,00, a Pedido of 400 takes the margin from 24,92 to below zero, while 100
// keeps it above.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishedEdit,
    ::testing::Values(
        FinishedEditCase{"F5AnsweredNoSavesNothing", "DEMO", "400", Action::F5InTheField, true, ui::MsgButton::No,
                         false},
        FinishedEditCase{"F5AnsweredYesSaves", "DEMO", "400", Action::F5InTheField, true, ui::MsgButton::Yes, true},
        FinishedEditCase{"ButtonAnsweredNoSavesNothing", "DEMO", "400", Action::Button, true, ui::MsgButton::No,
                         false},
        FinishedEditCase{"MarginStillPositiveSavesWithoutAsking", "DEMO", "100", Action::F5InTheField, false,
                         ui::MsgButton::No, true},
        // Without the right the save refuses the margin anyway.
        FinishedEditCase{"WithoutTheNegativeRightTheSaveRefuses", "COMPRADOR", "400", Action::F5InTheField, false,
                         ui::MsgButton::No, false}),
    [](const ::testing::TestParamInfo<FinishedEditCase>& info) { return std::string(info.param.name); });

// A product loaded in another window is that window's: the save of the first
// window writes the table products of its own product.
TEST_F(TwoWindows, AnotherWindowsLoadLeavesTheTableProductsOfTheSave) {
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "180");
  ASSERT_EQ(win.w().produto.cod50, "5234567");

  // Opens the second window in the same process and on the same database, so state shared between
  // windows would show up here.
  plugin::ArgumentsCallProc a;
  a.legend = "Segunda";
  a.dbName = stores.mainStorePath();
  a.usuario = "DEMO";
  workspace::TFormPrincipal* second = plugin::CallProc(a);
  ASSERT_NE(second, nullptr);
  // Moving the focus on to eData leaves the code field, which is what loads the typed product.
  win.event([&] {
    second->eCodigo->setFocus();
    second->eCodigo->setText(std::to_string(demo::kPromotionProtected));
    second->eData->setFocus();
  });
  // Without a different product really loaded in the second window, the checks after this would
  // prove nothing.
  ASSERT_NE(second->produto.Nome, win.w().produto.Nome);
  EXPECT_EQ(win.w().produto.cod50, "5234567");

  win.event([&] { win.w().eNF->setFocus(); });
  win.clickWrite();
  // One row for each of the five table products, 5234567 to 9234567; codes taken over from the
  // second window would leave the count short.
  EXPECT_EQ(stores.queryInt(win.db(),
                            "select count(*) from Calculo where Data = current_date and Codigo in "
                            "(5234567, 6234567, 7234567, 8234567, 9234567)"),
            5);
}

}  // namespace
}  // namespace persisttest
