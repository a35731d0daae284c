/*
 * Searches for products as the clerk types and keeps the code of the one picked. Each change of
 * ePesquisa replaces result_, which Rows presents to the grid by reference, so a new search has
 * only to reset the current row and refresh. Enter, a double click and the button all end in
 * Choose, which stores the code and closes with modal::Ok; Esc closes with Cancel and leaves the
 * code at 0.
 */
#include "workspace/TFormPesquisa.h"

#include "ui/FormFile.h"
#include "workspace/NumberText.h"

namespace workspace {

// The products found, as the list shows them; read-only.
class TFormPesquisa::Rows : public ui::GridSource {
 public:
  // Keeps a reference, so every new result_ is seen without being handed over. The form declares
  // result_ before rows_, so it is built earlier and destroyed later than this object.
  explicit Rows(const ProductSearchResult& result) : result_(result) {}

  int rowCount() const override { return static_cast<int>(result_.rows.size()); }
  int currentRow() const override { return rowCount() ? current_ : -1; }
  // A row outside the list is ignored and the current one stays.
  void setCurrentRow(int row) override {
    if (row >= 0 && row < rowCount()) current_ = row;
  }
  std::string cellText(int row, const std::string& field) const override {
    if (row < 0 || row >= rowCount()) return {};
    const FoundProduct& p = result_.rows[static_cast<std::size_t>(row)];
    if (field == "Codigo") return std::to_string(p.code);
    if (field == "Nome") return p.name;
    if (field == "Fabricante") return p.maker;
    if (field == "Estoque") return FormatNumber(static_cast<double>(p.stock), "#,##0");
    if (field == "Preco30") return FormatNumber(p.price30, "#,##0.00");
    return {};
  }
  void setCellText(int, const std::string&, const std::string&) override {}
  // Needed after each search: with row 7 current in a list of 20, a new list of 3 would leave
  // Choose reading past its end.
  void reset() { current_ = 0; }

 private:
  const ProductSearchResult& result_;
  int current_ = 0;
};

TFormPesquisa::TFormPesquisa(db::Database& connection, const std::string& store)
    : ui::Form("FormPesquisa"), tra_(connection), qry_(tra_), rows_(std::make_unique<Rows>(result_)) {
  // Bound before the form file is loaded, because its controls refer to these handlers by name.
  bindHandler("ePesquisaChange", [this](ui::Control&) { Pesquisar(); });
  bindHandler("gProdutosDblClick", [this](ui::Control&) { Choose(); });
  bindHandler("btAbrirClick", [this](ui::Control&) { Choose(); });
  ui::loadForm(*this, ui::embeddedForm("TFormPesquisa"), "TFormPesquisa.form");
  txPesquisa = &label("txPesquisa");
  lblRegra = &label("lblRegra");
  lblRegra->setCaption(kSearchRule);
  ePesquisa = &edit("ePesquisa");
  gProdutos = &get<ui::DataGrid>("gProdutos");
  lblResultado = &label("lblResultado");
  btAbrir = &get<ui::Button>("btAbrir");
  btFechar = &get<ui::Button>("btFechar");
  setCaption(caption() + " - " + store);
  gProdutos->setSource(rows_.get());
  setShortcuts({
      {ui::Key::Escape, "Fecha a pesquisa; a janela principal fica como estava",
       [this](ui::Key& key) {
         key = ui::Key::None;
         setModalResult(ui::modal::Cancel);
       }},
      ui::Shortcut(ui::Key::Enter, "Na caixa de texto: com um só produto, abre-o; com mais, vai à lista",
                   [this](ui::Key& key) {
                     key = ui::Key::None;
                     // With no rows neither branch runs: the key is used up and the focus stays in
                     // the text field.
                     if (rows_->rowCount() == 1)
                       Choose();
                     else if (rows_->rowCount())
                       gProdutos->setFocus();
                   })
          .in("ePesquisa"),
      ui::Shortcut(ui::Key::Down, "Na caixa de texto: vai à lista dos produtos encontrados",
                   [this](ui::Key& key) {
                     // With an empty list the key is left as it is, unlike Enter above, which is
                     // cleared first.
                     if (!rows_->rowCount()) return;
                     key = ui::Key::None;
                     gProdutos->setFocus();
                   })
          .in("ePesquisa"),
      ui::Shortcut(ui::Key::Enter, "Na lista: abre o produto escolhido",
                   [this](ui::Key& key) {
                     key = ui::Key::None;
                     Choose();
                   })
          .in("gProdutos"),
  });
}

// The grid belongs to the base class and outlives rows_, so it must drop the pointer here.
TFormPesquisa::~TFormPesquisa() { gProdutos->setSource(nullptr); }

void TFormPesquisa::Pesquisar() {
  const std::vector<std::string> words = searchWords(ePesquisa->text());
  // Text without words runs no query and empties the list.
  result_ = words.empty() ? ProductSearchResult{} : searchProducts(qry_, words);
  rows_->reset();
  gProdutos->refresh();
  // The test for more matches comes before the count, since the rows held are then only part of
  // what was found and their number would mislead.
  if (words.empty())
    lblResultado->setCaption("");
  else if (result_.rows.empty())
    lblResultado->setCaption("Nenhum produto encontrado.");
  else if (result_.more)
    lblResultado->setCaption("Há mais produtos: digite mais palavras para ver os outros.");
  else
    lblResultado->setCaption(std::to_string(result_.rows.size()) +
                             (result_.rows.size() == 1 ? " produto encontrado." : " produtos encontrados."));
}

void TFormPesquisa::Choose() {
  const int row = rows_->currentRow();
  if (row < 0) return;
  // Copied out of the list before closing, so chosenCode() no longer depends on the current row.
  chosen_ = result_.rows[static_cast<std::size_t>(row)].code;
  setModalResult(ui::modal::Ok);
}

}  // namespace workspace
