// The batch run as a person runs it: the list window, "Executar", "Yes",
// the rows, the review window; its worked examples and its ways out.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "ListWindowSteps.h"
#include "Sheets.h"
#include "UndoFileText.h"
#include "batch/BatchRun.h"
#include "batch/TFrmProgressoLote.h"
#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "support/Sql.h"
#include "workspace/ProcessState.h"
#include "support/CaseName.h"

namespace batchtest {
namespace {

using batch::TFrmLote;
using ui::MsgButton;
using ui::Reply;

using PriceSet = std::array<double, 6>;

// A product row of the tests' own (its prices in Bravon1..6).
void produto(const testsupport::StoreFixture& s, const std::string& dbName, int codigo, int reference,
             const char* tabela, const PriceSet& p) {
  // Matching on Codigo makes a second call for the same code overwrite the row. A normal product
  // carries its own code as the reference; a table variant carries the normal product's, as
  // 5000000 with reference 3000000 and table "50".
  s.execute(dbName,
            "update or insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Tipo, Cor, Bravon1, Bravon2, "
            "Bravon3, Bravon4, Bravon5, Bravon6) values (:c, :r, :t, 'PRODUTO LOTE', 'TIPO', 'COR', :p1, :p2, :p3, "
            ":p4, :p5, :p6) matching (Codigo)",
            {{"c", codigo}, {"r", reference}, {"t", tabela}, {"p1", p[0]}, {"p2", p[1]}, {"p3", p[2]},
             {"p4", p[3]}, {"p5", p[4]}, {"p6", p[5]}});
}

// Index i holds Bravon(i + 1), so the [1] that many tests check is price 2.
PriceSet pricesOf(const testsupport::StoreFixture& s, const std::string& dbName, int codigo) {
  const auto r = s.queryRow(dbName, "select * from Produtos where Codigo = " + std::to_string(codigo));
  PriceSet p;
  for (int i = 0; i < 6; ++i) p[i] = r.asDouble("Bravon" + std::to_string(i + 1));
  return p;
}

// The column map: code A, store B, flag 1 C, the normal price 2 in F, the
// 50 000 price 2 in H and quantity in J, the 60 000 price 2 in G.
void writeMap(const testsupport::StoreFixture& stores, bool rule) {
  // The one flag goes to all three price sections. With true the tests expect six prices derived
  // from price 2; with false they expect the current prices written back.
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  ini.writeInteger("LINHA", "Cabecalho", 1);
  ini.writeInteger("ABA", "Aba", 1);
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("COLUNA", "Flag1", "C");
  ini.writeString("NORMAL", "Preco2", "F");
  ini.writeBool("NORMAL", "RegraPrecoCalculo", rule);
  ini.writeString("50000", "Preco2", "H");
  ini.writeString("50000", "Quantidade", "J");
  ini.writeBool("50000", "RegraPrecoCalculo", rule);
  ini.writeString("60000", "Preco2", "G");
  ini.writeBool("60000", "RegraPrecoCalculo", rule);
}

// What a run leaves to see: the review window's rows by code.
struct Review {
  // Both maps are keyed by code, so two list rows of one code would fall together; the tests use a
  // different code in each row. A row the run never reached has an empty text here instead of
  // "SIM" or "NÃO".
  std::map<std::string, std::string> calculado;  // Codigo -> "SIM" / "NÃO"
  std::map<std::string, std::string> lucro;      // Codigo -> Lucro as shown
  int lines = -1;                               // -1: no review window
  std::string caption;                          // the review window's
};

// The defaults are a calculation run answered with "Yes"; prices() gives the run that only sets
// prices.
struct Options {
  bool notCalculate = false;
  bool profitNegative = false;
  // Run in the list window after the list is made, before "Executar".
  std::function<void(TFrmLote&)> editList;
  MsgButton answer = MsgButton::Yes;
  static Options prices() {
    Options o;
    o.notCalculate = true;
    return o;
  }
};

// The tests hand runBatch a function that fills the list window and get back what the review
// window showed. What was written is then checked in the database, because the review alone does
// not prove it.
class RunTest : public testsupport::StoreTest {
 protected:
  // The run: the list made by `fazer` in the list window, the options,
  // "Executar", the answer to the question, the review window read and
  // closed.
  Review runBatch(testsupport::MainWindow& b, const std::function<void(TFrmLote&)>& make, const Options& o = {}) {
    // Both handlers are registered before the click and serve the windows in order: first the list
    // window, then the review, which is the same form class. When the run ends without a review
    // the second one is not called and lines stays -1, which is how tests recognise a run that was
    // refused or broke off.
    Review r;
    b.onModal([&](ui::Form& f) {
      auto& batchWindow = dynamic_cast<TFrmLote&>(f);
      make(batchWindow);
      if (o.editList) o.editList(batchWindow);
      if (o.notCalculate) ui::runEvent([&] { batchWindow.eNaoCalcular->click(); });
      if (o.profitNegative) ui::runEvent([&] { batchWindow.eLucroNegativo->click(); });
      // The answer has to be queued before the click, since "Executar" asks its question inside
      // the click.
      b.dialogs().queue(o.answer);
      testsupport::clickButton(batchWindow, "btCalcular");
    });
    b.onModal([&](ui::Form& f) {
      auto& review = dynamic_cast<TFrmLote&>(f);
      r.lines = review.csDados.recordCount();
      r.caption = review.caption();
      for (int i = 0; i < r.lines; ++i) {
        r.calculado[cell(review, i, "Codigo")] = cell(review, i, "Calculado");
        r.lucro[cell(review, i, "Codigo")] = cell(review, i, "Lucro");
      }
      // The review is told from the list window by its state: nothing can be calculated from it
      // and the percentage column is hidden.
      EXPECT_FALSE(review.btCalcular->enabled());
      EXPECT_FALSE(review.DBGrid1->column("Perc")->visible);
      testsupport::clickButton(review, "btFechar");
    });
    b.clickAutomatic();
    return r;
  }

  // A list from a sheet through the import.
  std::function<void(TFrmLote&)> importing(testsupport::MainWindow& b, const std::vector<Linha>& lines) {
    // The sheet is saved at once, but the import runs later, inside the list window. The returned
    // function therefore holds the path by value and only the main window by reference, which must
    // outlive it.
    const auto filePath = stores.folder() / "precos.xlsx";
    saveXlsx(filePath, lines);
    return [&b, filePath](TFrmLote& batchWindow) {
      // The handler for the review window is already waiting at this point, so the column window
      // must be registered as the next one to be served ahead of it.
      b.onNextModal([](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
      b.dialogs().queue(Reply::ofText(filePath.string()));
      testsupport::clickButton(batchWindow, "Button1");
    };
  }
};

struct RuleCase {
  const char* loja;
  int codigo;
  double price2;
  // For a refused row these are the seeded prices 1 to 6, which shows that the run left the row
  // untouched.
  PriceSet expected;
  const char* refusal = nullptr;  // the box listing the row refused
};

class RuleExamples : public RunTest, public testing::WithParamInterface<RuleCase> {};

// The store of the case decides the database, the opening of the main window and the sheet's store
// column, so each example runs entirely at its own store.
TEST_P(RuleExamples, PriceSettingByRuleWritesTheSixPricesOfTheStore) {
  const RuleCase& c = GetParam();
  writeMap(stores, true);
  const std::string dbName = stores.storePath(c.loja);
  produto(stores, dbName, 2000000, 2000000, "NR", {1, 2, 3, 4, 5, 6});
  // The variant refers to 2000000, which is why a price for the normal product brings it into the
  // list as a second row.
  produto(stores, dbName, 6000000, 2000000, "60", {1, 2, 3, 4, 5, 6});
  testsupport::MainWindow b(stores, testsupport::opening().at(c.loja));
  Linha line{{"A", num(2000000)}, {"B", txt(c.loja)}};
  // Only one price column is filled: F prices the normal product, G the 60 000 variant alone.
  line.push_back({c.codigo == 2000000 ? "F" : "G", num(c.price2)});
  const Review r = runBatch(b, importing(b, {line}), Options::prices());
  EXPECT_EQ(r.calculado.at(std::to_string(c.codigo)), c.refusal ? "NÃO" : "SIM");
  const PriceSet p = pricesOf(stores, dbName, c.codigo);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(p[i], c.expected[i]) << c.loja << " level " << i + 1;
  // A price for the normal product lists its 60 000 variant too (marked for
  // its table by the map); a price for the variant alone lists the variant.
  const std::string question = std::string("Deseja apena atualizar os preços de todos os ") +
                               (c.codigo == 2000000 ? "2" : "1") + " itens?";
  if (c.refusal) {
    // The size is checked first because the next line reaches back two texts from the end: the
    // question comes before the box of refused rows.
    ASSERT_GE(b.shownTexts().size(), 2u);
    EXPECT_EQ(b.shownTexts().end()[-2], question);
    EXPECT_EQ(b.shownTexts().back(), c.refusal);
  } else {
    EXPECT_EQ(b.shownTexts().back(), question);
  }
}

// The first two cases start from the same price 2 of 100 and agree in levels 1 to 4. They part at
// levels 5 and 6, 105.00 and 110.25 against 100.00 and 110.00, so a run that took the other
// store's rule would fail.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RuleExamples,
    testing::Values(RuleCase{"BRAVON", 2000000, 100, {95.50, 100.00, 102.50, 105.00, 105.00, 110.25}},
                    RuleCase{"ROLDAMIR", 2000000, 100, {95.50, 100.00, 102.50, 105.00, 100.00, 110.00}},
                    // The rule gives the 60 000 family no levels 1, 3 and 4:
                    // prices of 0 are not written, the row is refused.
                    RuleCase{"ROLDAMIR", 6000000, 20, {1, 2, 3, 4, 5, 6},
                             "1 linha não foi gravada:\nLinha 1 da lista, código 6000000: o preço \"A Vista\" "
                             "seria 0,00"}),
                         [](const auto& info) { return testsupport::caseName(info.param.loja) + testsupport::caseName(info.param.codigo); });

// The main window's activation after the list window and after the question
// put the connection back on the host's database (BRAVON's), so a run at
// another store wrote into BRAVON's database.
TEST_F(RunTest, ARunAtAnotherStoreWritesThatStoresDatabaseNotTheHosts) {
  writeMap(stores, true);
  const std::string roldamir = stores.storePath("ROLDAMIR"), bravon = stores.mainStorePath();
  // The same product with the same prices goes into both databases, so a write to the wrong one
  // finds a row to change and shows up in the last check.
  for (const std::string& dbName : {roldamir, bravon}) produto(stores, dbName, 2000000, 2000000, "NR", {1, 2, 3, 4, 5, 6});
  testsupport::MainWindow b(stores, testsupport::opening().at("ROLDAMIR"));
  runBatch(b, importing(b, {{{"A", num(2000000)}, {"B", txt("ROLDAMIR")}, {"F", num(100)}}}), Options::prices());
  EXPECT_EQ(pricesOf(stores, roldamir, 2000000)[1], 100);
  EXPECT_EQ(pricesOf(stores, bravon, 2000000), (PriceSet{1, 2, 3, 4, 5, 6}));
}

TEST_F(RunTest, IndividualPricesWriteTheCurrentPricesBackUnlessOneOfThemIsZero) {
  writeMap(stores, false);
  const std::string dbName = stores.mainStorePath();
  produto(stores, dbName, 3000000, 3000000, "NR", {10.126, 20, 30, 40, 50, 60});
  produto(stores, dbName, 4000000, 4000000, "NR", {10, 20, 0, 40, 50, 60});
  testsupport::MainWindow b(stores);
  Options o = Options::prices();
  // Both rows are marked for the table, the one to be refused as well, so the test can tell a mark
  // that was saved from one that was dropped.
  o.editList = [](TFrmLote& batchWindow) {
    editCell(batchWindow, 1, "Tabela", "S");
    editCell(batchWindow, 0, "Tabela", "S");
  };
  const Review r = runBatch(b,
                          importing(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"C", num(1)}},
                                         {{"A", num(4000000)}, {"B", txt("BRAVON")}, {"C", num(2)}}}),
                          o);
  EXPECT_EQ(r.calculado, (std::map<std::string, std::string>{{"3000000", "SIM"}, {"4000000", "NÃO"}}));
  EXPECT_EQ(pricesOf(stores, dbName, 3000000), (PriceSet{10.13, 20, 30, 40, 50, 60}));
  EXPECT_EQ(pricesOf(stores, dbName, 4000000), (PriceSet{10, 20, 0, 40, 50, 60}));
  EXPECT_EQ(stores.queryString(dbName, "select Promocao from Tabela where Codigo = 3000000"), "INDICAR");
  // The refused row loses its table mark together with its prices; only its flag, checked next, is
  // still written.
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Tabela where Codigo = 4000000"), 0);
  // Flags are written in every mode.
  EXPECT_EQ(stores.queryInt(dbName, "select Flag1 from N_Promocao where Produto = 4000000"), 2);
}

// Two sheet lines give three list rows, since the price in H brings in the 50 000 variant of
// 3000000. The marks then cover a table row written for a variant, one written for a normal
// product and one deleted.
TEST_F(RunTest, TableMarksDeleteOrWriteTheProductsTableRows) {
  writeMap(stores, true);
  const std::string dbName = stores.mainStorePath();
  produto(stores, dbName, 3000000, 3000000, "NR", {9, 10, 11, 12, 13, 14});
  produto(stores, dbName, 5000000, 3000000, "50", {9, 10, 11, 12, 13, 14});
  produto(stores, dbName, 4000000, 4000000, "NR", {9, 10, 11, 12, 13, 14});
  // Gives the "N" mark a row to delete; without it the count of 0 at the end would hold even if
  // the mark did nothing.
  stores.execute(dbName, "insert into Tabela (Codigo, Promocao, CodRef) values (4000000, '70000', 4000000)");
  testsupport::MainWindow b(stores);
  Options o = Options::prices();
  o.editList = [](TFrmLote& batchWindow) {
    // Rows: 3000000, 5000000 (its variant, marked "S" by the map), 4000000.
    editCell(batchWindow, 0, "Tabela", "S");
    editCell(batchWindow, 2, "Tabela", "N");
  };
  const Review r = runBatch(b,
                          importing(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"F", num(100)}, {"H", num(50)}},
                                         {{"A", num(4000000)}, {"B", txt("BRAVON")}, {"C", num(1)}}}),
                          o);
  EXPECT_EQ(r.lines, 3);
  // The variant's row names its table as "50000" and points back to the normal product through
  // CodRef, whereas the normal product's own row, checked below, says "INDICAR".
  const auto t50 = stores.queryRow(dbName, "select * from Tabela where Codigo = 5000000");
  EXPECT_EQ(t50.asString("Promocao"), "50000");
  EXPECT_EQ(t50.asString("Titulo"), "CALCULO EM LOTE");
  EXPECT_EQ(t50.asString("Loja"), "PELUNDA");
  EXPECT_EQ(t50.asInt("CodRef"), 3000000);
  EXPECT_EQ(stores.queryString(dbName, "select Promocao from Tabela where Codigo = 3000000"), "INDICAR");
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Tabela where Codigo = 4000000"), 0);
  // 5000000 by the 50 000 rule: x * 0,97, x, x / 0,985, that / 0,985.
  EXPECT_EQ(pricesOf(stores, dbName, 5000000), (PriceSet{48.50, 50, 50.76, 51.53, 51.53, 54.11}));
}

TEST_F(RunTest, FlagsOnlyMarksTheRowsWithFlagsSaved) {
  const std::string dbName = stores.mainStorePath();
  // The list is built as a saved list file instead of being typed, so that the flag fields can be
  // filled for one row and left out for the other.
  dataset::Table t(dataset::batchListFields());
  for (int codigo : {schema::demo::kWalkThrough, schema::demo::kTyre}) {
    t.append();
    t.field("Codigo").setInteger(codigo);
    t.field("Empresa").setString("BRAVON");
    // The tyre gets "-" and no numbers, which leaves it nothing to save; its row must come back as
    // "NÃO".
    t.field("ABC").setString(codigo == schema::demo::kTyre ? "-" : "B");
    if (codigo != schema::demo::kTyre) {
      t.field("Flag1").setString("1");
      t.field("Flag2").setString("22");
    }
    t.post();
  }
  testsupport::MainWindow b(stores);
  // The folder need not exist yet when no list has been saved, and the file is written straight
  // into it.
  std::filesystem::create_directories(b.listFolder());
  dataset::writeListFile(b.listFolder() / "flags.xml", t);
  // Kept to show at the end that a run for flags leaves the prices as they were.
  const PriceSet antes = pricesOf(stores, dbName, schema::demo::kWalkThrough);
  const Review r = runBatch(b, [&](TFrmLote& batchWindow) {
    // The list must be loaded before Button1111 is clicked, and the file's name must be queued
    // before Button4 asks for it.
    b.dialogs().queue(Reply::ofText((b.listFolder() / "flags.xml").string()));
    testsupport::clickButton(batchWindow, "Button4");
    testsupport::clickButton(batchWindow, "Button1111");  // enables "Executar"
  });
  EXPECT_EQ(r.calculado, (std::map<std::string, std::string>{{std::to_string(schema::demo::kWalkThrough), "SIM"},
                                                             {std::to_string(schema::demo::kTyre), "NÃO"}}));
  const auto f = stores.queryRow(dbName, "select * from N_Promocao where Produto = " +
                                            std::to_string(schema::demo::kWalkThrough));
  EXPECT_EQ(f.asInt("Flag1"), 1);
  EXPECT_EQ(f.asInt("Flag2"), 22);
  EXPECT_EQ(f.asString("Flag_Abc"), "B");
  EXPECT_EQ(pricesOf(stores, dbName, schema::demo::kWalkThrough), antes);
}

TEST_F(RunTest, CalculationModeSavesNoRowWithoutPriceOrWithoutMarginUnlessAllowed) {
  const std::string dbName = stores.mainStorePath();
  produto(stores, dbName, 4100000, 4100000, "NR", {0, 0, 0, 0, 0, 0});
  // Without an earlier calculation the purchase inputs are 0, so any price
  // leaves a margin; with the walk-through product's earlier purchase a
  // price of 0,50 leaves none.
  const int withProfit = schema::demo::kTyre, withoutProfit = schema::demo::kWalkThrough;
  // The order of typing fixes the row numbers: row 2, whose new price is edited, is the product
  // with the earlier purchase.
  auto list = [&](TFrmLote& batchWindow) {
    typeCode(batchWindow, 4100000);
    typeCode(batchWindow, withProfit);
    typeCode(batchWindow, withoutProfit);
    editCell(batchWindow, 2, "NovoPreco2", "0,50");
  };
  // Both passes use the same database, so the order matters. The pass that refuses comes first and
  // must leave the price alone; the other way round, 0.50 would already be stored and the refusal
  // could not be seen.
  for (bool allow : {false, true}) {
    testsupport::MainWindow b(stores);
    Options o;
    o.profitNegative = allow;
    const Review r = runBatch(b, list, o);
    EXPECT_EQ(r.calculado.at("4100000"), "NÃO");
    EXPECT_EQ(r.calculado.at(std::to_string(withProfit)), "SIM");
    EXPECT_EQ(r.calculado.at(std::to_string(withoutProfit)), allow ? "SIM" : "NÃO") << r.lucro.at(std::to_string(withoutProfit));
    EXPECT_EQ(b.shownTexts()[0], "Deseja calcular todos os 3 itens?");
    // Compares two truths at once: the price is 0.50 exactly when the run was allowed to save
    // without margin.
    EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = " + std::to_string(withoutProfit)) ==
                  0.50,
              allow);
  }
  // Checked after both passes: allowing negative margins does not let a product without a price
  // through.
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Calculo where Codigo = 4100000"), 0);
}

TEST_F(RunTest, NoRunWithoutExecutarOrYesOrForAnotherStore) {
  const std::string dbName = stores.mainStorePath();
  const int codigo = schema::demo::kWalkThrough;
  // One set of prices serves all three blocks, since none of them may change anything.
  const PriceSet antes = pricesOf(stores, dbName, codigo);
  {  // "No" to the question.
    testsupport::MainWindow b(stores);
    Options o;
    o.answer = MsgButton::No;
    const Review r = runBatch(b, [&](TFrmLote& batchWindow) { typeCode(batchWindow, codigo); }, o);
    EXPECT_EQ(r.lines, -1);
    // Enter pressed by mistake must not start a run, so "No" is the default button.
    EXPECT_EQ(b.dialogs().shown().back().defaultButton, MsgButton::No);
  }
  {  // A list of another store.
    testsupport::MainWindow b(stores);
    const Review r = runBatch(b, [&](TFrmLote& batchWindow) {
      typeCode(batchWindow, codigo);
      // The store is changed straight in the list's data, because a typed code takes the store of
      // the open window.
      batchWindow.csDados.first();
      batchWindow.csDados.edit();
      batchWindow.csDados.field("Empresa").setString("ROLDAMIR");
      batchWindow.csDados.post();
    });
    EXPECT_EQ(r.lines, -1);
    EXPECT_EQ(b.shownTexts().back(), "Cálculo não realizado.");
  }
  {  // The list window closed by its close box.
    testsupport::MainWindow b(stores);
    // The handler types a code and returns without clicking anything, which leaves the list window
    // to be closed as by its close box.
    b.onModal([&](ui::Form& f) { typeCode(dynamic_cast<TFrmLote&>(f), codigo); });
    b.clickAutomatic();
    // One modal window and no more: neither a progress nor a review window followed.
    EXPECT_EQ(b.modalForms(), std::vector<std::string>{"FrmLote"});
    EXPECT_FALSE(workspace::state().EmLote);
  }
  EXPECT_EQ(pricesOf(stores, dbName, codigo), antes);
  EXPECT_TRUE(batch::lastUndoFile().empty());
}

TEST_F(RunTest, AnErrorStopsTheRunAtItsRowWithoutReviewAndClearsTheFlags) {
  writeMap(stores, true);
  const std::string dbName = stores.mainStorePath();
  produto(stores, dbName, 3000000, 3000000, "NR", {9, 10, 11, 12, 13, 14});
  produto(stores, dbName, 5000000, 3000000, "50", {9, 10, 11, 12, 13, 14});
  testsupport::MainWindow b(stores);
  // The import refuses such a quantity; a person's edit of the list puts it in.
  Options o = Options::prices();
  // Row 1 is the variant 5000000. The normal product in row 0 has nothing wrong and is written
  // before the run meets the bad quantity.
  o.editList = [](TFrmLote& batchWindow) { editCell(batchWindow, 1, "Quantidade", "dez"); };
  const Review r = runBatch(
      b, importing(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"F", num(100)}, {"H", num(50)}, {"J", num(5)}}}), o);
  EXPECT_EQ(r.lines, -1);
  // List rows are counted from 0 in the tests and from 1 in the messages, so the edited row 1 is
  // "Linha 2".
  EXPECT_NE(b.shownTexts().back().find("Linha 2 da lista, código 5000000: 'dez' não é um número inteiro válido"),
            std::string::npos)
      << b.shownTexts().back();
  // These flags belong to the whole process and not to the run; left set after an error, they
  // would make later work in the main window behave as if a batch were still going.
  EXPECT_FALSE(workspace::state().EmLote);
  EXPECT_FALSE(workspace::state().SemConfirmacao);
  EXPECT_FALSE(b.w().eRodape->checked());
  // The row before the failing one was written.
  EXPECT_EQ(pricesOf(stores, dbName, 3000000)[1], 100);
  // The failing row keeps its seeded price 2 of 10; the 50 from the sheet must not have got in.
  EXPECT_EQ(pricesOf(stores, dbName, 5000000)[1], 10);
}

// A database error names the list row and the code it stopped at; what
// the rows before wrote is in the undo file, which is whole.
TEST_F(RunTest, ADatabaseErrorNamesTheRowAndTheCodeAndTheUndoFileKeepsTheRowsBefore) {
  writeMap(stores, true);
  const std::string dbName = stores.mainStorePath();
  produto(stores, dbName, 3000000, 3000000, "NR", {9, 10, 11, 12, 13, 14});
  produto(stores, dbName, 5000000, 3000000, "50", {9, 10, 11, 12, 13, 14});
  stores.execute(dbName, "create exception e_recusado 'preço recusado pelo ERP'");
  // Firebird asks for a usage right on an exception. Without the grant the run's user could get an
  // error about rights in place of the text the test looks for.
  stores.execute(dbName, "grant usage on exception e_recusado to public");
  stores.execute(dbName,
                 "create trigger produtos_recusa for produtos before update as begin "
                 "if (new.codigo = 5000000) then exception e_recusado; end");
  testsupport::MainWindow b(stores);
  const Review r = runBatch(
      b, importing(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"F", num(100)}, {"H", num(50)}}}),
      Options::prices());
  EXPECT_EQ(r.lines, -1);
  const std::string texto = b.shownTexts().back();
  // The beginning and the trigger's text are looked for separately, since the database puts words
  // of its own between them.
  EXPECT_NE(texto.find("Linha 2 da lista, código 5000000: "), std::string::npos) << texto;
  EXPECT_NE(texto.find("preço recusado pelo ERP"), std::string::npos) << texto;
  EXPECT_EQ(pricesOf(stores, dbName, 3000000)[1], 100);
  ASSERT_FALSE(batch::lastUndoFile().empty());
  const std::string undo = textOf(batch::lastUndoFile());
  // The row's LINHA entry must be followed directly by the change of its product, both with the
  // code 3000000.
  EXPECT_NE(undo.find("LINHA\t1\t3000000\nMUDA\tPRODUTOS\t3000000\t"), std::string::npos) << undo;
  // The closing FIM entry shows that the file was finished although the run broke off at an error.
  EXPECT_NE(undo.find("\nFIM\t"), std::string::npos);
}

TEST_F(RunTest, EscInTheMainWindowAsksToStopInsteadOfClearingTheRowAndNoGoesOn) {
  const std::string dbName = stores.mainStorePath();
  // The limit leaves out the table variants with codes from 5000000 up, and the order makes the
  // same products come out every time.
  const auto codes = stores.query(dbName, "select first 3 Codigo from Produtos where Codigo < 5000000 order by Codigo");
  testsupport::MainWindow b(stores);
  bool pedido = false;
  // The hook is called again and again while the run works. The caption tells when the second row
  // is on, and the flag lets the key be pressed only once, also when the question itself processes
  // messages.
  b.frontEnd().onProcessMessages = [&] {
    if (pedido || b.w().Label8->caption().find("registro 2/3") == std::string::npos) return;
    pedido = true;
    // Queued before the key, because the question opens and waits inside the key press.
    b.dialogs().queue(MsgButton::No);
    ui::runEvent([&] { b.w().pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
  };
  const Review r = runBatch(b, [&](TFrmLote& batchWindow) {
    for (const auto& c : codes) typeCode(batchWindow, c.asInt("Codigo"));
  });
  EXPECT_TRUE(pedido);
  EXPECT_EQ(r.lines, 3);
  // A cleared row or a run that had stopped would leave a row without "SIM"; after "No" all three
  // must be saved.
  for (const auto& [codigo, calculado] : r.calculado) EXPECT_EQ(calculado, "SIM") << codigo;
  // Dialog 0 is the run's own question from "Executar"; the question about stopping is the second
  // one shown.
  const ui::ShownDialog& question = b.dialogs().shown()[1];
  EXPECT_EQ(question.text, batch::TFrmProgressoLote::kQuestionText);
  EXPECT_EQ(question.defaultButton, MsgButton::No);
}

// One calculation row whose save the window would not make, or would: the
// row's "Gravado", the box after the rows naming the row and why, and the
// database left as it was for a refused row.
struct RowCase {
  // The name becomes the name of the test, and user is the one the main window is opened as, which
  // decides the rights in the cases that turn on them.
  const char* name;
  const char* user;
  int codigo;
  const char* novoPreco2;
  bool profitNegative;
  const char* refusal;  // nullptr: the row is saved
};

class RowOutcomes : public RunTest, public testing::WithParamInterface<RowCase> {};

TEST_P(RowOutcomes, RefusedRowsWriteNothingAndSayWhy) {
  const RowCase& c = GetParam();
  const std::string dbName = stores.mainStorePath();
  testsupport::MainWindow b(stores, testsupport::opening().as(c.user));
  // A text of the written tables taken before the run. Comparing it whole finds any trace a
  // refused row leaves, not just a changed price.
  const std::string before = testsupport::writtenTablesText(dbName);
  Options o;
  o.profitNegative = c.profitNegative;
  o.editList = [&](TFrmLote& batchWindow) { editCell(batchWindow, 0, "NovoPreco2", c.novoPreco2); };
  const Review r = runBatch(b, [&](TFrmLote& batchWindow) { typeCode(batchWindow, c.codigo); }, o);
  ASSERT_EQ(r.lines, 1);
  // Restricted to today's date, so calculations the demo catalogue has from earlier days do not
  // count as saved by this run.
  const long long saved =
      stores.queryInt(dbName, "select count(*) from Calculo where Codigo = :c and Data = current_date",
                      {{"c", c.codigo}});
  // The saved case ends here; the checks below, of unchanged tables and of the box with the
  // reason, hold only for refusals.
  if (!c.refusal) {
    EXPECT_EQ(r.calculado.at(std::to_string(c.codigo)), "SIM");
    EXPECT_EQ(saved, 1);
    return;
  }
  EXPECT_EQ(r.calculado.at(std::to_string(c.codigo)), "NÃO");
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(testsupport::writtenTablesText(dbName), before);
  const std::string box = "1 linha não foi gravada:\nLinha 1 da lista, código " + std::to_string(c.codigo) + ": ";
  // The box must appear exactly once, with the row and the reason in one text.
  EXPECT_EQ(b.shownCount(box + c.refusal), 1) << testing::PrintToString(b.shownTexts());
}

// 0,004 is 0,00 once rounded to cents, so it counts as no price. The second case repeats it with
// negative margins allowed, to show that this option does not lift the refusal. The two COMPRADOR
// cases have a valid price of 100 and fail on the user's rights alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowOutcomes,
    testing::Values(
        RowCase{"PriceBelowHalfACent", "DEMO", schema::demo::kWalkThrough, "0,004", false,
                "Cálculo impossível: o campo \"30 dias\" deve ser maior que zero"},
        RowCase{"PriceBelowHalfACentWithNegativeMarginsAllowed", "DEMO", schema::demo::kWalkThrough, "0,004", true,
                "Cálculo impossível: o campo \"30 dias\" deve ser maior que zero"},
        RowCase{"TableWithoutTheRight", "COMPRADOR", 5234567, "100", false,
                "Usuário não tem permissão para calcular essa tabela"},
        RowCase{"PricesLockedByAProtectedPromotion", "COMPRADOR", schema::demo::kPromotionProtected, "100", false,
                "os preços estão travados pela promoção 77 (Prom. Numér.) e o usuário não tem permissão para "
                "calcular promoções"},
        RowCase{"Saved", "DEMO", schema::demo::kWalkThrough, "180", false, nullptr}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The list's counts of saved, refused and not-run rows are the database's:
// a calculation record of today for every saved row's code and none for the
// others.
TEST_F(RunTest, SavedRefusedAndNotRunRowsAreWhatTheDatabaseHolds) {
  const std::string dbName = stores.mainStorePath();
  struct Row {
    int codigo;
    const char* novoPreco2;
    const char* gravado;
  };
  // The rows mix the three outcomes on purpose, with a saved row after two refusals, so a refusal
  // that stopped the run or spoiled the next row would show.
  const Row rows[] = {{schema::demo::kWalkThrough, "180", "SIM"},
                      {schema::demo::kPromotionProtected, "100", "NÃO"},  // prices locked
                      {1102030, "0,004", "NÃO"},                         // no calculation
                      {1104052, "30", "SIM"},
                      {1105063, "40", ""}};                              // after "Parar"
  testsupport::MainWindow b(stores, testsupport::opening().as("COMPRADOR"));
  bool stopped = false;
  b.frontEnd().onProcessMessages = [&] {
    // The stop is asked for while row 4 is on. That row is still finished, so it counts as saved
    // and only row 5 is left out.
    if (stopped || b.w().Label8->caption().find("registro 4/5") == std::string::npos) return;
    stopped = true;
    auto* progress = dynamic_cast<batch::TFrmProgressoLote*>(b.frontEnd().activeForm());
    // Inside a lambda a failed ASSERT leaves just the lambda; the test itself goes on to the
    // checks below.
    ASSERT_NE(progress, nullptr);
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(*progress, "btParar");
  };
  Options o;
  o.editList = [&](TFrmLote& batchWindow) {
    for (int i = 0; i < 5; ++i) editCell(batchWindow, i, "NovoPreco2", rows[i].novoPreco2);
  };
  const Review r = runBatch(b, [&](TFrmLote& batchWindow) {
    for (const Row& row : rows) typeCode(batchWindow, row.codigo);
  }, o);
  // If the caption never matched, the run went through to the end and the counts below would
  // mislead, so the test stops here.
  ASSERT_TRUE(stopped);
  ASSERT_EQ(r.lines, 5);
  int saved = 0, refused = 0, notRun = 0, inDatabase = 0;
  for (const Row& row : rows) {
    const std::string gravado = r.calculado.at(std::to_string(row.codigo));
    EXPECT_EQ(gravado, row.gravado) << row.codigo;
    (gravado == "SIM" ? saved : gravado == "NÃO" ? refused : notRun) += 1;
    // Asks the database for every row, also the refused and the unreached ones, where a record
    // would mean that the review tells less than was written.
    const long long records = stores.queryInt(
        dbName, "select count(*) from Calculo where Codigo = :c and Data = current_date", {{"c", row.codigo}});
    EXPECT_EQ(records, gravado == "SIM" ? 1 : 0) << row.codigo;
    inDatabase += static_cast<int>(records);
  }
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(notRun, 1);
  // The rows sum to 2 saved, 2 refused and 1 not run, and the records found in the database must
  // come to the same 2.
  EXPECT_EQ(inDatabase, saved);
}

TEST_F(RunTest, PararEndsTheRunAfterTheCurrentRowAndShowsTheRowsNotRun) {
  const std::string dbName = stores.mainStorePath();
  const auto codes = stores.query(dbName, "select first 5 Codigo from Produtos where Codigo < 5000000 order by Codigo");
  testsupport::MainWindow b(stores);
  bool pedido = false;
  b.frontEnd().onProcessMessages = [&] {
    // Asked during row 2 of 5: rows 1 and 2 are finished and rows 3 to 5 are never started.
    if (pedido || b.w().Label8->caption().find("registro 2/5") == std::string::npos) return;
    pedido = true;
    auto* progress = dynamic_cast<batch::TFrmProgressoLote*>(b.frontEnd().activeForm());
    ASSERT_NE(progress, nullptr);
    // "Yes" must be queued first, since the button asks its question before it stops the run.
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(*progress, "btParar");
  };
  const Review r = runBatch(b, [&](TFrmLote& batchWindow) {
    for (const auto& c : codes) typeCode(batchWindow, c.asInt("Codigo"));
  });
  EXPECT_TRUE(pedido);
  // The review names the run's undo file, which holds the two rows done.
  ASSERT_FALSE(batch::lastUndoFile().empty());
  EXPECT_EQ(r.caption,
            "Calculo em Lote (desfazer: " + std::filesystem::path(batch::lastUndoFile()).filename().string() + ")");
  // A stop by the user is an orderly end: two rows are counted as done and the run is marked as
  // ended, unlike a run broken off by an error, which shows no review.
  EXPECT_EQ(batch::lastRun().rowsEnded, 2u);
  EXPECT_TRUE(batch::lastRun().ended);
  // The rows after the stop are listed as not run: "Gravado" empty.
  ASSERT_EQ(r.lines, 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(r.calculado.at(std::to_string(codes[i].asInt("Codigo"))), i < 2 ? "SIM" : "") << i;
  // The list file keeps all five rows, so those not run are not lost with the review window.
  EXPECT_EQ(dataset::readListFile(b.listFolder() / "CalcTemp.xml").recordCount(), 5);
  EXPECT_NE(std::find(b.shownTexts().begin(), b.shownTexts().end(), batch::TFrmProgressoLote::kQuestionText),
            b.shownTexts().end());
  // The third product is the first one after the stop; no calculation of today may exist for it.
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Calculo where Codigo = " +
                                       std::to_string(codes[2].asInt("Codigo")) + " and Data = current_date"),
            0);
}

}  // namespace
}  // namespace batchtest
