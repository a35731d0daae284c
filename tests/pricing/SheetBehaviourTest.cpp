// The calculation sheet's behaviours around the rule sets: the memory of
// typed values, the entry amounts, the CAT, the expense ranges, the margin
// colour, the counter margins, a run that cannot be made, no store chosen,
// and the price fields' enabling.
#include <map>

#include <gtest/gtest.h>

#include "TestProducts.h"
#include "support/MainWindow.h"
#include "ui/ExceptionHandler.h"
#include "workspace/ProcessState.h"

namespace pricingtest {
namespace {

class SheetBehaviourTest : public testsupport::StoreTest {
 protected:
  // The purchase of the rule-set table at a store, for kNormal: invoice 100,
  // order `pedido`, IPI 10, PIS 1, Cofins 5, freight 2, 30-day price 200.
  std::unique_ptr<testsupport::MainWindow> typedPurchase(const std::string& store, const char* pedido = "100") {
    insertTestProducts(stores, stores.storePath(store));
    auto window = std::make_unique<testsupport::MainWindow>(stores, testsupport::opening().at(store).lenient());
    window->load(kNormal);
    window->fill("eNF", "100");
    window->fill("ePedido", pedido);
    window->fill("eIPI_Entrada", "10");
    window->fill("ePIS_Entrada", "1");
    window->fill("eCofins_Entrada", "5");
    window->fill("eFrete", "2");
    window->fill("VlCalculado2", "200");
    return window;
  }

  // The text of every numeric field of the window.
  static std::map<std::string, std::string> numericTexts(testsupport::MainWindow& window) {
    std::map<std::string, std::string> texts;
    for (ui::Control* c : window.w().controls())
      if (c->kind() == ui::ControlKind::NumericEdit) texts[c->name()] = c->text();
    return texts;
  }
};

TEST_F(SheetBehaviourTest, TypedCreditRateWinsOverTheMainStoreRule) {
  const std::string bravon = stores.storePath("BRAVON");
  insertTestProducts(stores, bravon);
  stores.execute(bravon,
                 "insert into Calculo (Codigo, Loja, Data, Usuario, Nota_Fiscal, Pedido, ICM_Entrada, CAT) "
                 "values (:c, 'BRAVON', current_date, 'DEMO', 100, 100, 12, 100)",
                 {{"c", kNormal}});
  testsupport::MainWindow window(stores, testsupport::opening().at("BRAVON").lenient());
  window.load(kNormal);
  // Loaded 12, replaced by the run of the load: line "O", no grease or oil.
  EXPECT_EQ(window.text("eICMS_Entrada"), "3,50");
  window.fill("eICMS_Entrada", "12");
  expectFields(window, "eICMS_Entrada=12,00 vICMS_Entrada=12,0000");
  window.pass("eNF");
  window.pass("ePedido");
  EXPECT_EQ(window.text("eICMS_Entrada"), "12,00");
}

TEST_F(SheetBehaviourTest, SubstituicaoZeroesTheCreditRateUnlessTypedOver) {
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  testsupport::MainWindow window(stores, testsupport::opening().at("KELDANOR").lenient());
  window.load(kNormal);
  EXPECT_EQ(window.text("eICMS_Entrada"), "6,00");
  window.fill("eSubstituicao", "5");
  EXPECT_EQ(window.text("eICMS_Entrada"), "0,00");
  window.fill("eICMS_Entrada", "6");
  EXPECT_EQ(window.text("eICMS_Entrada"), "6,00");
  window.pass("eNF");
  EXPECT_EQ(window.text("eICMS_Entrada"), "6,00");
  // Entering the freight zeroes it, then recalculates: the typed rate wins
  // over the rules again, so it is back.
  window.focus("eFrete");
  EXPECT_EQ(window.text("eICMS_Entrada"), "6,00");
}

TEST_F(SheetBehaviourTest, EnteringTheFreightZeroesTheCreditRateAndRecalculates) {
  const std::string keldanor = stores.storePath("KELDANOR");
  insertTestProducts(stores, keldanor);
  stores.execute(keldanor,
                 "insert into Calculo (Codigo, Loja, Data, Usuario, Nota_Fiscal, Pedido, Substituicao, ICM_Entrada, "
                 "Vlr_ICME, Valor_Fabrica, CAT) values (:c, 'KELDANOR', current_date, 'DEMO', 100, 100, 5, 12, 12, "
                 "117, 100)",
                 {{"c", kNormal}});
  testsupport::MainWindow window(stores, testsupport::opening().at("KELDANOR").lenient());
  // Without "Exibir calculado" the load does not recalculate: the last
  // calculation shows as it was stored.
  ui::runEvent([&] { window.w().chCalculado->click(); });
  window.load(kNormal);
  expectFields(window, "eSubstituicao=5,00 eICMS_Entrada=12,00 vICMS_Entrada=12,0000 eValorFabrica=117,000");
  // Entering the freight clears the credit rate (ST above 0) and runs the
  // calculation whatever the box says: factory 100 + ST 5.
  window.focus("eFrete");
  expectFields(window, "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 vSubstituicao=5,0000 eValorFabrica=105,000");
}

TEST_F(SheetBehaviourTest, EntryAmountsReadTheRoundedAmountsBeforeThem) {
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  testsupport::MainWindow window(stores, testsupport::opening().at("KELDANOR").lenient());
  window.load(kNormal);
  window.fill("eNF", "100");
  window.fill("eIPI_Entrada", "10");
  window.fill("eSubstituicao", "5");
  window.fill("ePIS_Entrada", "1,65");
  // PIS on 100 + 10 + 5.
  expectFields(window, "vIPI_Entrada=10,0000 vSubstituicao=5,0000 vPIS_Entrada=1,8975");
}

TEST_F(SheetBehaviourTest, FreightIsOnTheOrderValue) {
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  testsupport::MainWindow window(stores, testsupport::opening().at("KELDANOR").lenient());
  window.load(kNormal);
  window.fill("eNF", "100");
  window.fill("ePedido", "90");
  window.fill("eFrete", "2");
  EXPECT_EQ(window.text("vFrete"), "1,8000");
}

TEST_F(SheetBehaviourTest, ArvelCatAboveHundredIsCappedAndHalvesNothing) {
  insertTestProducts(stores, stores.storePath("ARVEL"));
  testsupport::MainWindow window(stores, testsupport::opening().at("ARVEL").lenient());
  window.load(kNormal);
  window.fill("eNF", "100");
  window.fill("ePedido", "90");
  window.fill("VlCalculado2", "100");
  // 100 x 1,4 / 100 x 100 = 140 -> 100; PIS 0,65% of 100, no credit, not halved.
  expectFields(window, "eCAT=100,00 ePIS_Saida=0,65 vPIS_Saida=0,6500 eIRPJ=0,54 vIRPJ=0,5400");
}

TEST_F(SheetBehaviourTest, ExpenseRateByCodeRangeAndOutsideTheRanges) {
  insertTestProducts(stores, stores.storePath("BRAVON"));
  testsupport::MainWindow window(stores, testsupport::opening().at("BRAVON").lenient());
  window.load(kLast50);
  EXPECT_EQ(window.text("eDespesas"), "13,00");
  window.load(kOutsideOfRanges);
  // 9 999 999 keeps the 11 % loaded with the product.
  EXPECT_EQ(window.text("eDespesas"), "11,00");
  window.fill("VlCalculado2", "100");
  EXPECT_EQ(window.text("vDespesas"), "11,0000");
}

TEST_F(SheetBehaviourTest, MarginColourFollowsItsSign) {
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  testsupport::MainWindow window(stores, testsupport::opening().at("KELDANOR").lenient());
  window.load(kNormal);
  window.fill("eNF", "74");
  window.fill("ePedido", "74");
  window.fill("eICMS_Entrada", "0");
  // Factory 74; cost = 74 + 17% + 9% of the price.
  struct {
    const char* price;
    const char* lucro;
    ui::Color colour;
  } const cases[] = {
      {"100", "0,00", ui::colors::Black},   // cost 100
      {"90", "-8,22", ui::colors::Red},     // cost 97,40: 100 - 108,2222
      {"200", "37,00", ui::colors::Blue},   // cost 126
  };
  for (const auto& c : cases) {
    window.fill("VlCalculado2", c.price);
    EXPECT_EQ(window.text("eLucro"), c.lucro) << c.price;
    EXPECT_EQ(window.w().eLucro->fontColor(), c.colour) << c.price;
  }
}

TEST_F(SheetBehaviourTest, CounterMarginsOverTheCostAndNoneForAZeroPrice) {
  auto window = typedPurchase("KELDANOR");
  // Cost 170,80; B5 = P4 = 210,00, B6 = 220,50.
  expectFields(*window, "eCusto=170,80 VlBalcao5=210,00 VlBalcao6=220,50 eDifBalcao1=18,67 eDifBalcao2=22,54");
  // Entering B6 makes it B5 + 10 %.
  window->focus("VlBalcao6");
  expectFields(*window, "VlBalcao6=231,00 eDifBalcao2=26,06");
  window->fill("VlBalcao5", "0");
  EXPECT_EQ(window->text("eDifBalcao1"), "sem cálculo");
  window->focus("VlBalcao6");
  EXPECT_EQ(window->text("VlBalcao6"), "0,00");
  EXPECT_EQ(window->text("eDifBalcao2"), "sem cálculo");
}

TEST_F(SheetBehaviourTest, TypedIcmsRateIsResetAtKeldanorAndShownAgainOnEntry) {
  auto window = typedPurchase("KELDANOR");
  window->fill("eICMS_Saida", "12");
  expectFields(*window, "eICMS_Saida=9,00 vICMS_Saida=18,0000");
  window->focus("eICMS_Saida");
  EXPECT_EQ(window->text("eICMS_Saida"), "12,00");
}

// A 30-day price that gives no calculation leaves no figure of the run
// before: every result says it was not calculated, and Label8 says why.
struct ImpossibleCase {
  const char* name;
  const char* store;
  const char* pedido;
  const char* price;
};

class ImpossibleCalculation : public SheetBehaviourTest, public ::testing::WithParamInterface<ImpossibleCase> {};

TEST_P(ImpossibleCalculation, LeavesNoStaleFigureAndSaysWhy) {
  const ImpossibleCase& c = GetParam();
  auto window = typedPurchase(c.store, c.pedido);
  ASSERT_NE(window->text("eLucro"), "sem cálculo");
  window->fill("VlCalculado2", c.price);
  for (const char* result : {"vIPI_Entrada", "eValorFabrica", "vICMS_Saida", "vDespesas", "eCusto", "eFilial",
                             "eLucro", "eDifBalcao1", "eDifBalcao2", "VlCalculado1", "VlCalculado3",
                             "VlCalculado4", "VlBalcao5", "VlBalcao6"})
    EXPECT_EQ(window->text(result), "sem cálculo") << result;
  EXPECT_EQ(window->w().eLucro->fontColor(), ui::colors::Black);
  EXPECT_EQ(window->w().CalculoImpossivel, "o campo \"30 dias\" deve ser maior que zero");
  EXPECT_EQ(window->w().Label8->caption(), "Cálculo impossível: o campo \"30 dias\" deve ser maior que zero");
  // A second run changes nothing; a price above zero calculates again.
  const auto before = numericTexts(*window);
  window->pass("eNF");
  EXPECT_EQ(numericTexts(*window), before);
  window->fill("VlCalculado2", "200");
  EXPECT_NE(window->text("eLucro"), "sem cálculo");
  EXPECT_EQ(window->w().CalculoImpossivel, "");
  EXPECT_EQ(window->w().Label8->caption(), "");
  EXPECT_TRUE(window->dialogs().failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Prices, ImpossibleCalculation,
    ::testing::Values(ImpossibleCase{"ZeroAtKeldanor", "KELDANOR", "100", "0"},
                      ImpossibleCase{"BelowHalfACentAtKeldanor", "KELDANOR", "100", "0,004"},
                      ImpossibleCase{"NegativeAtKeldanor", "KELDANOR", "100", "-5"},
                      // ARVEL divides by the price in its CAT already.
                      ImpossibleCase{"ZeroAtArvelWithCat", "ARVEL", "90", "0"}),
    [](const ::testing::TestParamInfo<ImpossibleCase>& info) { return std::string(info.param.name); });

TEST_F(SheetBehaviourTest, NoStoreChosenShowsTheMessageAndChangesNothing) {
  insertTestProducts(stores, stores.mainStorePath());
  testsupport::MainWindow window(stores, testsupport::opening().at("BRAVON").lenient());
  window.w().eLojas->setItemIndex(-1);
  window.w().eCodigo->setFocus();
  window.w().typeText(std::to_string(kNormal));
  window.fill("eNF", "100");
  const std::string message = "Não foi definido cálculos para essa loja.... \rFavor entrar em contato com TI";
  ASSERT_EQ(window.shownCount(message), 1);
  for (const auto& d : window.dialogs().shown()) {
    if (d.text == message) {
      EXPECT_EQ(d.icon, ui::MsgIcon::None);
    }
  }
  expectFields(window, "eValorFabrica=0,000 vIPI_Entrada=0,0000 eCusto=0,00");
}

TEST_F(SheetBehaviourTest, ProtectedPromotionDisablesThePricesWithoutTheRight) {
  insertTestProducts(stores, stores.mainStorePath());
  testsupport::MainWindow window(stores, testsupport::opening().at("BRAVON").lenient());
  auto& w = window.w();
  window.load(kPromo132);
  ASSERT_EQ(window.text("ePromoNumerica"), "132");
  struct {
    std::vector<std::string> protectedOnes;
    bool allows;
    bool enabled;
  } const cases[] = {
      {{}, false, true},  // no protected list read: the prices stay enabled
      {{"77", "132", "450"}, false, false},
      {{"77", "132", "450"}, true, true},
      {{"77", "450"}, false, true},
  };
  for (const auto& c : cases) {
    w.PromocoesProtegidas = c.protectedOnes;
    w.PermitePromocoes = c.allows;
    w.HabilitarPrecos();
    for (ui::Control* f : std::initializer_list<ui::Control*>{w.VlCalculado1, w.VlCalculado2, w.VlCalculado3,
                                                              w.VlCalculado4, w.VlBalcao5, w.VlBalcao6,
                                                              w.ePromoNumerica, w.ePromoComissao})
      EXPECT_EQ(f->enabled(), c.enabled) << f->name() << " list of " << c.protectedOnes.size();
  }
}


TEST_F(SheetBehaviourTest, ProtectedPromotionLoadedByAUserWithoutTheRightDisablesThePrices) {
  insertTestProducts(stores, stores.mainStorePath());
  testsupport::MainWindow window(stores, testsupport::opening().at("BRAVON").as("COMPRADOR").lenient());
  auto& w = window.w();
  window.load(kPromo132);  // promotion number 132, protected in the demo rights
  EXPECT_FALSE(w.VlCalculado2->enabled());
  EXPECT_FALSE(w.ePromoNumerica->enabled());
  window.load(kNormal);
  EXPECT_TRUE(w.VlCalculado2->enabled());
  EXPECT_TRUE(w.ePromoComissao->enabled());
}

TEST_F(SheetBehaviourTest, TableCostPricesTheProductAtAnotherPriceFromTheLastRun) {
  // KELDANOR, CAT 100 (factor 1): ICMS 9% of 100 less the credit 6,6 (the
  // credit is deducted here at every store) = 2,4; PIS and Cofins rates 0,
  // yet their entry credits 1,1 and 5,5 are deducted all the same (the
  // deduction depends on the credit alone): -1,1 and -5,5; expenses of
  // table 50000 13% = 13; factory 118,8: 127,6.
  auto keldanor = typedPurchase("KELDANOR");
  EXPECT_NEAR(keldanor->w().CalcularCustoTabela("50000", 100), 127.6, 1e-9);
  keldanor.reset();
  // ARVEL, CAT 50 with order = invoice (factor 0,5): ICMS 19 x 0,5 - 6,6 =
  // 2,9; PIS 0,65 x 0,5 - 1,1 = -0,775; Cofins 3 x 0,5 - 5,5 = -4; IRPJ and
  // CSLL 0,54 x 0,5 = 0,27 each; Previdência 4,6 x 0,5 = 2,3; expenses 13:
  // 118,8 + 13 + 2,3 + 0,27 + 0,27 + 2,9 - 0,775 - 4 = 132,765.
  auto arvel = typedPurchase("ARVEL");
  EXPECT_NEAR(arvel->w().CalcularCustoTabela("50000", 100), 132.765, 1e-9);
  // Nothing of it went to the window.
  expectFields(*arvel, "eCusto=165,03 eDespesas=17,00");
  EXPECT_TRUE(arvel->w().eDespesas->readOnly());
}

TEST_F(SheetBehaviourTest, ExpenseOfAPriceTableByKind) {
  insertTestProducts(stores, stores.mainStorePath());
  testsupport::MainWindow window(stores, testsupport::opening().at("BRAVON").lenient());
  struct {
    int product;
    const char* tabela;
    double expected;
  } const cases[] = {
      {kNormal, "NORMAL", 17}, {kNormal, "50000", 13}, {kNormal, "60000", 14}, {kNormal, "70000", 15},
      {kNormal, "80000", 16},  {kNormal, "90000", 17}, {kNormal, "OUTRA", 17},
      {kTyreM, "NORMAL", 15},  {kTyreM, "80000", 13},  {kGrease, "90000", 14}, {kBicycle, "50000", 10},
      // A used bicycle gets 10, then, being a bicycle by its caption, the
      // reduced rate of the table; a name outside the tables keeps the 10.
      {kUsedBike, "NORMAL", 15}, {kUsedBike, "OUTRA", 10},
  };
  for (const auto& c : cases) {
    window.load(c.product);
    EXPECT_EQ(window.w().DespesaTabela(c.tabela), c.expected) << c.product << " " << c.tabela;
  }
}

}  // namespace
}  // namespace pricingtest
