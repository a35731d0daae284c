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

const char* const kSqlSalesFooter = R"(select m.data, p.codigo, m.tipo_pedido as tipo, p.tipo_pagamento as pag,
  sum(p.quantidade) as quant,
  sum(p.quantidade * p.valor_unitario) as vendas,
  sum(p.quantidade * (p.valor_unitario - p.custo)) as lucro
from pedidos_mestre m
  join pedidos_produtos p on p.cod_pedido = m.pedido
where m.data >= :Desde and p.codigo_referencia = :Codigo
group by m.data, p.codigo, m.tipo_pedido, p.tipo_pagamento)";

const char* const kSqlArrivalFooter = R"(select er.data, er.quantidade as quant, e.obs, e.fornecedor, er.estoque_anterior,
  e.valor_unitario
from entradaresumo er
  join entradas e on e.codpro = er.id
where er.id = :codigo and e.data = er.data and e.quant = er.quantidade)";

namespace {

using platform::Date;

// What the footer fill is for: one store, or one store of the chain's
// total (its arrival counts only when it is the chain's latest).
enum class Filling { Loja, Chain };

using Venda = SaleFooter;

// A cell's value while the rows are added: read from its text once, kept as
// the number its text would read back after every addition, written once.
struct FooterCell {
  ui::Label* label = nullptr;
  const char* format = kFormatQuantity;
  double valor = 0;
  bool changed = false;

  void read(ui::Label* r, const char* f) {
    label = r;
    format = f;
    valor = r ? TFormPrincipal::TextoParaValor(r->caption()) : 0;
  }
  // Quantities are whole numbers: their text reads back exactly, so the
  // sum needs no rounding. Amounts are rounded as their text shows them
  // (two decimals, half away from zero on the shortest decimal form): the
  // number the text would read back as, without writing the text.
  void add(double v) {
    valor = format == kFormatQuantity ? valor + v : platform::roundedShortestDecimal(valor + v, 2);
    changed = true;
  }
  void define(double v) {
    valor = v;
    changed = true;
  }
  void write() const {
    if (changed && label) label->setCaption(FormatNumber(valor, format));
  }
};

int columnOfFamily(Familia f) {
  switch (f) {
    case Familia::Normal: return CellsFooter::Normal;
    case Familia::T50000: return CellsFooter::T50000;
    case Familia::T60000: return CellsFooter::T60000;
    case Familia::T70000: return CellsFooter::T70000;
    case Familia::T80000: return CellsFooter::T80000;
    case Familia::Nenhuma: break;
  }
  return -1;
}

// The sales of every row summed into the period, transfer and month cells,
// and the chart.
void addSales(const CellsFooter& c, const std::vector<Venda>& vendas, Date today_) {
  FooterCell periods[3][9];
  for (int p = 0; p < 3; ++p)
    for (int col = 0; col < 9; ++col)
      periods[p][col].read(c.periods[p][col], col >= CellsFooter::Vendas ? kFormatValue : kFormatQuantity);
  FooterCell transfers[7];
  for (int col = 0; col < 7; ++col) transfers[col].read(c.transfers[col], kFormatQuantity);
  std::vector<double> months;
  if (c.chartControl) {
    NameMonths(*c.chartControl, today_);
    for (const auto& bar : c.chartControl->bars()) months.push_back(bar.value);
  }

  const long todaySerial = today_.serial();
  for (const Venda& v : vendas) {
    const long age = todaySerial - v.data.serial();
    const bool transfer = v.tipo == "TRANSFERENCIA";
    const int columnName = columnOfFamily(FamilyOfCode(v.codigo));
    for (int p = 0; p < 3; ++p) {
      if (age > kLimitsPeriods[p]) continue;
      if (!transfer && columnName >= 0) periods[p][columnName].add(v.quant);
      if (v.pag == 1 && !transfer) periods[p][CellsFooter::AVista].add(v.quant);
      periods[p][CellsFooter::Vendas].add(v.vendas);
      periods[p][CellsFooter::Lucro].add(v.lucro);
    }
    if (transfer && columnName >= 0) transfers[columnName].add(v.quant);
    if (!transfer && columnName >= 0)
      if (const int month = MonthOfChart(today_, v.data); month >= 0 && month < static_cast<int>(months.size()))
        months[static_cast<std::size_t>(month)] += v.quant;
  }
  // The totals: a period's five family cells (not the cash cell); the
  // transfers' six cells.
  for (auto& period : periods) {
    double total = 0;
    for (int col = CellsFooter::Normal; col <= CellsFooter::T80000; ++col) total += period[col].valor;
    if (!vendas.empty()) period[CellsFooter::Total].define(total);
  }
  double totalTransfers = 0;
  for (int col = 0; col < 6; ++col) totalTransfers += transfers[col].valor;
  if (!vendas.empty()) transfers[6].define(totalTransfers);

  for (auto& period : periods)
    for (const FooterCell& cell_ : period) cell_.write();
  for (const FooterCell& cell_ : transfers) cell_.write();
  if (c.chartControl) {
    auto chartBars = c.chartControl->bars();
    for (std::size_t i = 0; i < chartBars.size() && i < months.size(); ++i) chartBars[i].value = months[i];
    c.chartControl->setBars(std::move(chartBars));
  }
}

// The last arrival. In the chain's total the latest arrival of the stores
// added so far is shown.
void showArrival(TFormPrincipal& w, const std::optional<ArrivalFooter>& chegada, Filling mode) {
  const bool showing = !w.Label12->caption().empty();
  if (!chegada) {
    if (mode == Filling::Loja || !showing) {
      w.Label12->setCaption("");
      w.Label13->setCaption("");
      w.lblCustoChegada->setCaption("");
      w.LblUltimaChegada->setCaption("Não houve lançamentos desse código");
    }
    return;
  }
  bool show = true;
  if (mode == Filling::Chain && showing) {
    try {
      show = chegada->data > Date::parseShort(w.Label12->caption());
    } catch (const std::invalid_argument&) {
      show = true;
    }
  }
  if (!show) return;
  w.Label12->setCaption(chegada->data.toShortString());
  w.eDataEntrada->setDate(chegada->data);
  w.Label13->setCaption(std::to_string(chegada->stockPrevious));
  w.LblUltimaChegada->setCaption(chegada->fornecedor.empty() ? chegada->obs : chegada->fornecedor);
  w.Label17->setCaption(chegada->quant);
  w.lblCustoChegada->setCaption(chegada->costUnitario ? FormatNumber(*chegada->costUnitario, kFormatValue) : "");
}

// The chain's stock: each store's current stock of the reference product
// added to Label15.
void addStock(TFormPrincipal& w, const std::optional<long long>& estoque) {
  if (!estoque) return;
  const double sum = TFormPrincipal::TextoParaValor(w.Label15->caption()) + static_cast<double>(*estoque);
  w.Label15->setCaption(FormatNumber(sum, kFormatQuantity));
}

// One store's footer, read on the connection and shown.
void fillStore(TFormPrincipal& w) {
  if (w.CodeTyped() <= 0) return;
  const long long reference = CodeReference(w);
  const Date today_ = Date::today();
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas");
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas nos últimos 366 dias");
  const std::vector<Venda> vendas = ReadSalesFooter(w.Qry_Geral, w.Tra_Geral, reference, today_);
  w.MostrarStatus("Rodapé.... Mostrando valores");
  const CellsFooter cells = CellsMain(w);
  addSales(cells, vendas, today_);
  w.MostrarStatus("Rodapé... Última Chegada e estoque");
  showArrival(w, ReadArrivalFooter(w.Qry_Geral, w.Tra_Geral, reference), Filling::Loja);
  if (w.panCompras->visible()) CopyForBlock(w, reference);
  w.Panel1->setVisible(false);
  CalculatePercentages(cells);
}

// The chain's total: the thirteen stores read at the same time, each on a
// connection of its own (the window's stays where it is), and added into
// the cells in registry order, each store as soon as it and the stores
// before it are read, as one store after the other would add them. A store
// that cannot be read adds nothing; the others are shown and the first
// failure, in registry order, is passed on.
void fillChain(TFormPrincipal& w) {
  if (w.CodeTyped() <= 0) return;
  const long long reference = CodeReference(w);
  const Date today_ = Date::today();
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas");
  w.MostrarStatus("Rodapé.... Colhendo informações de Vendas nos últimos 366 dias");
  const auto& paths = workspace::state().storePaths;
  const CellsFooter cells = CellsMain(w);
  std::exception_ptr failure;
  bool showing = false;
  ReadStoresAtSameTime(std::vector<std::string>(paths.begin(), paths.end()), w.AIBVOQ.params(), reference,
                       today_, [&](std::size_t, const ReadingOfStore& loja) {
                         if (!showing) {
                           w.MostrarStatus("Rodapé.... Mostrando valores");
                           showing = true;
                         }
                         if (loja.failure) {
                           if (!failure) failure = loja.failure;
                           return;
                         }
                         addSales(cells, loja.reading.vendas, today_);
                         showArrival(w, loja.reading.chegada, Filling::Chain);
                         addStock(w, loja.reading.estoque);
                       });
  w.Panel1->setVisible(false);
  CalculatePercentages(cells);
  if (failure) std::rethrow_exception(failure);
}

// The database of the store whose footer radio button is checked; the one
// the connection is on when no store's button is.
std::string databaseOfRadio(const TFormPrincipal& w) {
  for (int i = 0; i < stores::kStoreCount; ++i)
    if (w.get<ui::RadioButton>(std::string(stores::kStores[i].radio)).checked())
      return workspace::state().storePaths[i];
  return w.AIBVOQ.databaseName();
}

}  // namespace

Familia FamilyOfCode(long long codigo) {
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

CellsFooter CellsMain(TFormPrincipal& w) {
  CellsFooter c;
  c.periods[0] = {w.Label32, w.Label33, w.Label34, w.Label35, w.Label36,
                   w.Label37, w.Label53, w.Label45, w.Label49, w.Label55};
  c.periods[1] = {w.Label73, w.Label74, w.Label75, w.Label77, w.Label78,
                   w.Label80, w.Label83, w.Label46, w.Label50, w.Label54};
  c.periods[2] = {w.Label28, w.Label38, w.Label39, w.Label40, w.Label41,
                   w.Label42, w.Label43, w.Label47, w.Label51, w.Label52};
  c.transfers = {w.Label4, w.Label5, w.Label10, w.Label16, w.Label18, w.Label20, w.Label24};
  c.data = w.Label12;
  c.stockPrevious = w.Label13;
  c.quantidade = w.Label17;
  c.costUnitario = w.lblCustoChegada;
  c.stockCurrent = w.Label15;
  c.fornecedor = w.LblUltimaChegada;
  c.chartControl = w.grVendas;
  return c;
}

long long CodeReference(const TFormPrincipal& w) {
  const std::string digits = TFormPrincipal::SoDigitos(w.lblCodigo->caption());
  return digits.empty() || digits.size() > 18 ? 0 : std::stoll(digits);
}

void Accumulate(ui::Label& cell_, double valor, const char* format) {
  cell_.setCaption(FormatNumber(TFormPrincipal::TextoParaValor(cell_.caption()) + valor, format));
}

void CalculatePercentages(const CellsFooter& c) {
  for (const auto& period : c.periods) {
    period[CellsFooter::Percentage]->setCaption("0,0");
    const double lucro = TFormPrincipal::TextoParaValor(period[CellsFooter::Lucro]->caption());
    const double vendas = TFormPrincipal::TextoParaValor(period[CellsFooter::Vendas]->caption());
    if (lucro != 0 && vendas != 0)
      period[CellsFooter::Percentage]->setCaption(FormatNumber(lucro / vendas * 100, kFormatPercentage));
  }
}

void PreencherRodape(TFormPrincipal& mainWindow) { fillStore(mainWindow); }

void TFormPrincipal::ExibirRodape() {
  ui::dialogs().setWaitCursor(true);
  LimparRodape();
  // The chart lies in the working area, under the general footer's panel:
  // it shows with the main footer only.
  grVendas->setVisible(!panCompras->visible());
  const std::string remembered = AIBVOQ.databaseName();
  try {
    if (cTotal->checked())
      fillChain(*this);  // the connection does not move
    else
      stores::withDatabase(AIBVOQ, databaseOfRadio(*this), remembered, [this] { PreencherRodape(*this); });
  } catch (...) {
    ui::dialogs().setWaitCursor(false);
    throw;
  }
  ui::dialogs().setWaitCursor(false);
}

void TFormPrincipal::AIBVOQAfterConnect(ui::Control&) {
  const CellsFooter c = CellsMain(*this);
  bool failed = false;
  std::string textList[3];
  for (int p = 0; p < 3; ++p) {
    const double vendas = TextoParaValor(c.periods[p][CellsFooter::Vendas]->caption());
    const double lucro = TextoParaValor(c.periods[p][CellsFooter::Lucro]->caption());
    if (vendas == 0) {
      failed = true;
      break;
    }
    textList[p] = FormatNumber(lucro / vendas * 100, kFormatPercentage);
  }
  for (int p = 0; p < 3; ++p) c.periods[p][CellsFooter::Percentage]->setCaption(failed ? "0,0" : textList[p]);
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
