/*
 * Shows the same purchase calculated for several stores side by side in a read-only grid. The form
 * keeps the finished WhatIfSheet list and a Cells source that reads from it; the constructor fills
 * the labels, builds one column per sheet and connects the source. The grid then asks Cells for
 * each text by row number and column field, where the field is either the heading column or a
 * store code. Nothing is calculated here.
 */
#include "pricing/TFormLojas.h"

#include <algorithm>

#include "ui/FormFile.h"
#include "ui/Utf8Text.h"

namespace pricing {

namespace {

// Field name of the first column. It shares one namespace with the store codes, so it must differ
// from all of them.
constexpr const char* kFigure = "Figura";
// The first column's heading: its rows name the calculation's fields.
constexpr const char* kFigureTitle = "Campo do cálculo";
constexpr const char* kErrorLabel = "Erro";

// The labels of the purchase fields in the line that names the purchase.
struct PurchaseLabel {
  const char* field;
  const char* label;
};
constexpr PurchaseLabel kPurchaseLabels[] = {
    {"eDolarEntrada", "Dólar"},  {"eDolarEntradaCalculado", "Dólar calc."}, {"eNF", "NF"},
    {"ePedido", "Pedido"},       {"eIPI_Entrada", "IPI"},                   {"eSubstituicao", "ST"},
    {"ePIS_Entrada", "PIS"},     {"eCofins_Entrada", "Cofins"},             {"eFrete", "Frete"},
    {"eICMS_Entrada", "ICMS"},   {"VlCalculado2", "30 dias"},
};

// Follows the order of request.sets and skips fields without a label: ePedido "100" and
// eIPI_Entrada "5" give "Compra:  Pedido 100  IPI 5".
std::string purchaseLine(const WhatIfRequest& request) {
  std::string line = "Compra:";
  for (const auto& [field, text] : request.sets)
    for (const PurchaseLabel& p : kPurchaseLabels)
      if (field == p.field) line += std::string("  ") + p.label + " " + text;
  return line;
}

}  // namespace

// The table: one row per figure, one column per sheet; read-only.
class TFormLojas::Cells : public ui::GridSource {
 public:
  // Keeps a reference, so the sheets must outlive this object. The error test is made once, which
  // means the sheets must not change afterwards.
  explicit Cells(const std::vector<WhatIfSheet>& sheets) : sheets_(sheets) {
    withError_ = std::any_of(sheets.begin(), sheets.end(), [](const WhatIfSheet& s) { return !s.error.empty(); });
  }

  // The extra last row exists only when at least one sheet has an error.
  int rowCount() const override { return static_cast<int>(sideBySideRows().size()) + (withError_ ? 1 : 0); }
  int currentRow() const override { return current_; }
  void setCurrentRow(int row) override {
    if (row >= 0 && row < rowCount()) current_ = row;
  }
  std::string cellText(int row, const std::string& field) const override {
    const auto& rows = sideBySideRows();
    if (row < 0 || row >= rowCount()) return {};
    // The error row sits just past the figures, so its index equals rows.size() and must never be
    // used on rows.
    const bool errorRow = static_cast<std::size_t>(row) == rows.size();
    if (field == kFigure) return errorRow ? kErrorLabel : rows[static_cast<std::size_t>(row)].label;
    for (const WhatIfSheet& s : sheets_) {
      if (s.store != field) continue;
      // Only the first line of the reason fits a cell; without a line break find gives npos and
      // the whole text is returned.
      if (errorRow) return s.error.substr(0, s.error.find('\n'));
      return s.field(rows[static_cast<std::size_t>(row)].field);
    }
    return {};
  }
  void setCellText(int, const std::string&, const std::string&) override {}

 private:
  const std::vector<WhatIfSheet>& sheets_;
  bool withError_ = false;
  int current_ = 0;
};

// cells_ is built from the member sheets_, not from the parameter, which has been moved from by
// then.
TFormLojas::TFormLojas(std::vector<WhatIfSheet> sheets, const std::string& store, const WhatIfRequest& request)
    : ui::Form("FormLojas"), sheets_(std::move(sheets)), cells_(std::make_unique<Cells>(sheets_)) {
  setShortcuts({{ui::Key::Escape, "Fecha a comparação das lojas", [this](ui::Key& key) {
                   key = ui::Key::None;
                   setModalResult(ui::modal::Cancel);
                 }}});
  ui::loadForm(*this, ui::embeddedForm("TFormLojas"), "TFormLojas.form");
  lblProduto = &label("lblProduto");
  lblCompra = &label("lblCompra");
  lblLoja = &label("lblLoja");
  gLojas = &get<ui::DataGrid>("gLojas");
  btFechar = &get<ui::Button>("btFechar");

  std::string product;
  // Takes the name from the first sheet that found the product; if none did, only the code is
  // shown.
  for (const WhatIfSheet& s : sheets_)
    if (s.found && product.empty()) product = s.product;
  lblProduto->setCaption(std::to_string(request.code) + "  " + product);
  lblCompra->setCaption(purchaseLine(request));
  lblLoja->setCaption(std::string(kMark) + "a loja desta janela: " + store + ". Nada é gravado.");

  std::vector<ui::GridColumn> columns;
  ui::GridColumn figure;
  figure.field = kFigure;
  figure.title = kFigureTitle;
  figure.width = 120;
  figure.readOnly = true;
  columns.push_back(figure);
  for (const WhatIfSheet& s : sheets_) {
    ui::GridColumn c;
    // The store code doubles as the column's field name, by which cellText finds the sheet again.
    c.field = s.store;
    const bool own = s.store == store;
    c.title = (own ? std::string(kMark) : std::string()) + s.store;
    // Each title whole (at most 9 pixels a character); the thirteen
    // columns scroll on a narrow screen.
    c.width = std::max(own ? 96 : 80, 9 * ui::utf8::length(c.title) + 8);
    c.readOnly = true;
    c.alignment = ui::Align::Right;
    columns.push_back(c);
  }
  gLojas->setColumns(std::move(columns));
  gLojas->setSource(cells_.get());
}

// Members are destroyed before the base form, so the grid is detached while cells_ still exists.
TFormLojas::~TFormLojas() { gLojas->setSource(nullptr); }

}  // namespace pricing
