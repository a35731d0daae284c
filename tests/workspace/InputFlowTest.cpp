// The input flow of the main window as a person uses it: the code field's
// keys, Enter and Backspace walking the fields, the typed dot, the reset on
// entering the code field, and the small switches of the command row.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/ProcessState.h"
#include "support/CaseName.h"

namespace workspacetest {
namespace {

namespace demo = schema::demo;
using Focus = testsupport::StoreTest;

// Of "12a3-b.4 x" the digits 1, 2, 3 and 4 stay; the hyphen, the dot and the space go as the
// letters do. The dot is dropped here, not turned into a comma as in eNF.
TEST_F(Focus, CodeFieldIgnoresLettersAndEscSelectsTheCode) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.focus("eCodigo");
  win.typeKeys("12a3-b.4 x");
  EXPECT_EQ(win.text("eCodigo"), "1234");
  win.press(ui::Key::Escape);
  EXPECT_EQ(win.focused(), "eCodigo");
  // Start 0 and length 4 cover all of "1234".
  EXPECT_EQ(win.w().eCodigo->selStart(), 0);
  EXPECT_EQ(win.w().eCodigo->selLength(), 4);
}

// The code field is the exception to the walk: in ePedido, for one, the same key also moves the
// focus to the field before.
TEST_F(Focus, BackspaceInTheCodeFieldOnlyDeletes) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.focus("eCodigo");
  win.typeKeys("123");
  win.press(ui::Key::Backspace);
  EXPECT_EQ(win.text("eCodigo"), "12");
  EXPECT_EQ(win.focused(), "eCodigo");
}

// One step of the walk: `from` and `to` are control names, as focus() takes and focused() returns
// them.
struct WalkCase {
  const char* from;
  ui::Key key;
  const char* to;
};

class EnterAndBackspaceWalk : public testsupport::StoreTest,
                              public ::testing::WithParamInterface<WalkCase> {};

// A product of the main store without dollar quotes: the dollar inputs are
// disabled and the dollar group hidden, so the walk skips them. Loaded with
// "Exibir calculado" unchecked, so that no rule set has locked a field yet.
TEST_P(EnterAndBackspaceWalk, MovesToTheNeighbourInTabOrder) {
  const WalkCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  // The click has to come before the load: with a product loaded, unchecking sends the focus to
  // eCodigo, and entering that field resets the workspace.
  ui::runEvent([&] { win.w().chCalculado->click(); });
  win.load(demo::kWalkThrough);
  ASSERT_EQ(win.focused(), "eData");
  win.focus(c.from);
  win.press(c.key);
  EXPECT_EQ(win.focused(), c.to) << c.from;
}

// The order is not that of the numbers in the names: Enter goes from VlCalculado2 over
// eMargemDesejada to VlCalculado1 and then VlCalculado3. Test names are made of the field and the
// key, so a pair may appear once only, and a key other than Enter would be named "Backspace".
INSTANTIATE_TEST_SUITE_P(
    Fields, EnterAndBackspaceWalk,
    ::testing::Values(WalkCase{"eICMS_Entrada", ui::Key::Enter, "VlCalculado2"},
                      WalkCase{"VlCalculado2", ui::Key::Enter, "eMargemDesejada"},
                      WalkCase{"eMargemDesejada", ui::Key::Enter, "VlCalculado1"},
                      WalkCase{"VlCalculado1", ui::Key::Enter, "VlCalculado3"},
                      WalkCase{"ePREVIDENCIA", ui::Key::Enter, "eCusto"},
                      WalkCase{"eCusto", ui::Key::Enter, "eLucro"},
                      WalkCase{"VlBalcao6", ui::Key::Enter, "ePromoNumerica"},
                      WalkCase{"eQuantMaxima", ui::Key::Enter, "eFilial"},
                      WalkCase{"eCofins_Saida", ui::Key::Enter, "eDespesas"},
                      WalkCase{"eData", ui::Key::Enter, "eDataEntrada"},
                      WalkCase{"ePedido", ui::Key::Backspace, "eNF"},
                      WalkCase{"eNF", ui::Key::Backspace, "eDataEntrada"},
                      WalkCase{"VlCalculado1", ui::Key::Backspace, "eMargemDesejada"},
                      WalkCase{"eFilial", ui::Key::Backspace, "eQuantMaxima"},
                      WalkCase{"eData", ui::Key::Backspace, "eLojas"}),
                         [](const auto& info) { return testsupport::caseName(info.param.from) + (info.param.key == ui::Key::Enter ? "Enter" : "Backspace"); });

TEST_F(Focus, BackspaceInPedidoMovesToNotaFiscalAndStillDeletes) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(demo::kWalkThrough);
  win.focus("ePedido");
  win.typeKeys("123");
  win.press(ui::Key::Backspace);
  EXPECT_EQ(win.focused(), "eNF");
  // "123" loses its last digit, and leaving the field then writes the 12 that remains with two
  // decimals.
  EXPECT_EQ(win.text("ePedido"), "12,00") << "the Backspace deleted, then the field was left";
}

TEST_F(Focus, TypedDotBecomesComma) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(demo::kWalkThrough);
  win.focus("eNF");
  win.typeKeys("12.5");
  EXPECT_EQ(win.text("eNF"), "12,5");
  EXPECT_DOUBLE_EQ(win.w().eNF->value(), 12.5);
  // Setting the field to its own value rewrites its text: "12,5" stays as keyed while typing and
  // becomes "12,50" only when the value is written back.
  win.w().eNF->setValue(win.w().eNF->value());
  EXPECT_EQ(win.text("eNF"), "12,50");
}

TEST_F(Focus, EnteringTheCodeFieldResetsTheWorkspace) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(demo::kWalkThrough);
  // Without a product name here, the empty captions checked below would prove nothing about the
  // reset.
  ASSERT_NE(win.text("lblProduto"), "");
  win.focus("eCodigo");
  auto& w = win.w();
  // The six calculated prices restart at one cent, not at zero as the fields in the next loop do.
  for (auto* f : {w.VlCalculado1, w.VlCalculado2, w.VlCalculado3, w.VlCalculado4, w.VlBalcao5, w.VlBalcao6})
    EXPECT_EQ(f->text(), "0,01") << f->name();
  EXPECT_EQ(w.eCartaoCredito->text(), "12,00");
  for (auto* f : {w.vlAtual2, w.VlBravon6, w.eNF, w.eICMS_Entrada, w.eCusto})
    EXPECT_EQ(f->text(), "0,00") << f->name();
  // The reset writes zero with each field's own number of decimals: three here, four in
  // vIPI_Entrada, two in the fields above.
  EXPECT_EQ(w.eValorFabrica->text(), "0,000");
  EXPECT_EQ(w.vIPI_Entrada->text(), "0,0000");
  EXPECT_EQ(w.Label32->caption(), "0");
  EXPECT_EQ(w.Label24->caption(), "0");
  for (auto* l : {w.Label12, w.Label84, w.LabelLucroBravon, w.Label57, w.eBikeUsada})
    EXPECT_EQ(l->caption(), "") << l->name();
  // Index -1 means that no item is chosen.
  EXPECT_EQ(w.eAutomatico->itemIndex(), -1);
  EXPECT_FALSE(w.btGravar->enabled());
  EXPECT_FALSE(w.btRepetir->enabled());
  EXPECT_FALSE(w.btFlags->enabled());
  EXPECT_FALSE(w.cb60000->enabled());
  // Leaving eData on the way to the code field marks the workspace edited, so this also shows that
  // the reset takes the mark away.
  EXPECT_FALSE(workspace::state().DadosAlterados);
  EXPECT_FALSE(workspace::state().ProdutoCarregado);
}

TEST_F(Focus, LeavingAReadOnlyPriceMarksTheWorkspaceEdited) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(demo::kWalkThrough);
  // Filling the fields during a load does not count as an edit.
  EXPECT_FALSE(workspace::state().DadosAlterados);
  win.focus("vlBravon3");  // leaving eData already marks it
  // Cleared by hand, so that only leaving vlBravon3 can set it again before the last check.
  workspace::state().DadosAlterados = false;
  win.focus("VlCalculado2");
  EXPECT_TRUE(workspace::state().DadosAlterados);
}

TEST_F(Focus, UncheckingExibirCalculadoShowsCalcularAndReturnsToTheCode) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  auto& w = win.w();
  win.load(demo::kWalkThrough);
  // The box starts checked, so this click unchecks it; the second one, below, checks it and must
  // undo both the button shown and the button disabled.
  ui::runEvent([&] { w.chCalculado->click(); });
  EXPECT_TRUE(w.btCalcular->visible());
  EXPECT_FALSE(w.Button5->enabled());
  EXPECT_EQ(win.focused(), "eCodigo");
  ui::runEvent([&] { w.chCalculado->click(); });
  EXPECT_FALSE(w.btCalcular->visible());
  EXPECT_TRUE(w.Button5->enabled());
}

// Back into the date field with Shift+Tab: the product loads again, but
// once purchase data was typed only after the clerk said so (No, the
// default, keeps what was typed).
struct ReloadCase {
  // Becomes the test's name, so it must be unique and made of letters, digits or underscores.
  const char* name;
  const char* typed;                         // into eNF, "" for nothing
  std::optional<ui::MsgButton> answer;  // the question's answer, none when not asked
  bool reloads;
};

class ShiftTabIntoTheDate : public testsupport::StoreTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ShiftTabIntoTheDate, ReloadsTheProductAskingFirstWhenPurchaseDataWasTyped) {
  const ReloadCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(demo::kWalkThrough);
  // The text as the load wrote it, which a reload must bring back.
  const std::string stored = win.text("eNF");
  win.focus("eNF");
  if (*c.typed) win.typeKeys(c.typed);
  win.focus("eDataEntrada");
  // Read after the focus has left eNF, because leaving a field can rewrite its text, as "12"
  // becomes "12,00" in ePedido; the text as keyed might not match the one compared at the end.
  const std::string typed = win.text("eNF");
  // The reply must be waiting before the key is pressed, since the question comes up while the key
  // is handled.
  if (c.answer) win.dialogs().queue(*c.answer);
  win.press(ui::Key::Tab, ui::Shift{true, false, false});
  // The focus reaches the date field in all three cases, also when the answer is No.
  EXPECT_EQ(win.focused(), "eData");
  EXPECT_EQ(win.shownCount("Descartar os dados digitados e carregar o produto de novo?"), c.answer ? 1 : 0);
  // With no question shown this loop checks nothing; the count above is what catches a box that is
  // missing or one too many.
  for (const ui::ShownDialog& box : win.shown())
    if (box.text == "Descartar os dados digitados e carregar o produto de novo?") {
      ASSERT_TRUE(box.defaultButton.has_value());
      EXPECT_EQ(*box.defaultButton, ui::MsgButton::No);
    }
  // With "777" typed, Yes brings the stored text back and No leaves the typed one; with nothing
  // typed the reload happens unasked.
  EXPECT_EQ(win.text("eNF"), c.reloads ? stored : typed);
  EXPECT_TRUE(win.dialogs().failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Purchase, ShiftTabIntoTheDate,
    ::testing::Values(ReloadCase{"NothingTyped", "", std::nullopt, true},
                      ReloadCase{"TypedAndDiscarded", "777", ui::MsgButton::Yes, true},
                      ReloadCase{"TypedAndKept", "777", ui::MsgButton::No, false}),
    [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

// A table product shows its reference product's code in lblCodigo, with a space at the end. The
// click puts that code into the code field without the space, so Enter then loads the reference
// product itself.
TEST_F(Focus, ClickingTheProductNameLoadsTheReferenceCodeIntoTheCodeField) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(schema::tableProductCode(7000000, demo::kWalkThrough));
  ASSERT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ");
  ui::runEvent([&] { win.w().lblProduto->click(); });
  EXPECT_EQ(win.focused(), "eCodigo");
  EXPECT_EQ(win.text("eCodigo"), std::to_string(demo::kWalkThrough));
  // All seven digits of 1234567 are selected.
  EXPECT_EQ(win.w().eCodigo->selLength(), 7);
  win.press(ui::Key::Enter);
  EXPECT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ");
}

}  // namespace
}  // namespace workspacetest
