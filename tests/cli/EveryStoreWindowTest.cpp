// "Todas as lojas" in the main window: for the purchase typed there, the
// same table as `prelvanto sheet --all-stores`, read-only, the window's store
// marked; the window's fields, its connection and the process's state stay
// as they were, and no database changes.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/SheetCommand.h"
#include "platform/IniFile.h"
#include "pricing/EveryStoreComparison.h"
#include "pricing/TFormLojas.h"
#include "schema/DemoCatalogue.h"
#include "stores/StoreRegistry.h"
#include "support/MainWindow.h"
#include "workspace/ProcessState.h"

namespace clitest {
namespace {

namespace demo = schema::demo;
using testsupport::MainWindow;
using testsupport::opening;

// Every control's text, by name.
std::vector<std::pair<std::string, std::string>> everyText(const ui::Form& form) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const ui::Control* c : form.controls()) texts.emplace_back(c->name(), c->text());
  return texts;
}

// What a table of the command prints per row: its last `n` blank-separated
// cells (the labels hold blanks, the cells none).
std::vector<std::string> lastCells(const std::string& line, std::size_t n) {
  std::istringstream in(line);
  std::vector<std::string> all;
  for (std::string s; in >> s;) all.push_back(s);
  if (all.size() < n) return all;
  return {all.end() - static_cast<long>(n), all.end()};
}

// Sums of what the store databases hold, to see that nothing was written.
std::string databaseFingerprint(const testsupport::StoreFixture& stores) {
  std::string f;
  for (int i = 0; i < stores::kStoreCount; ++i) {
    const std::string db = stores.storePath(i);
    f += stores.queryString(db,
                            "select coalesce(sum(bravon1 + bravon2 + bravon6 + custo_saida), 0) || '/' || count(*) "
                            "from produtos") +
         ";" + stores.queryString(db, "select count(*) || '/' || coalesce(sum(nota_fiscal), 0) from calculo") + ";" +
         stores.queryString(db, "select count(*) from log_calculo") + "|";
  }
  return f;
}

class EveryStoreWindow : public testsupport::StoreTest {};

TEST_F(EveryStoreWindow, FSevenShowsTheSheetAllStoresTableForThePurchaseTypedAndChangesNothing) {
  const std::string before = databaseFingerprint(stores);
  pricing::WhatIfRequest compra;
  std::vector<std::vector<std::string>> shown;  // the window's cells, row by row, store columns only
  std::vector<std::string> titles;
  std::string produto;
  {
    MainWindow win(stores, opening().at("ESTROVAL").lenient());
    win.load(demo::kWalkThrough);
    win.fill("eNF", "100");
    win.fill("ePedido", "100");
    win.fill("eIPI_Entrada", "10");
    win.fill("eFrete", "2,5");
    win.fill("VlCalculado2", "190");
    win.focus("eFrete");
    const auto textsBefore = everyText(win.w());
    const std::string connection = win.w().AIBVOQ.databaseName();
    const workspace::ProcessState stateBefore = workspace::state();
    const workspace::ProductAttributes productBefore = win.w().produto;
    compra = pricing::purchaseOf(win.w());
    const std::size_t boxesBefore = win.shown().size();

    win.onModal([&](ui::Form& f) {
      auto& lojas = dynamic_cast<pricing::TFormLojas&>(f);
      EXPECT_EQ(lojas.caption(), "Todas as lojas");
      produto = lojas.lblProduto->caption();
      ui::GridSource& cells = *lojas.gLojas->source();
      for (const auto& col : lojas.gLojas->columns()) titles.push_back(col.title);
      for (int r = 0; r < cells.rowCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 1; c < lojas.gLojas->columns().size(); ++c)
          row.push_back(cells.cellText(r, lojas.gLojas->columns()[c].field));
        shown.push_back(row);
      }
      EXPECT_TRUE(lojas.gLojas->readOnly());
      EXPECT_FALSE(lojas.gLojas->editCell(0, "ESTROVAL", "1"));
      ui::runEvent([&] { lojas.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
      EXPECT_FALSE(lojas.visible()) << "Esc closes the window";
    });
    win.press(ui::Key::F7);
    ASSERT_EQ(win.modalForms(), std::vector<std::string>{"FormLojas"});
    EXPECT_EQ(win.shown().size(), boxesBefore) << "the stores' own boxes are not the window's";

    EXPECT_EQ(everyText(win.w()), textsBefore) << "the main window's fields are as they were";
    EXPECT_EQ(win.w().AIBVOQ.databaseName(), connection);
    EXPECT_EQ(win.focused(), "eFrete");
    const workspace::ProcessState& st = workspace::state();
    EXPECT_EQ(st.LojaAtual, stateBefore.LojaAtual);
    EXPECT_EQ(st.BancoRetorno, stateBefore.BancoRetorno);
    EXPECT_EQ(st.ProdutoCarregado, stateBefore.ProdutoCarregado);
    EXPECT_EQ(st.DadosAlterados, stateBefore.DadosAlterados);
    EXPECT_EQ(win.w().produto.Nome, productBefore.Nome);
    EXPECT_EQ(win.w().produto.Filo, productBefore.Filo);
  }
  EXPECT_EQ(databaseFingerprint(stores), before) << "nothing was written";

  std::vector<std::string> expectedTitles{"Campo do cálculo"};
  for (const auto& s : stores::kStores)
    expectedTitles.push_back(std::string(s.code) == "ESTROVAL" ? "► ESTROVAL" : std::string(s.code));
  EXPECT_EQ(titles, expectedTitles) << "one column per store, the window's own marked";

  // The command for the same purchase.
  std::vector<std::string> args{"--all-stores", "--code", std::to_string(compra.code)};
  for (const auto& [field, text] : compra.sets) {
    args.push_back("--set");
    args.push_back(field + "=" + text);
  }
  std::ostringstream out;
  {
    MainWindow window(stores, opening().lenient());
    EXPECT_EQ(cli::runSheet(window.w(), cli::parseSheetArguments(args), window.dialogs(), out), 0);
  }
  std::istringstream table(out.str());
  std::string title, header, line;
  std::getline(table, title);
  std::getline(table, header);
  EXPECT_EQ(title, produto);
  std::size_t row = 0;
  for (; std::getline(table, line); ++row) {
    ASSERT_LT(row, shown.size()) << line;
    EXPECT_EQ(lastCells(line, stores::kStoreCount), shown[row]) << line;
  }
  EXPECT_EQ(row, shown.size());
  EXPECT_EQ(row, pricing::sideBySideRows().size());
  // Each store's own rates: the purchase was priced at each store, not
  // copied from the window's.
  EXPECT_NE(shown[3][0], shown[3][4]) << "ICMS % at BRAVON and at ESTROVAL";
  EXPECT_EQ(shown[21][4], "190,00") << "the 30-day price typed";
}

// Without a product loaded, a box says so and no window opens.
TEST_F(EveryStoreWindow, WithoutAProductABoxSaysSo) {
  MainWindow win(stores, opening().at("ESTROVAL").lenient());
  testsupport::clickButton(win.w(), "btLojas");
  EXPECT_TRUE(win.modalForms().empty());
  EXPECT_EQ(win.shownCount("Carregue um produto antes de comparar as lojas."), 1);
}

// A store whose database cannot be read shows the error in its column, in
// the last row "Erro", and its figures empty: never another store's.
TEST_F(EveryStoreWindow, AStoreThatCannotBeReadShowsItsErrorAndNoOtherStoresFigures) {
  const std::filesystem::path notADatabase = stores.folder() / "not-a-database.fdb";
  std::ofstream(notADatabase) << "this is not a database";
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", "KELDANOR", notADatabase.string());
  MainWindow win(stores, opening().at("ESTROVAL").lenient());
  win.load(demo::kWalkThrough);
  std::vector<std::string> keldanor, bravon, figures;
  win.onModal([&](ui::Form& f) {
    auto& lojas = dynamic_cast<pricing::TFormLojas&>(f);
    ui::GridSource& cells = *lojas.gLojas->source();
    for (int r = 0; r < cells.rowCount(); ++r) {
      figures.push_back(cells.cellText(r, "Figura"));
      keldanor.push_back(cells.cellText(r, "KELDANOR"));
      bravon.push_back(cells.cellText(r, "BRAVON"));
    }
  });
  win.press(ui::Key::F7);
  ASSERT_EQ(figures.size(), pricing::sideBySideRows().size() + 1);
  EXPECT_EQ(figures.back(), "Erro");
  EXPECT_FALSE(keldanor.back().empty()) << "the client's message";
  EXPECT_EQ(bravon.back(), "");
  for (std::size_t r = 0; r + 1 < figures.size(); ++r) {
    EXPECT_EQ(keldanor[r], "") << figures[r];
    EXPECT_FALSE(bravon[r].empty()) << figures[r];
  }
  EXPECT_EQ(win.w().AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
}

}  // namespace
}  // namespace clitest
