// The code field's product search on the fixture's store databases: what a
// search finds (words of a name or a maker in any order, a code or part of
// it, words in any case and with or without accents), that it lists the window's store's own stock and price,
// that the product chosen loads as typing its code does, and that the typed
// text is only ever a parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "db/Query.h"
#include "db/Transaction.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/ProductSearch.h"
#include "workspace/TFormPesquisa.h"
#include "support/CaseName.h"

namespace workspacetest {
namespace {

namespace demo = schema::demo;
using testsupport::MainWindow;
using testsupport::opening;

std::string upperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool holds(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The catalogue's ordinary products that a search for these (unaccented)
// words must find: every word in the name, the maker or the code's digits,
// in any order. The catalogue's texts are upper case.
std::set<long long> expectedCodes(const std::vector<std::string>& words) {
  std::set<long long> codes;
  for (const auto& p : schema::demoCatalogue()) {
    if (p.codigo >= 5000000) continue;
    bool all = true;
    for (const std::string& word : words) {
      const std::string w = upperAscii(word);
      all = all && (holds(p.nome, w) || holds(p.fabricante, w) || holds(std::to_string(p.codigo), w));
    }
    if (all) codes.insert(p.codigo);
  }
  return codes;
}

std::set<long long> codesOf(const workspace::ProductSearchResult& r) {
  std::set<long long> codes;
  for (const auto& p : r.rows) codes.insert(p.code);
  return codes;
}

struct SearchCase {
  const char* typed;
  std::vector<std::string> asUnaccented;  // the same words as the catalogue writes them
  long long mustFind;                     // 0: must find nothing
};

const SearchCase kSearches[] = {
    {"kit rel", {"kit", "rel"}, demo::kWalkThrough},        // part of the name, lower case
    {"ferroni", {"ferroni"}, demo::kWheelbarrow},              // the maker
    {"FERRONI  cacamba", {"ferroni", "cacamba"}, demo::kWheelbarrow},
    {"Câmara", {"camara"}, demo::kCamara},                  // an accent the data does not have
    {"pneu  rodanova TRASEIRO", {"pneu", "rodanova", "traseiro"}, demo::kTyre},
    {"bicicleta elétrica", {"bicicleta", "eletrica"}, demo::kBikeEletrica},
    {"cg 160", {"cg", "160"}, demo::kWalkThrough},             // words from the middle of the name
    {"160 ferroni relacao", {"160", "ferroni", "relacao"}, demo::kWalkThrough},  // in another order
    {"1234567", {"1234567"}, demo::kWalkThrough},               // the code
    {"34567", {"34567"}, demo::kWalkThrough},                   // part of the code
    {"zzqx", {"zzqx"}, 0},
};

class ProductSearch : public testsupport::StoreTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ProductSearch, FindsTheOrdinaryProductsHoldingEveryWordInTheirNameMakerOrCode) {
  const SearchCase& c = GetParam();
  MainWindow win(stores, opening().at("ESTROVAL"));
  db::Transaction t(win.w().AIBVOQ);
  db::Query q(t);
  const auto result = workspace::searchProducts(q, workspace::searchWords(c.typed));
  const std::set<long long> expected = expectedCodes(c.asUnaccented);
  ASSERT_LE(expected.size(), 50u) << "a case with fewer rows than the limit";
  EXPECT_EQ(codesOf(result), expected);
  EXPECT_FALSE(result.more);
  if (c.mustFind) EXPECT_TRUE(expected.count(c.mustFind)) << c.typed;
  else EXPECT_TRUE(expected.empty());
  for (std::size_t i = 1; i < result.rows.size(); ++i)
    EXPECT_LE(result.rows[i - 1].name, result.rows[i].name) << "listed by name";
}

INSTANTIATE_TEST_SUITE_P(Typed, ProductSearch, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return testsupport::caseName(info.param.typed); });

using Search = testsupport::StoreTest;

// The list shows the stock and the 30-day price of the window's store,
// read from its own database: the same product shows other figures at
// another store.
TEST_F(Search, ListsTheStockAndThirtyDayPriceOfTheWindowsStoreOnly) {
  const long long code = demo::kWalkThrough;
  for (const char* store : {"ESTROVAL", "BRAVON", "TABRELIO"}) {
    // Each store's figures made different from the others' first.
    const int offset = static_cast<int>(std::string(store).size());
    stores.execute(stores.storePath(store), "update produtos set estoque_atual = :e, bravon2 = :p where codigo = :c",
                   {{"e", 1000 + offset}, {"p", 100.25 + offset}, {"c", code}});
  }
  for (const char* store : {"ESTROVAL", "BRAVON", "TABRELIO"}) {
    MainWindow win(stores, opening().at(store));
    db::Transaction t(win.w().AIBVOQ);
    db::Query q(t);
    const auto result = workspace::searchProducts(q, workspace::searchWords("kit relacao 428h"));
    ASSERT_EQ(result.rows.size(), 1u) << store;
    const int offset = static_cast<int>(std::string(store).size());
    EXPECT_EQ(result.rows[0].code, code);
    EXPECT_EQ(result.rows[0].stock, 1000 + offset) << store;
    EXPECT_DOUBLE_EQ(result.rows[0].price30, 100.25 + offset) << store;
    EXPECT_EQ(result.rows[0].maker, "FERRONI");
  }
}

// A limit below what matches lists that many, all of them matches, and
// says there are more.
TEST_F(Search, ListsAtMostTheLimitAndTellsWhenThereAreMore) {
  MainWindow win(stores, opening().at("KELDANOR"));
  db::Transaction t(win.w().AIBVOQ);
  db::Query q(t);
  for (const char* typed : {"ferroni", "pneu"}) {
    const auto all = workspace::searchProducts(q, workspace::searchWords(typed));
    ASSERT_GT(all.rows.size(), 3u) << typed;
    EXPECT_FALSE(all.more) << typed;
    const auto three = workspace::searchProducts(q, workspace::searchWords(typed), 3);
    ASSERT_EQ(three.rows.size(), 3u);
    EXPECT_TRUE(three.more);
    const std::set<long long> every = codesOf(all);
    for (const auto& p : three.rows) EXPECT_TRUE(every.count(p.code)) << typed << " " << p.code;
  }
}

// Quotes, SQL and characters the database cannot hold are text to look
// for, never part of a statement: nothing is found and nothing fails.
TEST_F(Search, TypedQuotesAndCharactersOutsideTheCodePageAreOnlySearchedFor) {
  MainWindow win(stores, opening().at("BRAVON"));
  db::Transaction t(win.w().AIBVOQ);
  db::Query q(t);
  for (const char* typed : {"kit' or '1'='1", "'; delete from produtos; --", "x\xF0\x9F\x98\x80y", "\"", ":prefixo"}) {
    EXPECT_TRUE(workspace::searchProducts(q, workspace::searchWords(typed)).rows.empty()) << typed;
  }
  EXPECT_EQ(workspace::searchWords("ki\xF0\x9F\x98\x80t rel"), (std::vector<std::string>{"kit", "rel"}));
  EXPECT_EQ(workspace::searchWords("  "), std::vector<std::string>{});
  EXPECT_EQ(workspace::searchWords(std::string(50, 'a')), std::vector<std::string>{std::string(40, 'a')});
  EXPECT_EQ(workspace::searchWords("a b c d e f g"), (std::vector<std::string>{"a", "b", "c", "d", "e f g"}));
  EXPECT_GT(stores.queryInt(stores.storePath("BRAVON"), "select count(*) from produtos"), 0);
}

// The fields a load fills, compared between two windows.
const char* const kLoadedFields[] = {"eCodigo", "lblCodigo", "lblProduto", "lblItens", "Label15",
                                     "VlCalculado2", "vlAtual2", "vlBravon2", "eCusto", "eLucro",
                                     "eNF", "eICMS_Entrada", "Label12", "Label32"};

// F2 in the code field, part of the name typed, one product listed and
// Enter: the product loads as typing its code and Enter load it, and the
// focus is where that load leaves it.
TEST_F(Search, FTwoTheNameAndEnterLoadTheProductAsTypingItsCodeDoes) {
  std::vector<std::string> byCode;
  std::string focusByCode;
  {
    MainWindow win(stores, opening().at("ESTROVAL").lenient());
    win.load(demo::kWalkThrough);
    for (const char* f : kLoadedFields) byCode.push_back(win.text(f));
    focusByCode = win.focused();
  }
  MainWindow win(stores, opening().at("ESTROVAL").lenient());
  win.focus("eCodigo");
  std::string caption;
  std::size_t listed = 0;
  win.onModal([&](ui::Form& f) {
    auto& pesquisa = dynamic_cast<workspace::TFormPesquisa&>(f);
    caption = pesquisa.caption();
    EXPECT_EQ(pesquisa.focused(), pesquisa.ePesquisa);
    ui::runEvent([&] { pesquisa.typeText("kit relacao"); });
    listed = pesquisa.result().rows.size();
    ui::runEvent([&] { pesquisa.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
  });
  win.press(ui::Key::F2);
  EXPECT_EQ(win.modalForms(), std::vector<std::string>{"FormPesquisa"});
  EXPECT_EQ(caption, "Pesquisar produto - ESTROVAL");
  EXPECT_EQ(listed, 1u);
  for (std::size_t i = 0; i < std::size(kLoadedFields); ++i)
    EXPECT_EQ(win.text(kLoadedFields[i]), byCode[i]) << kLoadedFields[i];
  EXPECT_EQ(win.focused(), focusByCode);
  EXPECT_EQ(win.w().AIBVOQ.databaseName(), stores.storePath("ESTROVAL"))
      << "the activation after the search window leaves the connection on the window's store";
}

// The button beside the code field opens the same window; a double click
// chooses the row it is on; Esc closes without loading anything and leaves
// the window as it was.
TEST_F(Search, TheButtonADoubleClickAndEscape) {
  MainWindow win(stores, opening().at("BRAVON").lenient());
  win.onModal([&](ui::Form& f) {
    auto& pesquisa = dynamic_cast<workspace::TFormPesquisa&>(f);
    ui::runEvent([&] { pesquisa.typeText("camara"); });
    ASSERT_GE(pesquisa.result().rows.size(), 1u);
    ui::runEvent([&] { pesquisa.gProdutos->setFocus(); });
    ui::runEvent([&] { pesquisa.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
  });
  testsupport::clickButton(win.w(), "btPesquisar");
  EXPECT_EQ(win.text("lblCodigo"), "");
  EXPECT_EQ(win.focused(), "eCodigo");

  long long chosen = 0;
  win.onModal([&](ui::Form& f) {
    auto& pesquisa = dynamic_cast<workspace::TFormPesquisa&>(f);
    ui::runEvent([&] { pesquisa.typeText("pneu"); });
    ASSERT_GE(pesquisa.result().rows.size(), 2u);
    ui::runEvent([&] { pesquisa.gProdutos->setCurrentRow(1); });
    chosen = pesquisa.result().rows[1].code;
    ui::runEvent([&] { pesquisa.gProdutos->onDblClick(*pesquisa.gProdutos); });
  });
  testsupport::clickButton(win.w(), "btPesquisar");
  ASSERT_NE(chosen, 0);
  EXPECT_EQ(win.text("lblCodigo"), std::to_string(chosen) + " ");
  EXPECT_EQ(win.text("eCodigo"), std::to_string(chosen));
}

}  // namespace
}  // namespace workspacetest
