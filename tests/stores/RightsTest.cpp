// The four rights as the window reads them from the support database.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"

namespace {

using plugintest::RightRow;

// what becomes the last part of the test's name, so it must be unique and made of letters and
// digits. valor and id fill the row, usuario is the user the window opens with, and holds is the
// expected answer.
struct MatchCase {
  const char* what;
  const char* valor;
  const char* usuario;
  int id;
  bool holds;
};

// PERMISSAO_CALCULO with one row (ID, VALOR), checked for a user.
const MatchCase kMatchCases[] = {
    {"AtTheStart", "ANA,BETO", "ANA", 1, true},
    {"AtTheEnd", "BETO,ANA", "ANA", 1, true},
    {"BetweenCommas", "BETO,ANA,CARLA", "ANA", 1, true},
    {"BetweenBlanks", "BETO ANA CARLA", "ANA", 1, true},
    {"InBrackets", "[BETO] [ANA]", "ANA", 1, true},
    {"AfterSemicolonAndNewLine", "BETO;\r\nANA", "ANA", 1, true},
    {"WholeValue", "ANA", "ANA", 1, true},
    {"PartOfALongerName", "MARIANA, ANABELA", "ANA", 1, false},
    {"FollowedByUnderscore", "ANA_B", "ANA", 1, false},
    {"FollowedByDigit", "ANA2", "ANA", 1, false},
    {"FollowedByAccentedLetter", "JOSÉ", "JOS", 1, false},
    {"LaterWholeOccurrence", "MARIANA, ANA", "ANA", 1, true},
    {"OtherCase", "ana", "ANA", 1, false},
    {"PercentMatchesOnlyItself", "A%B, CARLA", "A%B", 1, true},
    {"PercentIsNoWildcard", "ANA, BETO", "%", 1, false},
    {"PercentPrefixIsPartOfName", "A%B", "A%", 1, false},
    {"UnderscoreMatchesOnlyItself", "A_B", "A_B", 1, true},
    {"UnderscoreIsNoWildcard", "AXB", "A_B", 1, false},
    {"RowWithIdZeroGrantsNothing", "ANA", "ANA", 0, false},
    {"EmptyUserNamesNobody", "ANA, BETO", "", 1, false},
};

// GoogleTest builds a new fixture object for each case, so the rights one case replaces do not
// reach the next.
class RightsMatching : public ::testing::TestWithParam<MatchCase> {
 protected:
  testsupport::StoreFixture stores;
};

// The name must stand as a whole word in the same case. For ANA, "MARIANA, ANABELA" fails on the
// letters around both hits, yet "MARIANA, ANA" holds, so the search has to go on after a partial
// hit. JOS in "JOSÉ" fails too, which means an accented letter counts as part of the name.
TEST_P(RightsMatching, PermissionCalculation) {
  const MatchCase& c = GetParam();
  // The row must be in place before the window is built, because its activation already reads the
  // right into PermiteCalculo and sets the button.
  plugintest::replaceRights(stores, {{c.id, "PERMISSAO_CALCULO", c.valor}});
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening(c.usuario));
  auto& w = mainWindow.w();
  // Runs the check once more on the open window; its result must agree with what the activation
  // stored.
  EXPECT_EQ(w.VerificarPermissaoCalculo(), c.holds);
  EXPECT_EQ(w.PermiteCalculo, c.holds) << "read at the activation";
  EXPECT_EQ(w.btGravar->visible(), c.holds);
  // Back where it was, connected.
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.databaseName(), workspace::state().BancoRetorno);
  // Together with the line above, this pins BancoRetorno itself to the main store, not merely the
  // connection to BancoRetorno.
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
}

// The last argument names each case after its what text, so a failure shows the word and not an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, RightsMatching, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Each of the three matching checks reads its own row.
TEST(Rights, EachCheckReadsItsOwnRight) {
  testsupport::StoreFixture stores;
  // ANA stands in rows 1 and 3, BETO in rows 2, 3 and 4, which gives the expected table below. The
  // fourth value carries a list before its names, and the user is still found after it.
  plugintest::replaceRights(stores, {{1, "PERMISSAO_CALCULO", "ANA"},
                                     {2, "PERMISSAO_CALCULO_50000", "BETO"},
                                     {3, "PERMISSAO_CALCULO_NEGATIVO", "ANA, BETO"},
                                     {4, "PERMISSAO_CALCULO_PROMOCOES", "X: [1],BETO"}});
  struct Expected {
    const char* user;
    bool calculation, fifty, negative, promotions;
  };
  for (const Expected& e : {Expected{"ANA", true, false, true, false}, Expected{"BETO", false, true, true, true}}) {
    testsupport::MainWindow mainWindow(stores, plugintest::hostOpening(e.user));
    auto& w = mainWindow.w();
    EXPECT_EQ(w.PermiteCalculo, e.calculation) << e.user;
    // This right is kept in the process state, while the other three are fields of the window.
    EXPECT_EQ(workspace::state().PermiteCalculo50000, e.fifty) << e.user;
    EXPECT_EQ(w.PermiteNegativo, e.negative) << e.user;
    EXPECT_EQ(w.PermitePromocoes, e.promotions) << e.user;
  }
}

// before is put into PromocoesProtegidas ahead of the check and after is what must be left there.
// A before list that differs from after shows whether the check replaced, emptied or kept it.
struct PromoCase {
  const char* what;
  std::vector<RightRow> rows;
  std::vector<std::string> before;
  bool holds;
  std::vector<std::string> after;
};

// The expected lists fit a cut by character position: from three after the first colon to two
// before the first comma. "P: [5],DEMO" has them at 2 and 7, which leaves character 5, the 5.
// Without a colon the count starts at 0, so "[12345678],DEMO" with its comma at 11 gives
// characters 3 to 9, 2345678. A missing comma, or one before the colon, gives an empty list. With
// no row at all the check holds and the earlier list stays.
const PromoCase kPromoCases[] = {
    {"ListAndUser", {{1, "PERMISSAO_CALCULO_PROMOCOES", "PROMOCOES: [77;132;450], DEMO, GERENTE"}},
     {"9"}, true, {"77", "132", "450"}},
    {"UserNotNamedStillReadsList", {{1, "PERMISSAO_CALCULO_PROMOCOES", "PROMOCOES: [77;132], GERENTE"}},
     {}, false, {"77", "132"}},
    {"NoRowKeepsEarlierList", {}, {"77", "132"}, true, {"77", "132"}},
    {"NoCommaGivesEmptyList", {{1, "PERMISSAO_CALCULO_PROMOCOES", "PROMOCOES: [77;132] DEMO"}},
     {"9"}, true, {}},
    {"CommaBeforeColonGivesEmptyList", {{1, "PERMISSAO_CALCULO_PROMOCOES", "DEMO, PROMOCOES: [77;132]"}},
     {"9"}, true, {}},
    {"NoColonCountsFromTheStart", {{1, "PERMISSAO_CALCULO_PROMOCOES", "[12345678],DEMO"}},
     {}, true, {"2345678"}},
    {"QuotedPieceKeepsSemicolon", {{1, "PERMISSAO_CALCULO_PROMOCOES", "P: ['7;8';\"9\"],DEMO"}},
     {}, true, {"'7;8'", "\"9\""}},
    {"LineBreaksAndEmptyPiecesDropped", {{1, "PERMISSAO_CALCULO_PROMOCOES", "P: [7\r\n8;;9;],DEMO"}},
     {}, true, {"7", "8", "9"}},
    {"PositionsCountCharactersNotBytes", {{1, "PERMISSAO_CALCULO_PROMOCOES", "PROMOÇÕES: [1;Ç2],DEMO"}},
     {}, true, {"1", "Ç2"}},
    {"IdZeroIsNotLookedAt", {{0, "PERMISSAO_CALCULO_PROMOCOES", "P: [5],DEMO"}}, {}, true, {"5"}},
};

class PromotionRight : public ::testing::TestWithParam<PromoCase> {
 protected:
  testsupport::StoreFixture stores;
};

TEST_P(PromotionRight, ListAndResult) {
  const PromoCase& c = GetParam();
  plugintest::replaceRights(stores, c.rows);
  // The user is DEMO in each case, so the result turns on the row alone.
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  // Set after the window is open, because the activation runs the same check and could overwrite
  // the list.
  w.PromocoesProtegidas = c.before;
  EXPECT_EQ(w.VerificarPermissaoPromocoes(), c.holds);
  EXPECT_EQ(w.PromocoesProtegidas, c.after);
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
  EXPECT_TRUE(w.AIBVOQ.connected());
}

INSTANTIATE_TEST_SUITE_P(Cases, PromotionRight, ::testing::ValuesIn(kPromoCases),
                         [](const auto& info) { return std::string(info.param.what); });

// F5 saves only for a holder of PERMISSAO_CALCULO; without it none of the
// three save buttons shows and F5 and F6 do nothing, even with an edited
// field.
struct SaveKeyCase {
  const char* usuario;
  bool allowed;
};

// No rights are replaced here: the cases rely on the rows the store fixture brings, which must
// name DEMO and not VISITANTE for PERMISSAO_CALCULO.
class SaveKeys : public ::testing::TestWithParam<SaveKeyCase> {
 protected:
  testsupport::StoreFixture stores;
};

TEST_P(SaveKeys, F5SavesOnlyWithTheRight) {
  const SaveKeyCase& c = GetParam();
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening(c.usuario));
  auto& w = mainWindow.w();
  EXPECT_EQ(w.PermiteCalculo, c.allowed);
  for (ui::Button* b : {w.btGravar, w.btRepetir, w.Button5}) EXPECT_EQ(b->visible(), c.allowed) << b->name();

  const std::string bravon = stores.mainStorePath();
  const long long codigo =
      stores.queryInt(bravon, "select min(Codigo) from Produtos where Codigo between 1000000 and 4999999");
  const double antes = stores.queryDouble(bravon, "select Bravon2 from Produtos where Codigo = :c", {{"c", codigo}});
  // With 180 already stored, a save and no save would look the same at the end.
  ASSERT_NE(antes, 180.0);
  // Acts as a user would: focus, replace the text, Enter, each as an event of its own. selectAll()
  // makes the typed text replace the old content instead of joining it.
  auto type = [&](ui::Control& fieldName, const std::string& texto) {
    mainWindow.event([&] { fieldName.setFocus(); });
    mainWindow.event([&] {
      fieldName.selectAll();
      w.typeText(texto);
    });
    mainWindow.event([&] { w.pressKey(ui::Key::Enter); });
  };
  type(*w.eCodigo, std::to_string(codigo));
  // Enter in eCodigo loads the product and moves the focus to eData; the fields typed next would
  // otherwise not belong to it.
  ASSERT_EQ(w.focused(), w.eData) << "the product loaded";
  type(*w.eNF, "100");
  type(*w.ePedido, "100");
  type(*w.VlCalculado2, "180");
  // Without a pending change F5 could leave the price alone for that reason, and the case without
  // the right would prove nothing.
  ASSERT_TRUE(workspace::state().DadosAlterados);
  // Set by hand so that the clearing by F5 can be seen, also for the user who may not save.
  workspace::state().SemConfirmacao = true;
  mainWindow.event([&] { w.pressKey(ui::Key::F6); });
  mainWindow.event([&] { w.pressKey(ui::Key::F5); });
  EXPECT_FALSE(workspace::state().SemConfirmacao) << "F5 clears it in any case";
  const double depois = stores.queryDouble(bravon, "select Bravon2 from Produtos where Codigo = :c", {{"c", codigo}});
  // The price is read from the store, not from the window, where the typed 180 may still show.
  EXPECT_EQ(depois, c.allowed ? 180.0 : antes);
}

INSTANTIATE_TEST_SUITE_P(Users, SaveKeys,
                         ::testing::Values(SaveKeyCase{"DEMO", true}, SaveKeyCase{"VISITANTE", false}),
                         [](const auto& info) { return std::string(info.param.usuario); });

// The support database unreachable: the error goes to the handler with the
// connection back on BancoRetorno; the failing check and the later ones keep
// their values, and the buttons are not updated.
TEST(Rights, SupportUnreachableReportsWithConnectionBack) {
  testsupport::StoreFixture stores;
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  // The right must be held first, or the later check that it was kept would have nothing to show.
  ASSERT_TRUE(w.PermiteCalculo);
  ASSERT_TRUE(w.btGravar->visible());

  // The folder "missing" does not exist, so the connection to the support database must fail.
  plugintest::setDbConfig(stores, "SUPORTE", (stores.folder() / "missing" / "voqsuporte.fdb").string());
  // With the rows gone as well, a right that still holds cannot come from reading them again.
  plugintest::replaceRights(stores, {});
  // Empties the record of dialogs, so the count of one below belongs to the reactivation alone.
  mainWindow.dialogs().clearShown();
  mainWindow.reactivate();

  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
  EXPECT_TRUE(w.PermiteCalculo) << "kept from the earlier activation";
  EXPECT_TRUE(w.btGravar->visible()) << "not updated";
  ASSERT_EQ(mainWindow.dialogs().shown().size(), 1u) << "reported once";
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("Tipo de Erro.........: EIBInterBaseError"), std::string::npos) << log;
}

}  // namespace
