// The general footer: the copy of the main footer into a block, and the
// command "Rodapé Geral". The panel and its blocks are declared in the form
// file.
#include "workspace/GeneralFooter.h"

#include <string>

#include "db/Restart.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/Form.h"
#include "ui/FrontEnd.h"
#include "workspace/Footer.h"
#include "workspace/FooterChart.h"
#include "workspace/NumberText.h"
#include "workspace/PromotionTables.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

constexpr const char* kChartMain = "grVendas";

// The main footer's cells of each period, as CellsMain lists them.
constexpr const char* kCellsPeriod[3][10] = {
    {"Label32", "Label33", "Label34", "Label35", "Label36", "Label37", "Label53", "Label45", "Label49", "Label55"},
    {"Label73", "Label74", "Label75", "Label77", "Label78", "Label80", "Label83", "Label46", "Label50", "Label54"},
    {"Label28", "Label38", "Label39", "Label40", "Label41", "Label42", "Label43", "Label47", "Label51", "Label52"}};

std::string inBlock(const std::string& nome, std::string_view loja) { return nome + "_" + std::string(loja); }

}  // namespace

ui::BarChart* ChartMain(TFormPrincipal& w) { return w.grVendas; }

CellsFooter CellsOfBlock(TFormPrincipal& w, std::string_view loja) {
  CellsFooter c;
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 10; ++col) c.periods[p][col] = &w.label(inBlock(kCellsPeriod[p][col], loja));
  c.data = &w.label(inBlock("Label12", loja));
  c.stockPrevious = &w.label(inBlock("Label13", loja));
  c.quantidade = &w.label(inBlock("Label17", loja));
  c.costUnitario = &w.label(inBlock("lblCustoChegada", loja));
  c.stockCurrent = &w.label(inBlock("Label15", loja));
  c.fornecedor = &w.label(inBlock("LblUltimaChegada", loja));
  c.chartControl = &w.get<ui::BarChart>(inBlock(kChartMain, loja));
  return c;
}

void CopyForBlock(TFormPrincipal& w, long long reference) {
  std::string_view loja;
  for (std::string_view l : kStoresFooterGeneral)
    if (w.get<ui::RadioButton>(std::string(stores::kStores[stores::storeIndex(l)].radio)).checked()) loja = l;
  if (loja.empty()) return;
  const CellsFooter mainOne = CellsMain(w);
  const CellsFooter block = CellsOfBlock(w, loja);
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 10; ++col) block.periods[p][col]->setCaption(mainOne.periods[p][col]->caption());
  for (auto [de, para] : {std::pair{mainOne.data, block.data}, {mainOne.stockPrevious, block.stockPrevious},
                          {mainOne.quantidade, block.quantidade}, {mainOne.costUnitario, block.costUnitario},
                          {mainOne.stockCurrent, block.stockCurrent},
                          {mainOne.fornecedor, block.fornecedor}})
    para->setCaption(de->caption());
  CopyChart(*mainOne.chartControl, *block.chartControl);
  CalculatePercentages(block);

  // The main row and the current stock were emptied for this display; the
  // block shows the store's own stock and table products.
  for (const TablePromotion& t : TablesPromotion()) {
    w.label(inBlock(t.codeLabel, loja)).setCaption("");
    for (const auto* fieldList : {&t.prices, &t.quantities})
      for (const FieldTable& c : *fieldList) w.num(inBlock(c.fieldName, loja)).setValue(0);
  }
  w.Qry_Geral.close();
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "select Codigo, Bravon1, Bravon2, Quant1, Quant2, Quant3, Quant4, Estoque_Atual from Produtos "
      "where Codigo_Referencia = :Codigo");
  w.Qry_Geral.param("Codigo").setInt(reference);
  w.Qry_Geral.open();
  for (; !w.Qry_Geral.eof(); w.Qry_Geral.next()) {
    const long long codigo = w.Qry_Geral.field("Codigo").asInt();
    const TablePromotion* t = TableOfCode(codigo);
    if (codigo < stores::firstCode(stores::Family::T50000))
      block.stockCurrent->setCaption(
          FormatNumber(static_cast<double>(w.Qry_Geral.field("Estoque_Atual").asInt()), kFormatQuantity));
    if (!t) continue;
    w.label(inBlock(t->codeLabel, loja)).setCaption(std::to_string(codigo));
    for (const auto* fieldList : {&t->prices, &t->quantities})
      for (const FieldTable& c : *fieldList)
        w.num(inBlock(c.fieldName, loja)).setValue(w.Qry_Geral.field(c.columnName).asDouble());
  }
  w.Qry_Geral.close();
}

void TFormPrincipal::Button7Click(ui::Control&) {
  if (CodeTyped() <= 0) return;
  ui::dialogs().setWaitCursor(true);
  LimparRodape();
  panCompras->setLeft(1);
  panCompras->setTop(2);
  panCompras->setVisible(true);
  grVendas->setVisible(false);
  const platform::Date input = eDataEntrada->date();
  for (std::string_view loja : kStoresFooterGeneral) {
    get<ui::RadioButton>(std::string(stores::kStores[stores::storeIndex(loja)].radio)).setChecked(true);
    ExibirRodape();
  }
  // Under the panel, the main footer and the arrival date it wrote are the
  // window's own store's again, not those of the last block filled: they
  // show when the panel goes.
  eDataEntrada->setDate(input);
  if (const int own = stores::storeIndex(eLojas->text()); own >= 0) {
    get<ui::RadioButton>(std::string(stores::kStores[own].radio)).setChecked(true);
    ExibirRodape();
  }
  ui::dialogs().setWaitCursor(false);
  ui::dialogs().processMessages();
}

}  // namespace workspace
