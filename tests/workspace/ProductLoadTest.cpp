// Loading a product as a person does (a store picked, the code typed, Enter)
// on the demo catalogue: what the window shows, read back against the
// databases, the kind flags and the origin notices.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Date.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "ui/Controls.h"
#include "workspace/NumberText.h"
#include "workspace/ProcessState.h"
#include "support/CaseName.h"

namespace workspacetest {
namespace {

namespace demo = schema::demo;
using Load = testsupport::StoreTest;

// Formats through the same function as the window's edits, so that texts can be compared; a
// difference that vanishes in rounding to two decimals is not seen.
std::string money(double v) { return ui::NumericEdit::format(v, ui::NumericEdit::Type::Money, 2); }

// The calculation runs of the pricing engine would change the loaded
// inputs; with "Exibir calculado" unchecked the load shows them as stored.
void withoutRecalculation(testsupport::MainWindow& win) {
  // The click toggles the box, which starts checked, so this may be called once per window and
  // before the load: unchecking later moves the focus to the code field and resets the product.
  ui::runEvent([&] { win.w().chCalculado->click(); });
  // In a helper this assertion returns from the helper only; the calling test is marked failed but
  // goes on.
  ASSERT_FALSE(win.w().chCalculado->checked());
}

// Run for the chosen store and for the main store alike; the tests pick the columns by these
// names.
const char* const kPrices = "select Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6 from Produtos where Codigo = :c";

// The load at a branch uses two databases: the store's own prices go into the current and the
// calculated fields, the main store's into the Bravon fields and the profit label.
TEST_F(Load, AtEstrovalShowsItsPricesTheMainStoresAndReturnsTheConnection) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  withoutRecalculation(win);
  win.dialogs().setLenient(true);
  win.load(demo::kWalkThrough);
  auto& w = win.w();
  EXPECT_EQ(win.focused(), "eData");
  EXPECT_EQ(w.eData->date(), platform::Date::today());
  // The load also reads the main store's rows, so the connection must be found back on the chosen
  // store once it ends.
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));

  // Both rows are read through the fixture, not the window, so the expected values do not depend
  // on the code under test.
  const auto own = stores.queryRow(stores.storePath("ESTROVAL"), kPrices, {{"c", demo::kWalkThrough}});
  const auto main = stores.queryRow(stores.mainStorePath(), kPrices, {{"c", demo::kWalkThrough}});
  // Position i of all three arrays belongs to the column Bravon(i+1), so a new entry must go into
  // each at the same place.
  ui::NumericEdit* const atual[] = {w.vlAtual1, w.vlAtual2, w.vlAtual3, w.vlAtual4, w.VlAtual5, w.VlAtual6};
  ui::NumericEdit* const calc[] = {w.VlCalculado1, w.VlCalculado2, w.VlCalculado3, w.VlCalculado4, w.VlBalcao5, w.VlBalcao6};
  ui::NumericEdit* const bravon[] = {w.vlBravon1, w.vlBravon2, w.vlBravon3, w.vlBravon4, w.VlBravon5, w.VlBravon6};
  for (int i = 0; i < 6; ++i) {
    const std::string col = "Bravon" + std::to_string(i + 1);
    EXPECT_EQ(atual[i]->text(), money(own.asDouble(col))) << col;
    EXPECT_EQ(calc[i]->text(), money(own.asDouble(col))) << col;
    EXPECT_EQ(bravon[i]->text(), money(main.asDouble(col))) << col;
  }
  // With equal prices the loop above could not tell a field filled from the wrong store.
  EXPECT_NE(own.asDouble("Bravon2"), main.asDouble("Bravon2")) << "the stores should differ";
  // The profit comes from the main store's Calculo although the window is at ESTROVAL.
  const double lucro = stores.queryDouble(stores.mainStorePath(), "select Lucro from Calculo where Codigo = :c",
                                          {{"c", demo::kWalkThrough}});
  EXPECT_EQ(w.LabelLucroBravon->caption(), "Lucro Bravon: " + money(lucro));

  const auto p = stores.queryRow(stores.storePath("ESTROVAL"),
                                 "select Nome, Fabricante, Estoque_Atual, Embalagem, Cor, Filo, Tipo, "
                                 "Origem_Produto, Cst_Icms, Cst_Pis from Produtos where Codigo = :c",
                                 {{"c", demo::kWalkThrough}});
  // The space at the end is part of the caption.
  EXPECT_EQ(w.lblCodigo->caption(), "1234567 ");
  EXPECT_EQ(w.lblProduto->caption(), p.asString("Nome") + " " + p.asString("Fabricante"));
  // The text is compared whole, so its separators count: two blanks on either side of each dash
  // between the parts, and two at the end.
  EXPECT_EQ(w.lblItens->caption(),
            "ESTOQUE: " + p.asString("Estoque_Atual") + "  -  EMBALAGEM: " + p.asString("Embalagem") +
                "  -  COR: " + p.asString("Cor") + "  -  FILO: " + p.asString("Filo") + "  -  TIPO: " +
                p.asString("Tipo") + "  -  ORIGEM: " + p.asString("Origem_Produto") + "  -  CST ICMS: " +
                p.asString("Cst_Icms") + "  -  CST PIS/COFINS: " + p.asString("Cst_Pis") + "  ");

  // Never calculated at ESTROVAL: no last calculation and the default ICMS
  // credit; the entry date is today's, or the last arrival's once the footer
  // has found one.
  EXPECT_EQ(w.Label57->caption(), "Último Cálculo:  em ");
  EXPECT_EQ(w.eICMS_Entrada->text(), "6,00");
  // The join keeps an arrival only where an entry has the same product, date and quantity as its
  // summary row; with none, today's date is expected.
  const auto arrivals = stores.query(stores.storePath("ESTROVAL"),
                                     "select er.data from entradaresumo er join entradas e on e.codpro = er.id "
                                     "where er.id = :c and e.data = er.data and e.quant = er.quantidade",
                                     {{"c", demo::kWalkThrough}});
  EXPECT_EQ(w.eDataEntrada->date(), arrivals.empty() ? platform::Date::today() : arrivals[0].asDate("data"));
  EXPECT_EQ(w.eAutomatico->text(), "SIM");
  EXPECT_TRUE(w.btGravar->visible());
  EXPECT_TRUE(workspace::state().ProdutoCarregado);
  // The load fills many fields, and none of that may count as an edit.
  EXPECT_FALSE(workspace::state().DadosAlterados);
}

// Opened without at(), the window works on the main store, so the expected purchase data come from
// that store's Calculo.
TEST_F(Load, PreviousCalculationFillsThePurchaseInputs) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  withoutRecalculation(win);
  win.dialogs().setLenient(true);
  win.load(demo::kWalkThrough);
  auto& w = win.w();
  const auto c = stores.queryRow(stores.mainStorePath(), "select * from Calculo where Codigo = :c",
                                 {{"c", demo::kWalkThrough}});
  // Descending order with "first 1" takes the newest log row; its user and time make up the
  // caption, which at ESTROVAL above has nothing in either place.
  const auto log = stores.queryRow(stores.mainStorePath(),
                                   "select first 1 usuario, data_hora from log_calculo where codigo = :c "
                                   "order by data_hora desc",
                                   {{"c", demo::kWalkThrough}});
  EXPECT_EQ(w.Label57->caption(),
            "Último Cálculo: " + log.asString("usuario") + " em " + log.asString("data_hora"));
  // Pairs each field with its column of Calculo. These show two decimals; the factory price with
  // three and the tax amounts with four are checked separately below.
  const std::pair<ui::NumericEdit*, const char*> fields[] = {
      {w.eNF, "Nota_Fiscal"},     {w.ePedido, "Pedido"},          {w.eIPI_Entrada, "IPI"},
      {w.eSubstituicao, "Substituicao"}, {w.ePIS_Entrada, "PIS"}, {w.eCofins_Entrada, "Cofins"},
      {w.eFrete, "Frete"},        {w.eICMS_Entrada, "ICM_Entrada"}, {w.eICMS_Saida, "ICM_Saida"},
      {w.eFilial, "Vlr_Filial"}};
  for (auto [field, column] : fields) EXPECT_EQ(field->text(), money(c.asDouble(column))) << column;
  EXPECT_EQ(w.eValorFabrica->text(), ui::NumericEdit::format(c.asDouble("Valor_Fabrica"), ui::NumericEdit::Type::Float, 3));
  EXPECT_EQ(w.vIPI_Entrada->text(), ui::NumericEdit::format(c.asDouble("Vlr_IPI"), ui::NumericEdit::Type::Float, 4));
  EXPECT_EQ(w.vICMS_Saida->text(), ui::NumericEdit::format(c.asDouble("Vlr_ICMS"), ui::NumericEdit::Type::Float, 4));
  EXPECT_EQ(w.eCAT->intValue(), c.asInt("CAT"));
  // The product record carries the same amount as the branch cost field.
  EXPECT_DOUBLE_EQ(win.w().produto.Custo_Filial, w.eFilial->value());
}

// An unknown code gives one error box and one beep, and then the state of a freshly entered code
// field: the focus in eCodigo, no name and the calculated prices at "0,01".
TEST_F(Load, UnknownCodeBeepsAndReturnsToAnEmptyWorkspace) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.load(demo::kMissing);
  auto& w = win.w();
  // Asserted first because the next lines index the list.
  ASSERT_EQ(win.dialogs().shown().size(), 1u);
  EXPECT_EQ(win.dialogs().shown()[0].text, "Código não encontrado");
  EXPECT_EQ(win.dialogs().shown()[0].icon, ui::MsgIcon::Error);
  EXPECT_EQ(win.dialogs().beeps(), 1);
  EXPECT_EQ(win.focused(), "eCodigo");
  EXPECT_EQ(w.lblProduto->caption(), "");
  EXPECT_EQ(w.VlCalculado2->text(), "0,01");
  EXPECT_FALSE(workspace::state().ProdutoCarregado);
}

TEST_F(Load, WithoutAStoreAsksForOne) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  // Index -1 takes the store choice away, so the load must stop before it reads a product.
  win.w().eLojas->setItemIndex(-1);
  win.load(demo::kWalkThrough);
  ASSERT_FALSE(win.shownTexts().empty());
  // Only the first text is checked; the test says nothing of boxes that may follow.
  EXPECT_EQ(win.shownTexts()[0], "Escolha uma loja");
  EXPECT_EQ(win.focused(), "eLojas");
  EXPECT_EQ(win.w().lblProduto->caption(), "");
}

// A table product mixes two rows: the prices are those of the code loaded, while the name, the
// maker, the code label and the purchase data come from the reference product.
TEST_F(Load, TableProductShowsItsOwnPricesWithTheReferenceProductsData) {
  const int code = schema::tableProductCode(7000000, demo::kWalkThrough);
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  withoutRecalculation(win);
  win.dialogs().setLenient(true);
  win.load(code);
  auto& w = win.w();
  const auto own = stores.queryRow(stores.mainStorePath(), kPrices, {{"c", code}});
  EXPECT_EQ(w.vlAtual2->text(), money(own.asDouble("Bravon2")));
  EXPECT_EQ(w.VlCalculado2->text(), money(own.asDouble("Bravon2")));
  // The label shows the reference product's code, not the one typed.
  EXPECT_EQ(w.lblCodigo->caption(), "1234567 ");
  const auto ref = stores.queryRow(stores.mainStorePath(), "select Nome, Fabricante, Bravon1 from Produtos where Codigo = :c",
                                   {{"c", demo::kWalkThrough}});
  EXPECT_EQ(w.lblProduto->caption(), ref.asString("Nome") + " " + ref.asString("Fabricante"));
  // The reference product's first price is kept beside the table product's own.
  EXPECT_DOUBLE_EQ(win.w().produto.Preco1_NR, ref.asDouble("Bravon1"));
  const double note = stores.queryDouble(stores.mainStorePath(), "select Nota_Fiscal from Calculo where Codigo = :c",
                                         {{"c", demo::kWalkThrough}});
  EXPECT_EQ(w.eNF->text(), money(note));
  // cod70 is the very code loaded; cod50 is the code for the same reference product in the 5000000
  // table, filled although that product was not loaded.
  EXPECT_EQ(win.w().produto.cod70, std::to_string(code));
  EXPECT_EQ(win.w().produto.cod50, std::to_string(schema::tableProductCode(5000000, demo::kWalkThrough)));
}

TEST_F(Load, ImportedProductShowsTheDollarQuotes) {
  const std::string keldanor = stores.storePath("KELDANOR");
  // A fixed day in the past, so that a date the window sets to today can be told from the stored
  // one.
  const platform::Date day{2024, 3, 11};
  // "matching (Codigo)" updates the product's row if there is one and inserts it otherwise, so the
  // test need not know which. It runs before the window loads the product.
  stores.execute(keldanor,
                 "update or insert into Calculo (Codigo, dola_negociado, dola_calculado, dola_pago, "
                 "dola_recalculado, dola_dt_negociado, dola_dt_calculado, dola_dt_pago, dola_dt_recalculado) "
                 "values (:c, 5.05, 5.12, 0, 5.2, :d, :d, :d, :d) matching (Codigo)",
                 {{"c", demo::kImported}, {"d", platform::DateTime{day}}});
  testsupport::MainWindow win(stores, testsupport::opening().at("KELDANOR").grantingTables());
  // Here "Exibir calculado" stays checked, unlike in the tests that call withoutRecalculation().
  win.load(demo::kImported);
  auto& w = win.w();
  EXPECT_TRUE(w.eDolar->visible());
  EXPECT_TRUE(w.eDolarEntrada->enabled());
  EXPECT_TRUE(w.eDolarEntradaCalculado->enabled());
  EXPECT_EQ(w.eDolarNegociado->text(), "5,05");
  EXPECT_EQ(w.eDolarRecalculado->text(), "5,20");
  EXPECT_EQ(w.eDtDolarPago->date(), day);
  // Locked fields are both greyed and taken out of the tab order.
  for (auto* f : {w.eIPI_Saida, w.eDespesas, w.eCusto}) {
    EXPECT_EQ(f->color(), ui::colors::ReadOnlyGrey) << f->name();
    EXPECT_FALSE(f->tabStop()) << f->name();
  }

  // A changed quote is dated today when its date is entered; an unchanged one keeps its date.
  win.focus("eDolarCalculado");
  // The stored quote is 5,12, so 5,3 is a change and its date moves from 11 March 2024 to today.
  win.typeKeys("5,3");
  win.focus("eDtDolarCalculado");
  EXPECT_EQ(w.eDtDolarCalculado->date(), platform::Date::today());
  // The paid quote is entered and left with nothing typed, so its date must stay as stored.
  win.focus("eDolarPago");
  win.focus("eDtDolarPago");
  EXPECT_EQ(w.eDtDolarPago->date(), day);

  // The next product is not imported: the group goes again.
  win.load(demo::kWalkThrough);
  // The same window showed the group a moment ago, so this proves that a load hides it, not merely
  // that it starts hidden.
  EXPECT_FALSE(w.eDolar->visible());
  EXPECT_FALSE(w.eDolarEntrada->enabled());
}

// A demo product and the two settings the window must show for it after a load.
struct StateCase {
  const char* what;
  int code;
  const char* usedBike;   // caption of eBikeUsada
  const char* automatic;  // item shown by eAutomatico
};

class LoadedState : public testsupport::StoreTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LoadedState, ShowsTheProductsSettings) {
  const StateCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().at("KELDANOR").grantingTables());
  win.load(c.code);
  auto& w = win.w();
  // A load that fails returns the focus elsewhere, so the focus in eData shows that it ran through
  // before the settings are compared.
  ASSERT_EQ(win.focused(), "eData") << c.what;
  EXPECT_EQ(w.eBikeUsada->caption(), c.usedBike) << c.what;
  EXPECT_EQ(w.eAutomatico->text(), c.automatic) << c.what;
  // The check box is expected enabled exactly when the product is automatic, so one column of the
  // table serves both checks.
  EXPECT_EQ(w.cb50000->enabled(), std::string(c.automatic) == "SIM") << c.what;
  // Which label to expect is asked of the database, not written in the table, so both branches
  // follow the demo data.
  const bool calculatedAtBravon =
      stores.queryInt(stores.mainStorePath(), "select count(*) from Calculo where Codigo = :c", {{"c", c.code}}) > 0;
  if (calculatedAtBravon) {
    // rfind() from position 0 is a test for the beginning of the text; the amount after it is not
    // checked.
    EXPECT_EQ(w.LabelLucroBravon->caption().rfind("Lucro Bravon: ", 0), 0u) << c.what;
  } else {
    EXPECT_EQ(w.LabelLucroBravon->caption(), "Produtos não calculado na Bravon") << c.what;
    EXPECT_EQ(w.vlBravon2->text(), "0,00") << c.what;
  }
}

// A product whose Calc_Auto is null counts as automatic and shows "SIM". The descriptions hold
// blanks and commas, which test names may not, hence caseName().
INSTANTIATE_TEST_SUITE_P(
    Demo, LoadedState,
    ::testing::Values(StateCase{"used bicycle", demo::kUsedBike, "- BICICLETA USADA -", "NAO"},
                      StateCase{"Calc_Auto null, never calculated at BRAVON", demo::kWithoutCalcAuto, "", "SIM"},
                      StateCase{"walk-through", demo::kWalkThrough, "", "SIM"}),
                         [](const auto& info) { return testsupport::caseName(info.param.what); });

// The product query writes the stock with thousands dots, and nothing for
// none (the promotion row's fill writes it again afterwards, as "0").
TEST_F(Load, ProductQueryWritesTheStockAndNothingForNone) {
  testsupport::MainWindow win(stores, testsupport::opening().at("KELDANOR").grantingTables());
  auto& w = win.w();
  // The product without stock comes first, so the second pass must replace an empty caption by a
  // number in the same window.
  for (int code : {demo::kWithoutStock, demo::kWalkThrough}) {
    const long long estoque = stores.queryInt(stores.storePath("KELDANOR"),
                                              "select Estoque_Atual from Produtos where Codigo = :c", {{"c", code}});
    w.eCodigo->setText(std::to_string(code));
    // Called directly instead of pressing Enter, because the full load would write the label again
    // before it could be read.
    ASSERT_TRUE(w.CarregarProduto());
    EXPECT_EQ(w.Label15->caption(), estoque == 0 ? "" : workspace::FormatNumber(double(estoque), "#,###,###,###"));
    // Makes sure that the demo rows really cover both cases, or the caption check could pass
    // without testing one of them.
    if (code == demo::kWithoutStock) {
      EXPECT_EQ(estoque, 0);
    } else {
      EXPECT_NE(estoque, 0);
    }
  }
}

// A product code and the kinds it must be recognised as.
struct KindCase {
  int code;
  const char* flags;  // the flags set, in this order: GraxaOleo BicicletaKit BikeEletrica Tinta Pneu Camara PneuCamara BikeUsada
};

// Lists the flags that are set, with one blank between them and nothing for none, in the order of
// the calls below; the expected strings must keep that order. Comparing the whole list also
// catches a flag set by mistake.
std::string kindFlags(const workspace::ProductAttributes& p) {
  std::string s;
  auto add = [&](bool on, const char* name) {
    // The blank goes in front of every name but the first.
    if (on) s += std::string(s.empty() ? "" : " ") + name;
  };
  add(p.ProdutoGraxaOleo, "GraxaOleo");
  add(p.ProdutoBicicletaKit, "BicicletaKit");
  add(p.ProdutoBikeEletrica, "BikeEletrica");
  add(p.ProdutoTinta, "Tinta");
  add(p.ProdutoPneu, "Pneu");
  add(p.ProdutoCamara, "Camara");
  add(p.ProdutoPneuCamara, "PneuCamara");
  add(p.ProdutoBikeUsada, "BikeUsada");
  return s;
}

class KindFlags : public testsupport::StoreTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindFlags, FollowTheCaptionTheNameAndTheClass) {
  // A store without origin notices.
  testsupport::MainWindow win(stores, testsupport::opening().at("KELDANOR").grantingTables());
  win.load(GetParam().code);
  ASSERT_EQ(win.focused(), "eData");
  // The caption printed on failure shows the product name behind the wrong flags.
  EXPECT_EQ(kindFlags(win.w().produto), GetParam().flags) << win.w().lblProduto->caption();
}

// Flags add up: tyres and tubes each set their own flag and the common PneuCamara, and electric
// and used bicycles are BicicletaKit as well. The last case shows a table product taking the kind
// of its reference product.
INSTANTIATE_TEST_SUITE_P(
    Demo, KindFlags,
    ::testing::Values(KindCase{demo::kWalkThrough, ""}, KindCase{demo::kTyre, "Pneu PneuCamara"},
                      KindCase{demo::kTyreBike, "Pneu PneuCamara"}, KindCase{demo::kCamara, "Camara PneuCamara"},
                      KindCase{demo::kOil, "GraxaOleo"}, KindCase{demo::kGrease, "GraxaOleo"},
                      KindCase{demo::kPaint, "Tinta"}, KindCase{demo::kBicycle, "BicicletaKit"},
                      KindCase{demo::kBikeEletrica, "BicicletaKit BikeEletrica"},
                      KindCase{demo::kKitAssembly, "BicicletaKit"},
                      KindCase{demo::kUsedBike, "BicicletaKit BikeUsada"}, KindCase{demo::kWheelbarrow, ""},
                      KindCase{schema::tableProductCode(6000000, demo::kTyre), "Pneu PneuCamara"}),
                         [](const auto& info) { return "Code" + testsupport::caseName(info.param.code); });

// The notices, as their texts read.
std::string notice(std::vector<std::string> lines) {
  // The heading ends its own line and every entry starts with a line break, so a blank line stands
  // between heading and list and none follows the end: one entry "a" gives the heading, two line
  // breaks and "a".
  std::string s = "ORIGEM DO PRODUTO\n";
  for (const auto& l : lines) s += "\n" + l;
  return s;
}
// The spacing belongs to the text compared: some lines have two blanks after the dash and others
// one, so tidying them here would make the tests fail.
const std::string kOutsideM = notice({"Dentro UF - 1,00%", "Crédito 4/7/0 -  3,50%", "Crédito 12 -  3,00%",
                                   "Imp.Direta - 3,50%", "Imp.Nacional -  3,50%"});
const std::string kBravonM = notice({"Dentro UF - 0,00%", "N/NE - 3,00%", "S/SE - 3,50%", "Imp.Direta - 3,50%",
                                     "Imp.Nacional - 3,50%"});
const std::string kBravonCamara1 = notice({"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%",
                                           "Imp.Direta - 0,00%", "Imp.Nacional - 28,67%"});
// Differs from the notice before it in the last line only, 28,88% instead of 28,67%; both are
// expected one after the other for the same product.
const std::string kBravonCamara2 = notice({"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%",
                                           "Imp.Direta - 0,00%", "Imp.Nacional - 28,88%"});
const std::string kBravonTyre = notice({"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%",
                                        "Imp.Direta - 0,00%", "Imp.Nacional - 32,17%"});
// Three lines instead of five, and the same text for all three stores that show it.
const std::string kLubricant = notice({"Dentro UF - 0,00%", "N/NE - 35,41%", "S/SE - 35,41%"});
const std::string kEstrovalOutsideM = notice({"Dentro UF - 0,00%", "N/NE -  2,00%", "S/SE -  3,00%",
                                           "Imp.Direta - 2,50%", "Imp.Nacional -  3,00%"});
const std::string kEstrovalM = notice({"Dentro UF - 0,00%", "N/NE - 9,22%", "S/SE - 9,74%", "Imp.Direta - 2,50%",
                                       "Imp.Nacional - 10,06%"});
// Equal to the second BRAVON notice for tubes but for Imp.Direta, 2,50% instead of 0,00%; the tyre
// notices of the two stores differ in the same line.
const std::string kEstrovalCamara = notice({"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%",
                                            "Imp.Direta - 2,50%", "Imp.Nacional - 28,88%"});
const std::string kEstrovalTyre = notice({"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%",
                                          "Imp.Direta - 2,50%", "Imp.Nacional - 32,17%"});
const std::string kArvelM = notice({"Dentro UF - 0,00%", "N/NE - 20,07%", "S/SE - 25,71%", "Imp.Direta - 0,00%",
                                    "Imp.Nacional - 28,71%"});
const std::string kArvelCamara = notice({"Dentro UF - 0,00%", "N/NE - 16,74", "S/SE - 23,20%",
                                         "Imp.Direta - 0,00%", "Imp.Nacional - 26,88%"});
const std::string kArvelTyre = notice({"Dentro UF - 0,00%", "N/NE - 19,60%", "S/SE - 26,26%",
                                       "Imp.Direta - 0,00%", "Imp.Nacional - 30,03%"});

// A store, a product and the notices expected in the order shown; an empty list means that none
// may appear.
struct NoticeCase {
  const char* store;
  int code;
  std::vector<std::string> notices;
};

class OriginNotices : public testsupport::StoreTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(OriginNotices, AreShownInOrderForTheStore) {
  const NoticeCase& c = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().at(c.store).grantingTables());
  win.load(c.code);
  ASSERT_EQ(win.focused(), "eData");
  std::vector<std::string> shown;
  // Takes in every dialog of the load, so a box that is no notice fails the test too, by its icon,
  // its buttons or its text.
  for (const auto& d : win.dialogs().shown()) {
    EXPECT_EQ(d.icon, ui::MsgIcon::Information);
    EXPECT_EQ(d.buttons, ui::MsgButtons{ui::MsgButton::Ok});
    shown.push_back(d.text);
  }
  // Comparing the lists checks number, order and wording at once.
  EXPECT_EQ(shown, c.notices) << c.store << " " << c.code;
}

// Some products get two notices: the wheelbarrow and the grease at ESTROVAL, and the tube at
// BRAVON. The bicycle at ARVEL and the tube at KELDANOR get none. Names are built from store and
// code, so each pair may appear once.
INSTANTIATE_TEST_SUITE_P(
    Demo, OriginNotices,
    ::testing::Values(NoticeCase{"BRAVON", demo::kWalkThrough, {kBravonM}},
                      NoticeCase{"BRAVON", demo::kBicycle, {kOutsideM}},
                      NoticeCase{"BRAVON", demo::kCamara, {kBravonCamara1, kBravonCamara2}},
                      NoticeCase{"BRAVON", demo::kTyre, {kBravonTyre}},
                      NoticeCase{"BRAVON", demo::kOil, {kLubricant}},
                      NoticeCase{"BRAVON", demo::kPaint, {kBravonM}},
                      NoticeCase{"ESTROVAL", demo::kWheelbarrow, {kEstrovalOutsideM, kEstrovalM}},
                      NoticeCase{"ESTROVAL", demo::kWalkThrough, {kEstrovalM}},
                      NoticeCase{"ESTROVAL", demo::kBicycle, {kEstrovalOutsideM}},
                      NoticeCase{"ESTROVAL", demo::kCamara, {kEstrovalCamara}},
                      NoticeCase{"ESTROVAL", demo::kTyre, {kEstrovalTyre}},
                      NoticeCase{"ESTROVAL", demo::kGrease, {kEstrovalOutsideM, kLubricant}},
                      NoticeCase{"ARVEL", demo::kWalkThrough, {kArvelM}},
                      NoticeCase{"ARVEL", demo::kCamara, {kArvelCamara}},
                      NoticeCase{"ARVEL", demo::kTyre, {kArvelTyre}},
                      NoticeCase{"ARVEL", demo::kOil, {kLubricant}},
                      NoticeCase{"ARVEL", demo::kBicycle, {}},
                      NoticeCase{"KELDANOR", demo::kCamara, {}}),
                         [](const auto& info) { return testsupport::caseName(info.param.store) + testsupport::caseName(info.param.code); });

// Regression: a main-store path written with capitals in "dbconfig.ini" left
// the connection on the main store after the load.
TEST_F(Load, MainStorePathWithCapitalsStillReturnsTheConnection) {
  const auto upper = stores.folder() / "DADOS";
  // The link gives the main store's folder a second name in capitals, so the path written to the
  // file reaches the same database even where file names are case-sensitive.
  std::filesystem::create_directory_symlink(std::filesystem::path(stores.mainStorePath()).parent_path(), upper);
  // Written before the window opens, so that it works with this path from the start.
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", "BRAVON", (upper / "voq.fdb").string());
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(demo::kWalkThrough);
  EXPECT_EQ(win.w().AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  const double own = stores.queryDouble(stores.storePath("ESTROVAL"), "select Bravon2 from Produtos where Codigo = :c",
                                        {{"c", demo::kWalkThrough}});
  // The connection's name alone would not show which data were read; the price shown must be
  // ESTROVAL's own.
  EXPECT_EQ(win.w().vlAtual2->text(), money(own));
}

// A failure on the main store's database stops the load there; the error
// box's return to the window (its activation re-reads the rights) puts the
// connection back on the chosen store, so nothing later reads or writes the
// wrong one.
TEST_F(Load, FailureOnTheMainStoreLeavesTheConnectionOnTheChosenStore) {
  stores.execute(stores.mainStorePath(), "drop trigger CALCULO_LOG");
  // Only the main store loses the table, so the load fails in its reading there while ESTROVAL's
  // database stays whole.
  stores.execute(stores.mainStorePath(), "drop table CALCULO");
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.load(demo::kWalkThrough);
  EXPECT_EQ(win.w().AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  // The right database name is not enough: the connection must also be open for whatever the clerk
  // does next.
  EXPECT_TRUE(win.w().AIBVOQ.connected());
  ASSERT_FALSE(win.dialogs().shown().empty());
  // The last box must name the missing table, which shows that the load failed for the reason set
  // up here and not for another.
  EXPECT_NE(win.dialogs().shown().back().text.find("CALCULO"), std::string::npos) << win.dialogs().shown().back().text;
  // A load broken off halfway must not pass for a loaded product.
  EXPECT_FALSE(workspace::state().ProdutoCarregado);
}

// The reading on the main store's database fails: the connection is back on
// the chosen store's database before the error is shown, not only after
// the window is active again.
TEST_F(Load, AFailedReadingOnTheMainStoreIsBackOnTheChosenStoreWhenTheErrorShows) {
  stores.execute(stores.mainStorePath(), "drop trigger CALCULO_LOG");
  stores.execute(stores.mainStorePath(), "drop table CALCULO");
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  std::vector<std::string> databaseWhenShown;
  // Runs while a box is being shown, before control returns to the window, and so notes the
  // database at a moment that the test above, looking only after the load, cannot see.
  win.frontEnd().onMessageBox = [&](const ui::MessageBoxRequest&) {
    databaseWhenShown.push_back(win.w().AIBVOQ.databaseName());
  };
  win.load(demo::kWalkThrough);
  ASSERT_FALSE(databaseWhenShown.empty());
  // Only the first box counts: by a later one the window's activation could already have put the
  // connection back.
  EXPECT_EQ(databaseWhenShown.front(), stores.storePath("ESTROVAL"));
}

}  // namespace
}  // namespace workspacetest
