// The sales and stock footer: the display for the checked store (read from
// that store's database, the connection switched there and back), the
// chain's total, the fill of the cells and the percentages.
#include "workspace/Footer.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/Date.h"
#include "platform/DecimalText.h"
#include "workspace/ProcessState.h"
#include "stores/DatabaseSwitch.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "workspace/FooterChart.h"
#include "workspace/FooterRead.h"
#include "workspace/GeneralFooter.h"
#include "workspace/NumberText.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

const char* const kSqlVendasRodape = R"(select m.data, p.codigo, m.tipo_pedido as tipo, p.tipo_pagamento as pag,
  sum(p.quantidade) as quant,
  sum(p.quantidade * p.valor_unitario) as vendas,
  sum(p.quantidade * (p.valor_unitario - p.custo)) as lucro
from pedidos_mestre m
  join pedidos_produtos p on p.cod_pedido = m.pedido
where m.data >= :Desde and p.codigo_referencia = :Codigo
group by m.data, p.codigo, m.tipo_pedido, p.tipo_pagamento)";

const char* const kSqlChegadaRodape = R"(select er.data, er.quantidade as quant, e.obs, e.fornecedor, er.estoque_anterior,
  e.valor_unitario
from entradaresumo er
  join entradas e on e.codpro = er.id
where er.id = :codigo and e.data = er.data and e.quant = er.quantidade)";

namespace {

using platform::Date;

// What the footer fill is for: one store, or one store of the chain's
// total (its arrival counts only when it is the chain's latest).
enum class Preenchimento { Loja, Rede };

using Venda = VendaRodape;

// A cell's value while the rows are added: read from its text once, kept as
// the number its text would read back after every addition, written once.
struct Celula {
  ui::Label* rotulo = nullptr;
  const char* formato = kFormatoQuantidade;
  double valor = 0;
  bool mudou = false;

  void ler(ui::Label* r, const char* f) {
    rotulo = r;
    formato = f;
    valor = r ? TFormPrincipal::TextoParaValor(r->caption()) : 0;
  }
  // Quantities are whole numbers: their text reads back exactly, so the
  // sum needs no rounding. Amounts are rounded as their text shows them
  // (two decimals, half away from zero on the shortest decimal form): the
  // number the text would read back as, without writing the text.
  void somar(double v) {
    valor = formato == kFormatoQuantidade ? valor + v : platform::roundedShortestDecimal(valor + v, 2);
    mudou = true;
  }
  void definir(double v) {
    valor = v;
    mudou = true;
  }
  void escrever() const {
    if (mudou && rotulo) rotulo->setCaption(FormatarNumero(valor, formato));
  }
};

int colunaDaFamilia(Familia f) {
  switch (f) {
    case Familia::Normal: return CelulasRodape::Normal;
    case Familia::T50000: return CelulasRodape::T50000;
    case Familia::T60000: return CelulasRodape::T60000;
    case Familia::T70000: return CelulasRodape::T70000;
    case Familia::T80000: return CelulasRodape::T80000;
    case Familia::Nenhuma: break;
  }
  return -1;
}

// The sales of every row summed into the period, transfer and month cells,
// and the chart.
void somarVendas(const CelulasRodape& c, const std::vector<Venda>& vendas, Date hoje) {
  Celula periodos[3][9];
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 9; ++col)
      periodos[p][col].ler(c.periodos[p][col], col >= CelulasRodape::Vendas ? kFormatoValor : kFormatoQuantidade);
  Celula transferencias[7];
  for (int col = 0; col < 7; ++col) transferencias[col].ler(c.transferencias[col], kFormatoQuantidade);
  std::vector<double> meses;
  if (c.grafico) {
    NomearMeses(*c.grafico, hoje);
    for (const auto& barra : c.grafico->bars()) meses.push_back(barra.value);
  }

  const long hojeSerial = hoje.serial();
  for (const Venda& v : vendas) {
    const long idade = hojeSerial - v.data.serial();
    const bool transferencia = v.tipo == "TRANSFERENCIA";
    const int coluna = colunaDaFamilia(FamiliaDoCodigo(v.codigo));
    for (int p = 0; p < 3; ++p) {
      if (idade > kLimitesPeriodos[p]) continue;
      if (!transferencia && coluna >= 0) periodos[p][coluna].somar(v.quant);
      if (v.pag == 1 && !transferencia) periodos[p][CelulasRodape::AVista].somar(v.quant);
      periodos[p][CelulasRodape::Vendas].somar(v.vendas);
      periodos[p][CelulasRodape::Lucro].somar(v.lucro);
    }
    if (transferencia && coluna >= 0) transferencias[coluna].somar(v.quant);
    if (!transferencia && coluna >= 0)
      if (const int mes = MesDoGrafico(hoje, v.data); mes >= 0 && mes < static_cast<int>(meses.size()))
        meses[static_cast<std::size_t>(mes)] += v.quant;
  }
  // The totals: a period's five family cells (not the cash cell); the
  // transfers' six cells.
  for (auto& periodo : periodos) {
    double total = 0;
    for (int col = CelulasRodape::Normal; col <= CelulasRodape::T80000; ++col) total += periodo[col].valor;
    if (!vendas.empty()) periodo[CelulasRodape::Total].definir(total);
  }
  double totalTransferencias = 0;
  for (int col = 0; col < 6; ++col) totalTransferencias += transferencias[col].valor;
  if (!vendas.empty()) transferencias[6].definir(totalTransferencias);

  for (auto& periodo : periodos)
    for (const Celula& celula : periodo) celula.escrever();
  for (const Celula& celula : transferencias) celula.escrever();
  if (c.grafico) {
    auto barras = c.grafico->bars();
    for (std::size_t i = 0; i < barras.size() && i < meses.size(); ++i) barras[i].value = meses[i];
    c.grafico->setBars(std::move(barras));
  }
}

// The last arrival. In the chain's total the latest arrival of the stores
// added so far is shown.
void mostrarChegada(TFormPrincipal& w, const std::optional<ChegadaRodape>& chegada, Preenchimento modo) {
  const bool mostrando = !w.Label12->caption().empty();
  if (!chegada) {
    if (modo == Preenchimento::Loja || !mostrando) {
      w.Label12->setCaption("");
      w.Label13->setCaption("");
      w.lblCustoChegada->setCaption("");
      w.LblUltimaChegada->setCaption("Não houve lançamentos desse código");
    }
    return;
  }
  bool mostrar = true;
  if (modo == Preenchimento::Rede && mostrando) {
    try {
      mostrar = chegada->data > Date::parseShort(w.Label12->caption());
    } catch (const std::invalid_argument&) {
      mostrar = true;
    }
  }
  if (!mostrar) return;
  w.Label12->setCaption(chegada->data.toShortString());
  w.eDataEntrada->setDate(chegada->data);
  w.Label13->setCaption(std::to_string(chegada->estoqueAnterior));
  w.LblUltimaChegada->setCaption(chegada->fornecedor.empty() ? chegada->obs : chegada->fornecedor);
  w.Label17->setCaption(chegada->quant);
  w.lblCustoChegada->setCaption(chegada->custoUnitario ? FormatarNumero(*chegada->custoUnitario, kFormatoValor) : "");
}

// The chain's stock: each store's current stock of the reference product
// added to Label15.
void somarEstoque(TFormPrincipal& w, const std::optional<long long>& estoque) {
  if (!estoque) return;
  const double soma = TFormPrincipal::TextoParaValor(w.Label15->caption()) + static_cast<double>(*estoque);
  w.Label15->setCaption(FormatarNumero(soma, kFormatoQuantidade));
}

// One store's footer, read on the connection and shown.
void preencherLoja(TFormPrincipal& w) {
  if (w.CodigoDigitado() <= 0) return;
  const long long referencia = CodigoReferencia(w);
  const Date hoje = Date::today();
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas");
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas nos últimos 366 dias");
  const std::vector<Venda> vendas = LerVendasRodape(w.Qry_Geral, w.Tra_Geral, referencia, hoje);
  w.MostrarStatus("Rodapé.... Mostrando valores");
  const CelulasRodape celulas = CelulasPrincipais(w);
  somarVendas(celulas, vendas, hoje);
  w.MostrarStatus("Rodapé... Última Chegada e estoque");
  mostrarChegada(w, LerChegadaRodape(w.Qry_Geral, w.Tra_Geral, referencia), Preenchimento::Loja);
  if (w.panCompras->visible()) CopiarParaBloco(w, referencia);
  w.Panel1->setVisible(false);
  CalcularPercentuais(celulas);
}

// The chain's total: the thirteen stores read at the same time, each on a
// connection of its own (the window's stays where it is), and added into
// the cells in registry order, each store as soon as it and the stores
// before it are read, as one store after the other would add them. A store
// that cannot be read adds nothing; the others are shown and the first
// failure, in registry order, is passed on.
void preencherRede(TFormPrincipal& w) {
  if (w.CodigoDigitado() <= 0) return;
  const long long referencia = CodigoReferencia(w);
  const Date hoje = Date::today();
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas");
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas nos últimos 366 dias");
  const auto& caminhos = workspace::state().storePaths;
  const CelulasRodape celulas = CelulasPrincipais(w);
  std::exception_ptr falha;
  bool mostrando = false;
  LerLojasAoMesmoTempo(std::vector<std::string>(caminhos.begin(), caminhos.end()), w.AIBVOQ.params(), referencia,
                       hoje, [&](std::size_t, const LeituraDaLoja& loja) {
                         if (!mostrando) {
                           w.MostrarStatus("Rodapé.... Mostrando valores");
                           mostrando = true;
                         }
                         if (loja.falha) {
                           if (!falha) falha = loja.falha;
                           return;
                         }
                         somarVendas(celulas, loja.leitura.vendas, hoje);
                         mostrarChegada(w, loja.leitura.chegada, Preenchimento::Rede);
                         somarEstoque(w, loja.leitura.estoque);
                       });
  w.Panel1->setVisible(false);
  CalcularPercentuais(celulas);
  if (falha) std::rethrow_exception(falha);
}

// The database of the store whose footer radio button is checked; the one
// the connection is on when no store's button is.
std::string bancoDoRadio(const TFormPrincipal& w) {
  for (int i = 0; i < stores::kStoreCount; ++i)
    if (w.get<ui::RadioButton>(std::string(stores::kStores[i].radio)).checked())
      return workspace::state().storePaths[i];
  return w.AIBVOQ.databaseName();
}

}  // namespace

Familia FamiliaDoCodigo(long long codigo) {
  using stores::Family;
  if (codigo < stores::firstCode(Family::T50000)) return Familia::Normal;
  switch (stores::familyOf(codigo).value_or(Family::T90000)) {
    case Family::T50000: return Familia::T50000;
    case Family::T60000: return Familia::T60000;
    case Family::T70000: return Familia::T70000;
    case Family::T80000: return Familia::T80000;
    default: return Familia::Nenhuma;
  }
}

CelulasRodape CelulasPrincipais(TFormPrincipal& w) {
  CelulasRodape c;
  c.periodos[0] = {w.Label32, w.Label33, w.Label34, w.Label35, w.Label36,
                   w.Label37, w.Label53, w.Label45, w.Label49, w.Label55};
  c.periodos[1] = {w.Label73, w.Label74, w.Label75, w.Label77, w.Label78,
                   w.Label80, w.Label83, w.Label46, w.Label50, w.Label54};
  c.periodos[2] = {w.Label28, w.Label38, w.Label39, w.Label40, w.Label41,
                   w.Label42, w.Label43, w.Label47, w.Label51, w.Label52};
  c.transferencias = {w.Label4, w.Label5, w.Label10, w.Label16, w.Label18, w.Label20, w.Label24};
  c.data = w.Label12;
  c.estoqueAnterior = w.Label13;
  c.quantidade = w.Label17;
  c.custoUnitario = w.lblCustoChegada;
  c.estoqueAtual = w.Label15;
  c.fornecedor = w.LblUltimaChegada;
  c.grafico = w.grVendas;
  return c;
}

long long CodigoReferencia(const TFormPrincipal& w) {
  const std::string digitos = TFormPrincipal::SoDigitos(w.lblCodigo->caption());
  return digitos.empty() || digitos.size() > 18 ? 0 : std::stoll(digitos);
}

void Acumular(ui::Label& celula, double valor, const char* formato) {
  celula.setCaption(FormatarNumero(TFormPrincipal::TextoParaValor(celula.caption()) + valor, formato));
}

void CalcularPercentuais(const CelulasRodape& c) {
  for (const auto& periodo : c.periodos) {
    periodo[CelulasRodape::Percentual]->setCaption("0,0");
    const double lucro = TFormPrincipal::TextoParaValor(periodo[CelulasRodape::Lucro]->caption());
    const double vendas = TFormPrincipal::TextoParaValor(periodo[CelulasRodape::Vendas]->caption());
    if (lucro != 0 && vendas != 0)
      periodo[CelulasRodape::Percentual]->setCaption(FormatarNumero(lucro / vendas * 100, kFormatoPercentual));
  }
}

void PreencherRodape(TFormPrincipal& janela) { preencherLoja(janela); }

void TFormPrincipal::ExibirRodape() {
  ui::dialogs().setWaitCursor(true);
  LimparRodape();
  // The chart lies in the working area, under the general footer's panel:
  // it shows with the main footer only.
  grVendas->setVisible(!panCompras->visible());
  const std::string lembrado = AIBVOQ.databaseName();
  try {
    if (cTotal->checked())
      preencherRede(*this);  // the connection does not move
    else
      stores::withDatabase(AIBVOQ, bancoDoRadio(*this), lembrado, [this] { PreencherRodape(*this); });
  } catch (...) {
    ui::dialogs().setWaitCursor(false);
    throw;
  }
  ui::dialogs().setWaitCursor(false);
}

void TFormPrincipal::AIBVOQAfterConnect(ui::Control&) {
  const CelulasRodape c = CelulasPrincipais(*this);
  bool falhou = false;
  std::string textos[3];
  for (int p = 0; p < 3; ++p) {
    const double vendas = TextoParaValor(c.periodos[p][CelulasRodape::Vendas]->caption());
    const double lucro = TextoParaValor(c.periodos[p][CelulasRodape::Lucro]->caption());
    if (vendas == 0) {
      falhou = true;
      break;
    }
    textos[p] = FormatarNumero(lucro / vendas * 100, kFormatoPercentual);
  }
  for (int p = 0; p < 3; ++p) c.periodos[p][CelulasRodape::Percentual]->setCaption(falhou ? "0,0" : textos[p]);
}

void TFormPrincipal::cBravonClick(ui::Control&) {}

void TFormPrincipal::cBravonMouseUp(ui::Control&, ui::MouseButton, ui::Shift, int, int) { ExibirRodape(); }

void TFormPrincipal::Button7KeyPress(ui::Control&, char32_t& Key) {
  if (Key != ui::kEnterChar) return;
  // Enter reloads the product instead of clicking the button.
  Key = 0;
  eData->setFocus();
}

}  // namespace workspace
