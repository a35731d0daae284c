// A calculation that cannot be made is not saved: F5 and "Gravar (F5)"
// refuse it with a message naming the field, and the database stays as it
// was, whatever rights the user holds.
#include <string>

#include <gtest/gtest.h>

#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "support/Sql.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;

enum class Action { Button, F5InTheField };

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

constexpr const char* kPriceNotPositive =
    "Cálculo impossível: o campo \"30 dias\" deve ser maior que zero. Nada foi gravado.";

class ImpossibleSave : public testsupport::StoreTest, public ::testing::WithParamInterface<ImpossibleSaveCase> {};

TEST_P(ImpossibleSave, IsRefusedNamingTheFieldAndWritesNothing) {
  const ImpossibleSaveCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO").as(c.user));
  const std::string before = testsupport::writtenTablesText(win.db());
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "180");
  ASSERT_EQ(win.text("eLucro"), "24,92");
  win.dialogs().clearShown();

  if (c.action == Action::Button) {
    win.fill(c.field, c.typed);
    win.clickWrite();
  } else {
    win.focus(c.field);
    win.typeKeys(c.typed);
    win.press(ui::Key::F5);
  }
  ASSERT_EQ(win.shown().size(), 1u) << (win.shown().empty() ? "" : win.shown().back().text);
  EXPECT_EQ(win.shown().front().text, c.message);
  EXPECT_EQ(win.shown().front().icon, ui::MsgIcon::Information);
  EXPECT_EQ(win.focused(), c.focusAfter);
  EXPECT_EQ(win.text("eLucro"), c.lucroShown);
  EXPECT_EQ(testsupport::writtenTablesText(win.db()), before);
}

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

}  // namespace
}  // namespace persisttest
