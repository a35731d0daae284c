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

constexpr const char* kGraficoPrincipal = "grVendas";

// The main footer's cells of each period, as CelulasPrincipais lists them.
constexpr const char* kCelulasPeriodo[3][10] = {
    {"Label32", "Label33", "Label34", "Label35", "Label36", "Label37", "Label53", "Label45", "Label49", "Label55"},
    {"Label73", "Label74", "Label75", "Label77", "Label78", "Label80", "Label83", "Label46", "Label50", "Label54"},
    {"Label28", "Label38", "Label39", "Label40", "Label41", "Label42", "Label43", "Label47", "Label51", "Label52"}};

std::string noBloco(const std::string& nome, std::string_view loja) { return nome + "_" + std::string(loja); }

}  // namespace

ui::BarChart* GraficoPrincipal(TFormPrincipal& w) { return w.grVendas; }

CelulasRodape CelulasDoBloco(TFormPrincipal& w, std::string_view loja) {
  CelulasRodape c;
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 10; ++col) c.periodos[p][col] = &w.label(noBloco(kCelulasPeriodo[p][col], loja));
  c.data = &w.label(noBloco("Label12", loja));
  c.estoqueAnterior = &w.label(noBloco("Label13", loja));
  c.quantidade = &w.label(noBloco("Label17", loja));
  c.custoUnitario = &w.label(noBloco("lblCustoChegada", loja));
  c.estoqueAtual = &w.label(noBloco("Label15", loja));
  c.fornecedor = &w.label(noBloco("LblUltimaChegada", loja));
  c.grafico = &w.get<ui::BarChart>(noBloco(kGraficoPrincipal, loja));
  return c;
}

void CopiarParaBloco(TFormPrincipal& w, long long referencia) {
  std::string_view loja;
  for (std::string_view l : kLojasRodapeGeral)
    if (w.get<ui::RadioButton>(std::string(stores::kStores[stores::storeIndex(l)].radio)).checked()) loja = l;
  if (loja.empty()) return;
  const CelulasRodape principal = CelulasPrincipais(w);
  const CelulasRodape bloco = CelulasDoBloco(w, loja);
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 10; ++col) bloco.periodos[p][col]->setCaption(principal.periodos[p][col]->caption());
  for (auto [de, para] : {std::pair{principal.data, bloco.data}, {principal.estoqueAnterior, bloco.estoqueAnterior},
                          {principal.quantidade, bloco.quantidade}, {principal.custoUnitario, bloco.custoUnitario},
                          {principal.estoqueAtual, bloco.estoqueAtual},
                          {principal.fornecedor, bloco.fornecedor}})
    para->setCaption(de->caption());
  CopiarGrafico(*principal.grafico, *bloco.grafico);
  CalcularPercentuais(bloco);

  // The main row and the current stock were emptied for this display; the
  // block shows the store's own stock and table products.
  for (const TabelaPromocao& t : TabelasPromocao()) {
    w.label(noBloco(t.rotulo, loja)).setCaption("");
    for (const auto* campos : {&t.precos, &t.quantidades})
      for (const CampoTabela& c : *campos) w.num(noBloco(c.campo, loja)).setValue(0);
  }
  w.Qry_Geral.close();
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "select Codigo, Bravon1, Bravon2, Quant1, Quant2, Quant3, Quant4, Estoque_Atual from Produtos "
      "where Codigo_Referencia = :Codigo");
  w.Qry_Geral.param("Codigo").setInt(referencia);
  w.Qry_Geral.open();
  for (; !w.Qry_Geral.eof(); w.Qry_Geral.next()) {
    const long long codigo = w.Qry_Geral.field("Codigo").asInt();
    const TabelaPromocao* t = TabelaDoCodigo(codigo);
    if (codigo < stores::firstCode(stores::Family::T50000))
      bloco.estoqueAtual->setCaption(
          FormatarNumero(static_cast<double>(w.Qry_Geral.field("Estoque_Atual").asInt()), kFormatoQuantidade));
    if (!t) continue;
    w.label(noBloco(t->rotulo, loja)).setCaption(std::to_string(codigo));
    for (const auto* campos : {&t->precos, &t->quantidades})
      for (const CampoTabela& c : *campos)
        w.num(noBloco(c.campo, loja)).setValue(w.Qry_Geral.field(c.coluna).asDouble());
  }
  w.Qry_Geral.close();
}

void TFormPrincipal::Button7Click(ui::Control&) {
  if (CodigoDigitado() <= 0) return;
  ui::dialogs().setWaitCursor(true);
  LimparRodape();
  panCompras->setLeft(1);
  panCompras->setTop(2);
  panCompras->setVisible(true);
  grVendas->setVisible(false);
  const platform::Date entrada = eDataEntrada->date();
  for (std::string_view loja : kLojasRodapeGeral) {
    get<ui::RadioButton>(std::string(stores::kStores[stores::storeIndex(loja)].radio)).setChecked(true);
    ExibirRodape();
  }
  // Under the panel, the main footer and the arrival date it wrote are the
  // window's own store's again, not those of the last block filled: they
  // show when the panel goes.
  eDataEntrada->setDate(entrada);
  if (const int propria = stores::storeIndex(eLojas->text()); propria >= 0) {
    get<ui::RadioButton>(std::string(stores::kStores[propria].radio)).setChecked(true);
    ExibirRodape();
  }
  ui::dialogs().setWaitCursor(false);
  ui::dialogs().processMessages();
}

}  // namespace workspace
