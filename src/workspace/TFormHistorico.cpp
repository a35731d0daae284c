/*
 * Fills and shows the modal list of one product's calculations and merges the two sources the list
 * comes from. btHistoricoClick checks that a product is loaded and a store chosen, reads history
 * and log on that store's database, moving the connection there when it is elsewhere, and only
 * then creates the form. show() moves the entries into Rows, which the grid asks for text cell by
 * cell through cellOf, and draws the chart from those same entries.
 */
#include "workspace/TFormHistorico.h"

#include <stdexcept>

#include "platform/AsciiCase.h"
#include "stores/DatabaseSwitch.h"
#include "stores/StoreRegistry.h"
#include "ui/FormFile.h"
#include "ui/FrontEnd.h"
#include "workspace/Footer.h"
#include "workspace/NumberText.h"
#include "workspace/PriceHistory.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

// Rates and percentages; amounts as the footer writes them (kFormatValue).
constexpr const char* kFormatTaxa = "#,##0.00";

// The text of one cell of a calculation; amounts are empty where the store
// kept no values.
std::string cellOf(const CalculationEntry& e, const std::string& field) {
  // Date, user and origin are answered before the test for values, because an entry without values
  // still has them.
  if (field == "DataHora") return e.when.toString();
  if (field == "Usuario") return e.user;
  if (field == "Origem") return e.origin;
  if (!e.values) return "";
  const CalculationValues& v = *e.values;
  struct Amount {
    const char* field;
    double value;
    const char* picture;
  };
  // prices[0] to prices[5] fill the six price columns from AVista to Balcao2 in that order, so
  // prices[1] is the 30-day price that show() also plots.
  const Amount amounts[] = {
      {"NotaFiscal", v.noteFiscal, kFormatValue}, {"Pedido", v.pedido, kFormatValue},
      {"IPI", v.ipi, kFormatTaxa},                {"Frete", v.freight, kFormatTaxa},
      {"ICMS", v.icmsInput, kFormatTaxa},       {"ValorFabrica", v.valueFactory, kFormatValue},
      {"Custo", v.custo, kFormatValue},           {"AVista", v.prices[0], kFormatValue},
      {"Dias30", v.prices[1], kFormatValue},      {"Dias3060", v.prices[2], kFormatValue},
      {"Dias306090", v.prices[3], kFormatValue},  {"Balcao1", v.prices[4], kFormatValue},
      {"Balcao2", v.prices[5], kFormatValue},     {"Lucro", v.lucro, kFormatTaxa},
  };
  for (const Amount& a : amounts)
    if (field == a.field) return FormatNumber(a.value, a.picture);
  // A field name that is not in the table gives an empty cell, not an error.
  return "";
}

}  // namespace

class TFormHistorico::Rows : public ui::GridSource {
 public:
  std::vector<CalculationEntry> entries;
  int current = 0;

  int rowCount() const override { return static_cast<int>(entries.size()); }
  // -1 stands for "no row": current stays 0 in an empty list, where row 0 does not exist.
  int currentRow() const override { return entries.empty() ? -1 : current; }
  void setCurrentRow(int row) override {
    // Rows count from 0 but the message counts from 1: asking for row 5 of a list of five is
    // refused as "no calculation 6".
    if (row < 0 || row >= rowCount()) throw std::out_of_range("no calculation " + std::to_string(row + 1));
    current = row;
  }
  std::string cellText(int row, const std::string& field) const override {
    if (row < 0 || row >= rowCount()) return "";
    return cellOf(entries[static_cast<std::size_t>(row)], field);
  }
  void setCellText(int, const std::string&, const std::string&) override {
    throw std::runtime_error("o histórico não pode ser alterado");
  }
};

TFormHistorico::TFormHistorico() : ui::Form("FormHistorico"), rows_(std::make_unique<Rows>()) {
  // The controls come from the form file, so the lookups below work only after it is loaded.
  ui::loadForm(*this, ui::embeddedForm("TFormHistorico"), "TFormHistorico.form");
  lblProduto = &label("lblProduto");
  lblLoja = &label("lblLoja");
  lblAviso = &label("lblAviso");
  grCalculos = &get<ui::DataGrid>("grCalculos");
  grCustoPreco = &get<ui::LineChart>("grCustoPreco");
  btFechar = &get<ui::Button>("btFechar");
  setShortcuts({{ui::Key::Escape, "Fecha o histórico", [this](ui::Key& key) {
                   key = ui::Key::None;
                   setModalResult(ui::modal::Cancel);
                 }}});
}

// rows_ is a member and is destroyed before the ui::Form base, which owns the grid; without this
// the grid would briefly point at a source already gone.
TFormHistorico::~TFormHistorico() {
  // The grid lets go of the rows before they go.
  grCalculos->setSource(nullptr);
}

const std::vector<CalculationEntry>& TFormHistorico::entries() const { return rows_->entries; }

void TFormHistorico::show(const std::string& produto, const std::string& loja,
                             std::vector<CalculationEntry> entries, const std::string& historyRefused) {
  lblProduto->setCaption(produto);
  lblLoja->setCaption("Loja: " + loja);
  // The entries are in place and the current row is back on the newest one before the grid
  // receives the source.
  rows_->entries = std::move(entries);
  rows_->current = 0;
  grCalculos->setSource(rows_.get());

  std::vector<std::string> labels;
  ui::LineChart::Series custo{"Custo", {}}, preco{"30 dias", {}};
  // Walked backwards, so the chart runs from oldest to newest. An entry without values is skipped
  // for the labels and both series alike, which keeps the three lists the same length: March with
  // values, February without and January with values give the labels January, March.
  for (auto e = rows_->entries.rbegin(); e != rows_->entries.rend(); ++e) {
    if (!e->values) continue;
    labels.push_back(e->when.date.toShortString());
    custo.values.push_back(e->values->custo);
    preco.values.push_back(e->values->prices[1]);
  }
  grCustoPreco->setData(std::move(labels), {std::move(custo), std::move(preco)});
  // The note tells why older calculations have no values, when there are
  // such, and why there is no price history when the database refused it.
  bool withoutValues = false;
  for (const CalculationEntry& e : rows_->entries) withoutValues = withoutValues || !e.values;
  if (!historyRefused.empty())
    lblAviso->setCaption("Sem histórico de preços neste banco (" + historyRefused +
                         "): a lista mostra o registro de cálculos da loja.");
  else
    lblAviso->setCaption(
        "A loja guarda os valores só do último cálculo de cada código; os anteriores mostram a data e o usuário.");
  // The caption is set in either case, but shows only when it explains something; an empty list
  // from a database that has the price history leaves it hidden.
  lblAviso->setVisible(withoutValues || !historyRefused.empty());
}

// Both lists must be newest first, since back() is taken as the oldest row. With history at 10:00
// and 9:00 and log lines at 10:00, 9:00 and 8:00, only the 8:00 line is added: the comparison is
// strict, so a line of the same moment as the oldest row is not listed twice.
std::vector<CalculationEntry> withOlderLog(std::vector<CalculationEntry> history,
                                           std::vector<CalculationEntry> log) {
  // An empty history has no back() to read, and the log alone is then the whole list.
  if (history.empty()) return log;
  const platform::DateTime oldest = history.back().when;
  for (CalculationEntry& e : log)
    if (e.when < oldest) history.push_back(std::move(e));
  return history;
}

void TFormPrincipal::btHistoricoClick(ui::Control&) {
  const long long codigo = CodeTyped();
  if (!workspace::state().ProdutoCarregado || codigo <= 0) {
    ui::dialogs().information("Carregue um produto antes do histórico.");
    return;
  }
  const int loja = stores::storeIndex(eLojas->text());
  // A negative index must stop here: the cast to size_t below would turn it into a huge position
  // in storePaths.
  if (loja < 0) {
    ui::dialogs().error("Escolha uma loja");
    return;
  }
  // Read from the database of the store the window shows, wherever the
  // connection happens to be; it goes back there afterwards (a copy of its
  // name: the connection's own changes with the switch).
  const std::string dbName = workspace::state().storePaths[static_cast<std::size_t>(loja)];
  const std::string remembered = AIBVOQ.databaseName();
  std::vector<CalculationEntry> historico;
  std::string refused;
  const auto read = [&] {
    // This comes first because its answer decides what is read: an empty text means the price
    // history can be read and joined with the log, any other text leaves the log alone and later
    // becomes the window's note.
    refused = preparePriceHistory(AIBVOQ);
    std::vector<CalculationEntry> log = readCalculationHistory(Qry_Geral, Tra_Geral, codigo);
    historico = refused.empty() ? withOlderLog(readPriceHistory(Qry_Geral, Tra_Geral, codigo), std::move(log))
                                : std::move(log);
  };
  if (platform::sameAsciiText(remembered, dbName))
    read();
  else
    stores::withDatabase(AIBVOQ, dbName, remembered, read);

  // Created only after the reading is over; the window works on the entries moved into it and
  // needs no connection while it is open.
  TFormHistorico history;
  history.show(std::to_string(codigo) + " - " + lblProduto->caption(), eLojas->text(), std::move(historico),
               refused);
  history.showModal();
}

}  // namespace workspace
