// "TOTAL GERAL" on the demo catalogue: the thirteen stores read at the same
// time must show what their footers add up to when each store's radio
// button is clicked one after the other, and a store that cannot be read
// must leave the others' figures and the window's connection as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FooterSales.h"
#include "platform/Date.h"
#include "workspace/ProcessState.h"
#include "promotions/PersonClicks.h"
#include "schema/DemoCatalogue.h"
#include "stores/StoreRegistry.h"
#include "support/MainWindow.h"
#include "ui/Controls.h"
#include "workspace/Footer.h"
#include "workspace/FooterChart.h"
#include "workspace/NumberText.h"
#include "workspace/TFormPrincipal.h"

namespace footertest {
namespace {

using testperson::clickWithMouse;
using workspace::CellsFooter;
using workspace::TFormPrincipal;
using testsupport::MainWindow;

constexpr long long kProduct = schema::demo::kWalkThrough;

// A footer's numeric cells (grid without the percentages, transfers, chart
// months) with their pictures, and its arrival cells.
struct Footer {
  std::vector<ui::Label*> cells;
  std::vector<const char*> pictures;
  std::vector<double> values;
  std::vector<double> months;  // the chart's bars
  std::string date, stockBefore, received, supplier;
};

Footer read(TFormPrincipal& w) {
  Footer f;
  const CellsFooter c = workspace::CellsMain(w);
  for (const auto& period : c.periods)
    for (int col = CellsFooter::Normal; col < CellsFooter::Percentage; ++col) {
      f.cells.push_back(period[col]);
      f.pictures.push_back(col >= CellsFooter::Vendas ? workspace::kFormatValue : workspace::kFormatQuantity);
    }
  for (ui::Label* t : c.transfers) {
    f.cells.push_back(t);
    f.pictures.push_back(workspace::kFormatQuantity);
  }
  for (const auto& bar : c.chartControl->bars()) f.months.push_back(bar.value);
  for (ui::Label* cell : f.cells) f.values.push_back(TFormPrincipal::TextoParaValor(cell->caption()));
  f.date = w.Label12->caption();
  f.stockBefore = w.Label13->caption();
  f.received = w.Label17->caption();
  f.supplier = w.LblUltimaChegada->caption();
  return f;
}

// Each store's footer as its own radio button shows it, store by store.
std::vector<Footer> oneByOne(MainWindow& win) {
  std::vector<Footer> footers;
  for (const stores::Store& loja : stores::kStores) {
    clickWithMouse(win.w().get<ui::RadioButton>(std::string(loja.radio)));
    footers.push_back(read(win.w()));
  }
  return footers;
}

// The chain's footer must show the sum of `footers` in every cell, the
// percentages of those sums, the latest arrival (the first store with it),
// and the stores' stock added up.
void expectChainOf(TFormPrincipal& w, const std::vector<const Footer*>& footers, long long stock) {
  const Footer shown = read(w);
  ASSERT_FALSE(footers.empty());
  double value[3] = {}, margin[3] = {};
  for (std::size_t i = 0; i < shown.cells.size(); ++i) {
    double sum = 0;
    for (const Footer* f : footers) sum += f->values[i];
    EXPECT_EQ(shown.cells[i]->caption(), workspace::FormatNumber(sum, shown.pictures[i])) << shown.cells[i]->name();
    if (i < 27 && i % 9 == CellsFooter::Vendas) value[i / 9] = sum;
    if (i < 27 && i % 9 == CellsFooter::Lucro) margin[i / 9] = sum;
  }
  for (std::size_t i = 0; i < shown.months.size(); ++i) {
    double sum = 0;
    for (const Footer* f : footers) sum += f->months.at(i);
    EXPECT_EQ(shown.months[i], sum) << "month " << i;
  }
  const CellsFooter c = workspace::CellsMain(w);
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(c.periods[p][CellsFooter::Percentage]->caption(),
              value[p] != 0 && margin[p] != 0
                  ? workspace::FormatNumber(margin[p] / value[p] * 100, workspace::kFormatPercentage)
                  : "0,0");

  const Footer* latest = nullptr;
  for (const Footer* f : footers)
    if (!f->date.empty() &&
        (!latest || platform::Date::parseShort(f->date) > platform::Date::parseShort(latest->date)))
      latest = f;
  ASSERT_NE(latest, nullptr) << "the demo catalogue records arrivals";
  EXPECT_EQ(shown.date, latest->date);
  EXPECT_EQ(shown.stockBefore, latest->stockBefore);
  EXPECT_EQ(shown.received, latest->received);
  EXPECT_EQ(shown.supplier, latest->supplier);
  EXPECT_EQ(w.Label15->caption(), quantity(static_cast<double>(stock)));
}

class ChainTotal : public testsupport::StoreTest {};

TEST_F(ChainTotal, EqualsTheThirteenStoresShownOneByOne) {
  MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  const std::vector<Footer> footers = oneByOne(win);
  std::vector<const Footer*> all;
  long long stock = 0;
  for (int i = 0; i < stores::kStoreCount; ++i) {
    all.push_back(&footers[i]);
    stock += figuresAt(stores, stores.storePath(i), kProduct).stock;
  }
  ASSERT_NE(footers[0].values, footers[1].values) << "BRAVON and KELDANOR should differ";
  const auto attachment = w.AIBVOQ.attachmentId();
  const std::size_t boxes = win.dialogs().shown().size();

  clickWithMouse(*w.cTotal);
  expectChainOf(w, all, stock);
  EXPECT_EQ(win.dialogs().shown().size(), boxes) << "no error";
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  EXPECT_EQ(w.AIBVOQ.attachmentId(), attachment) << "the window's connection stays where it was";

  // A second display, on the attachments kept from the first, shows the same.
  w.Label43->setCaption("?");
  clickWithMouse(*w.cTotal);
  expectChainOf(w, all, stock);
}

// The readers keep their attachments, each with a page cache of its own,
// from one display to the next: what a store records in between is shown.
TEST_F(ChainTotal, TheNextDisplayShowsWhatAStoreRecordedSince) {
  MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.cTotal);
  const std::string before = w.Label43->caption();

  replaceSales(stores, stores.storePath("KELDANOR"), kProduct,
               {{3, kProduct, "VENDA", 1, 4000, 10.0, 6.0}, {200, kProduct, "TRANSFERENCIA", 0, 7, 5.0, 5.0}});
  const std::vector<Footer> footers = oneByOne(win);
  std::vector<const Footer*> all;
  long long stock = 0;
  for (int i = 0; i < stores::kStoreCount; ++i) {
    all.push_back(&footers[i]);
    stock += figuresAt(stores, stores.storePath(i), kProduct).stock;
  }
  clickWithMouse(*w.cTotal);
  expectChainOf(w, all, stock);
  EXPECT_NE(w.Label43->caption(), before) << "KELDANOR's new sales are in the total";
}

TEST_F(ChainTotal, AStoreFailingInTheMiddleLeavesTheOthersFiguresAndTheConnection) {
  MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  const std::vector<Footer> footers = oneByOne(win);
  constexpr int kFailing = 6;
  std::vector<const Footer*> others;
  long long stock = 0;
  for (int i = 0; i < stores::kStoreCount; ++i) {
    if (i == kFailing) continue;
    others.push_back(&footers[i]);
    stock += figuresAt(stores, stores.storePath(i), kProduct).stock;
  }
  workspace::state().storePaths[kFailing] = (stores.folder() / "missing" / "voq.fdb").string();
  const auto attachment = w.AIBVOQ.attachmentId();
  const std::size_t boxes = win.dialogs().shown().size();

  clickWithMouse(*w.cTotal);
  EXPECT_GT(win.dialogs().shown().size(), boxes) << "the error reaches the error handler";
  expectChainOf(w, others, stock);
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.attachmentId(), attachment);
}

}  // namespace
}  // namespace footertest
