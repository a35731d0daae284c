// The general footer's panel and blocks, the copy of the main footer into a
// block, and the command "Rodapé Geral".
#include "workspace/GeneralFooter.h"

#include <string>

#include "promotions/PromotionTables.h"
#include "stores/StoreRegistry.h"
#include "ui/Color.h"
#include "ui/Form.h"
#include "ui/FrontEnd.h"
#include "workspace/Footer.h"
#include "workspace/FooterChart.h"
#include "workspace/NumberText.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

constexpr const char* kGraficoPrincipal = "grVendas";
constexpr const char* kAreaBlocos = "sbCompras";

// Layout of a block (coordinates inside the block).
constexpr int kLarguraBloco = 1232, kAlturaBloco = 128, kEspacoBlocos = 4;
constexpr int kLinhaPeriodo[3] = {36, 54, 72};
constexpr int kTopoCabecalho = 16, kTopoPromocoes = 100;
constexpr int kColunaPeriodos = 372;
// Left and width of the grid's ten columns.
constexpr int kColunas[10][2] = {{460, 56}, {520, 56}, {580, 56}, {640, 56}, {700, 56}, {760, 56},
                                 {820, 56}, {880, 90}, {974, 90}, {1068, 56}};
constexpr const char* kCabecalhos[10] = {"Normal", "50 000", "60 000", "70 000", "80 000", "À VISTA",
                                         "Total",  "Vendas R$", "Lucro R$", "%"};
constexpr const char* kPeriodos[3] = {"Até 30 dias", "Até 90 dias", "Até 366 dias"};
// The main footer's cells of each period, as CelulasPrincipais lists them.
constexpr const char* kCelulasPeriodo[3][10] = {
    {"Label32", "Label33", "Label34", "Label35", "Label36", "Label37", "Label53", "Label45", "Label49", "Label55"},
    {"Label73", "Label74", "Label75", "Label77", "Label78", "Label80", "Label83", "Label46", "Label50", "Label54"},
    {"Label28", "Label38", "Label39", "Label40", "Label41", "Label42", "Label43", "Label47", "Label51", "Label52"}};
// The arrival cells and their captions.
constexpr const char* kCelulasChegada[4] = {"Label12", "Label13", "Label17", "Label15"};
constexpr const char* kLegendasChegada[4] = {"Data:", "Estoque anterior:", "Quantidade:", "Estoque atual:"};

std::string noBloco(const std::string& nome, std::string_view loja) { return nome + "_" + std::string(loja); }

ui::Label& rotulo(ui::Form& f, ui::Control* pai, const std::string& nome, const std::string& texto, ui::Geometry g,
                  ui::Align a = ui::Align::Left, bool negrito = false) {
  auto& l = f.add<ui::Label>(nome);
  l.setParent(pai);
  l.setGeometry(g);
  l.setCaption(texto);
  l.setAlignment(a);
  l.setBold(negrito);
  return l;
}

void montarBloco(TFormPrincipal& w, ui::Container& area, std::string_view loja, int topo) {
  auto& bloco = w.add<ui::Container>(noBloco("gbBloco", loja), ui::ControlKind::GroupBox);
  bloco.setParent(&area);
  bloco.setGeometry({4, topo, kLarguraBloco, kAlturaBloco});
  bloco.setCaption(std::string(loja));

  for (int i = 0; i < 4; ++i) {
    rotulo(w, &bloco, noBloco("txChegada" + std::to_string(i + 1), loja), kLegendasChegada[i], {8, 18 + 16 * i, 110, 16});
    rotulo(w, &bloco, noBloco(kCelulasChegada[i], loja), "", {118, 18 + 16 * i, 90, 16}, ui::Align::Right);
  }
  rotulo(w, &bloco, noBloco("LblUltimaChegada", loja), "", {8, 82, 200, 16}, ui::Align::Left, true);

  CriarGrafico(w, &bloco, noBloco(kGraficoPrincipal, loja), {216, 14, 150, 80});

  for (int col = 0; col < 10; ++col)
    rotulo(w, &bloco, noBloco("txColuna" + std::to_string(col + 1), loja), kCabecalhos[col],
           {kColunas[col][0], kTopoCabecalho, kColunas[col][1], 16}, ui::Align::Right, true);
  for (int p = 0; p < 3; ++p) {
    rotulo(w, &bloco, noBloco("txPeriodo" + std::to_string(p + 1), loja), kPeriodos[p],
           {kColunaPeriodos, kLinhaPeriodo[p], 86, 16}, ui::Align::Left, true);
    for (int col = 0; col < 10; ++col)
      rotulo(w, &bloco, noBloco(kCelulasPeriodo[p][col], loja), "0",
             {kColunas[col][0], kLinhaPeriodo[p], kColunas[col][1], 16}, ui::Align::Right);
  }

  // The promotion row: for each table its name, then copies of the code
  // label and the fields. The fields only show the store's table products:
  // they are read-only and have no handlers (the promotion row's exit
  // handlers write the main row's quantities under the main row's codes,
  // which are empty while the general footer shows).
  int x = 8;
  for (const promotions::TabelaPromocao& t : promotions::TabelasPromocao()) {
    rotulo(w, &bloco, noBloco("tx" + t.nome, loja), t.nome, {x, kTopoPromocoes + 2, 42, 16}, ui::Align::Left,
           true);
    x += 44;
    const ui::Label& principal = w.label(t.rotulo);
    auto& codigo = rotulo(w, &bloco, noBloco(t.rotulo, loja), "", {x, kTopoPromocoes + 2, 54, 16});
    codigo.setFontColor(principal.fontColor());
    codigo.onClick = principal.onClick;
    x += 56;
    std::vector<promotions::CampoTabela> campos = t.precos;
    campos.insert(campos.end(), t.quantidades.begin(), t.quantidades.end());
    for (const promotions::CampoTabela& c : campos) {
      const ui::NumericEdit& original = w.num(c.campo);
      const int largura = original.type() == ui::NumericEdit::Type::Numeric ? 30 : 56;
      auto& copia = w.add<ui::NumericEdit>(noBloco(c.campo, loja));
      copia.setParent(&bloco);
      copia.setType(original.type());
      copia.setDecimals(original.decimals());
      copia.setGeometry({x, kTopoPromocoes, largura, 22});
      copia.setAlignment(ui::Align::Right);
      copia.setReadOnly(true);
      copia.setColor(ui::colors::ReadOnlyGrey);
      copia.setTabStop(false);
      copia.setValue(0);
      x += largura + 2;
    }
    x += 12;
  }
}

// The main footer's chart, when the form file does not place it: over the
// grid's columns, in the free band above the command row (the footer's own
// box has no room left).
constexpr ui::Geometry kGeometriaGrafico{408, 392, 532, 112};

}  // namespace

void MontarRodapes(TFormPrincipal& w) {
  if (w.find(kAreaBlocos)) return;
  CriarGrafico(w, w.Grupo, kGraficoPrincipal, kGeometriaGrafico);
  auto& area = w.add<ui::Container>(kAreaBlocos, ui::ControlKind::ScrollBox);
  area.setParent(w.panCompras);
  const ui::Geometry painel = w.panCompras->geometry();
  area.setGeometry({2, 2, painel.width - 4, painel.height - 4});
  int topo = kEspacoBlocos;
  for (std::string_view loja : kLojasRodapeGeral) {
    montarBloco(w, area, loja, topo);
    topo += kAlturaBloco + kEspacoBlocos;
  }
}

ui::Container* GraficoPrincipal(TFormPrincipal& w) {
  MontarRodapes(w);
  return &w.get<ui::Container>(kGraficoPrincipal);
}

CelulasRodape CelulasDoBloco(TFormPrincipal& w, std::string_view loja) {
  MontarRodapes(w);
  CelulasRodape c;
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 10; ++col) c.periodos[p][col] = &w.label(noBloco(kCelulasPeriodo[p][col], loja));
  c.data = &w.label(noBloco("Label12", loja));
  c.estoqueAnterior = &w.label(noBloco("Label13", loja));
  c.quantidade = &w.label(noBloco("Label17", loja));
  c.estoqueAtual = &w.label(noBloco("Label15", loja));
  c.fornecedor = &w.label(noBloco("LblUltimaChegada", loja));
  c.grafico = &w.get<ui::Container>(noBloco(kGraficoPrincipal, loja));
  return c;
}

void CopiarParaBloco(TFormPrincipal& w, long long referencia) {
  std::string_view loja;
  for (std::string_view l : kLojasRodapeGeral)
    if (w.get<ui::RadioButton>(std::string(stores::kLojas[stores::indiceLoja(l)].radio)).checked()) loja = l;
  if (loja.empty()) return;
  const CelulasRodape principal = CelulasPrincipais(w);
  const CelulasRodape bloco = CelulasDoBloco(w, loja);
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 10; ++col) bloco.periodos[p][col]->setCaption(principal.periodos[p][col]->caption());
  for (auto [de, para] : {std::pair{principal.data, bloco.data}, {principal.estoqueAnterior, bloco.estoqueAnterior},
                          {principal.quantidade, bloco.quantidade}, {principal.estoqueAtual, bloco.estoqueAtual},
                          {principal.fornecedor, bloco.fornecedor}})
    para->setCaption(de->caption());
  CopiarGrafico(*principal.grafico, *bloco.grafico);
  CalcularPercentuais(bloco);

  // The main row and the current stock were emptied for this display; the
  // block shows the store's own stock and table products.
  for (const promotions::TabelaPromocao& t : promotions::TabelasPromocao()) {
    w.label(noBloco(t.rotulo, loja)).setCaption("");
    for (const auto* campos : {&t.precos, &t.quantidades})
      for (const promotions::CampoTabela& c : *campos) w.num(noBloco(c.campo, loja)).setValue(0);
  }
  w.Qry_Geral.close();
  if (w.Tra_Geral.active()) w.Tra_Geral.commit();
  w.Tra_Geral.start();
  w.Qry_Geral.setSql(
      "select Codigo, Bravon1, Bravon2, Quant1, Quant2, Quant3, Quant4, Estoque_Atual from Produtos "
      "where Codigo_Referencia = :Codigo");
  w.Qry_Geral.param("Codigo").setInt(referencia);
  w.Qry_Geral.open();
  for (; !w.Qry_Geral.eof(); w.Qry_Geral.next()) {
    const long long codigo = w.Qry_Geral.field("Codigo").asInt();
    const promotions::TabelaPromocao* t = promotions::TabelaDoCodigo(codigo);
    if (codigo < 5000000)
      bloco.estoqueAtual->setCaption(
          FormatarNumero(static_cast<double>(w.Qry_Geral.field("Estoque_Atual").asInt()), kFormatoQuantidade));
    if (!t) continue;
    w.label(noBloco(t->rotulo, loja)).setCaption(std::to_string(codigo));
    for (const auto* campos : {&t->precos, &t->quantidades})
      for (const promotions::CampoTabela& c : *campos)
        w.num(noBloco(c.campo, loja)).setValue(w.Qry_Geral.field(c.coluna).asDouble());
  }
  w.Qry_Geral.close();
}

void TFormPrincipal::Button7Click(ui::Control&) {
  if (CodigoDigitado() <= 0) return;
  MontarRodapes(*this);
  ui::dialogs().setWaitCursor(true);
  LimparRodape();
  ZerarGrafico(*GraficoPrincipal(*this));
  panCompras->setLeft(1);
  panCompras->setTop(2);
  panCompras->setVisible(true);
  GraficoPrincipal(*this)->setVisible(false);
  for (std::string_view loja : kLojasRodapeGeral) {
    get<ui::RadioButton>(std::string(stores::kLojas[stores::indiceLoja(loja)].radio)).setChecked(true);
    ExibirRodape();
  }
  ui::dialogs().setWaitCursor(false);
  ui::dialogs().processMessages();
}

}  // namespace workspace
