// "Rodapé Geral": the five blocks of the general footer, each with its
// store's figures, chart and table products; the panel goes when the focus
// enters the code field. With screenshots of the footer and the general
// footer as the Qt front end shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <filesystem>
#include <string>

#include "FooterSales.h"
#include "promotions/PersonClicks.h"
#include "qtview/FormView.h"
#include "qtview/QtFrontEnd.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/Footer.h"
#include "workspace/FooterChart.h"
#include "workspace/GeneralFooter.h"
#include "workspace/TFormPrincipal.h"

namespace footertest {
namespace {

namespace demo = schema::demo;
using testperson::clickWithMouse;
using testsupport::MainWindow;

constexpr long long kProduct = demo::kWalkThrough;

class GeneralFooter : public testsupport::StoreTest {};

double chartSum(const ui::BarChart& chart) {
  double sum = 0;
  for (const auto& bar : chart.bars()) sum += bar.value;
  return sum;
}

TEST_F(GeneralFooter, ShowsEachOfTheFiveStoresInItsBlock) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.Button7);
  ASSERT_TRUE(w.panCompras->visible());
  EXPECT_EQ(w.panCompras->geometry().left, 1);
  EXPECT_EQ(w.panCompras->geometry().top, 2);

  for (std::string_view loja : workspace::kStoresFooterGeneral) {
    SCOPED_TRACE(std::string(loja));
    const std::string dbName = stores.storePath(loja);
    const StoreFigures f = figuresAt(stores, dbName, kProduct);
    const workspace::CellsFooter block = workspace::CellsOfBlock(w, loja);
    EXPECT_EQ(w.control("gbBloco_" + std::string(loja)).caption(), loja);
    EXPECT_EQ(block.periods[2][workspace::CellsFooter::Total]->caption(), quantity(f.total366));
    EXPECT_EQ(block.periods[2][workspace::CellsFooter::Vendas]->caption(), money(f.value366));
    EXPECT_EQ(block.periods[2][workspace::CellsFooter::Lucro]->caption(), money(f.margin366));
    EXPECT_EQ(quantity(chartSum(*block.chartControl)), quantity(f.total366));
    EXPECT_EQ(block.stockCurrent->caption(), quantity(static_cast<double>(f.stock)));
    const auto chegada = stores.queryRow(dbName,
                                         "select er.data, e.valor_unitario from entradaresumo er join entradas e "
                                         "on e.codpro = er.id and e.data = er.data and e.quant = er.quantidade "
                                         "where er.id = :c",
                                         {{"c", kProduct}});
    EXPECT_EQ(block.data->caption(), chegada.asDate("data").toShortString());
    EXPECT_EQ(block.costUnitario->caption(), money(chegada.asDouble("valor_unitario")));
    // The block's promotion row: the store's own table products.
    const auto t50 = stores.queryRow(dbName, "select Bravon2, Quant3 from Produtos where Codigo = 5234567");
    EXPECT_EQ(w.label("Label84_" + std::string(loja)).caption(), "5234567");
    EXPECT_DOUBLE_EQ(w.num("eVlr50_" + std::string(loja)).value(), t50.asDouble("Bravon2"));
    EXPECT_EQ(w.num("eQde503_" + std::string(loja)).intValue(), t50.asInt("Quant3"));
  }
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));

  // The panel goes when the focus enters the code field.
  win.focus(*w.eCodigo);
  EXPECT_FALSE(w.panCompras->visible());
}

// The four quantity breaks of every table product of the reference
// product at one store, as text ("5234567: 3 6 12 12; ...").
std::string quantitiesAt(testsupport::StoreFixture& stores, const std::string& dbName) {
  std::string all;
  for (long long codigo : {5234567LL, 6234567LL, 7234567LL, 8234567LL}) {
    const auto row = stores.queryRow(dbName, "select Quant1, Quant2, Quant3, Quant4 from Produtos where Codigo = :c",
                                     {{"c", codigo}});
    all += std::to_string(codigo) + ":";
    for (int i = 1; i <= 4; ++i) all += " " + std::to_string(row.asInt("Quant" + std::to_string(i)));
    all += "; ";
  }
  return all;
}

// A block's promotion row shows its store's table products and nothing
// more: its fields take no typing, and leaving one shows no box and writes
// nothing (the promotion row's exit handlers would read the main row's code
// labels, which are empty while the general footer shows).
TEST_F(GeneralFooter, ABlocksQuantityFieldsOnlyShowAndLeavingThemIsHarmless) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.Button7);
  ASSERT_TRUE(w.panCompras->visible());
  const std::string dunavera = stores.storePath("DUNAVERA"), estroval = stores.storePath("ESTROVAL");
  const std::string before[2] = {quantitiesAt(stores, dunavera), quantitiesAt(stores, estroval)};
  const std::size_t boxes = win.dialogs().shown().size();

  for (const char* fieldName : {"eQde501", "eQde502", "eQde503", "eQde60", "eQde701", "eQde702", "eQde703", "eQde704",
                            "eQde80"}) {
    SCOPED_TRACE(fieldName);
    ui::NumericEdit& field = w.num(std::string(fieldName) + "_DUNAVERA");
    const std::string shown = field.text();
    clickWithMouse(field);
    win.typeKeys("9");
    win.press(ui::Key::Enter);
    EXPECT_EQ(field.text(), shown);
    clickWithMouse(w.num("eVlr50_DUNAVERA"));
  }
  EXPECT_EQ(win.dialogs().shown().size(), boxes);
  EXPECT_EQ(quantitiesAt(stores, dunavera), before[0]);
  EXPECT_EQ(quantitiesAt(stores, estroval), before[1]);
  EXPECT_TRUE(w.panCompras->visible());
}

// Clicking a block's code label puts the code it shows into the code field
// (the row's own labels are empty while the general footer shows).
TEST_F(GeneralFooter, ClickingABlocksCodeLabelPutsItsCodeInTheCodeField) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.Button7);
  ui::Label& label = w.label("Label106_DUNAVERA");
  ASSERT_EQ(label.caption(), "7234567");
  ASSERT_EQ(w.Label106->caption(), "");
  clickWithMouse(label);
  EXPECT_EQ(w.eCodigo->text(), "7234567");
  EXPECT_FALSE(w.panCompras->visible());
}

// The sales chart lies under the panel while it shows, and shows again
// when Esc takes the focus to the code field and the panel goes.
TEST_F(GeneralFooter, EscClosesThePanelAndTheSalesChartShowsAgain) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.Button7);
  ASSERT_TRUE(w.panCompras->visible());
  EXPECT_FALSE(w.grVendas->visible());
  win.press(ui::Key::Escape);
  EXPECT_FALSE(w.panCompras->visible());
  EXPECT_TRUE(w.grVendas->showing());
}

TEST_F(GeneralFooter, WithoutAProductDoesNothing) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  auto& w = win.w();
  w.Button7->setEnabled(true);
  clickWithMouse(*w.Button7);
  EXPECT_FALSE(w.panCompras->visible());
}

// Pictures of what a person sees, under the build folder: the footer with
// its chart after a load, and the general footer with a chart per block.
TEST_F(GeneralFooter, ScreenshotsOfTheFooterAndTheGeneralFooter) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  qtview::QtFrontEnd qt;
  qtview::FormView view(qt, w, nullptr);
  view.renderAll();
  view.resize(w.geometry().width, w.geometry().height);
  view.show();
  QApplication::processEvents();
  QWidget* chart = view.widgetOf("grVendas");
  ASSERT_NE(chart, nullptr);
  // Hovering over the last month's bar tells its month, quantity and unit.
  const QPoint lastBar(chart->width() - 12, chart->height() / 2);
  QHelpEvent hover(QEvent::ToolTip, lastBar, chart->mapToGlobal(lastBar));
  QApplication::sendEvent(chart, &hover);
  EXPECT_TRUE(QToolTip::text().endsWith(QStringLiteral(" unidades"))) << QToolTip::text().toStdString();
  const std::filesystem::path folder = PRELVANTO_SCREENSHOT_DIR;
  EXPECT_TRUE(qtview::saveScreenshot(view, (folder / "footer.png").string()));

  clickWithMouse(*w.cTotal);
  view.renderAll();
  QApplication::processEvents();
  EXPECT_TRUE(qtview::saveScreenshot(view, (folder / "footer-total-geral.png").string()));

  clickWithMouse(*w.Button7);
  view.renderAll();
  QApplication::processEvents();
  ASSERT_NE(view.widgetOf("grVendas_ARVEL"), nullptr);
  EXPECT_TRUE(qtview::saveScreenshot(view, (folder / "general-footer.png").string()));
}

}  // namespace
}  // namespace footertest
