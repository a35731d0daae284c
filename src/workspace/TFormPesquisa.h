#pragma once
// The product search window ("Pesquisar produto") of the code field: the
// clerk types part of a name or maker (workspace/ProductSearch.h) and the
// list shows, for the window's store, code, name, maker, stock and 30-day
// price. Enter in the list, a double click on a row, or "Abrir" chooses the
// product (modal::Ok, chosenCode()); Esc or "Fechar" closes without one.
//
// Keys: typing in ePesquisa searches again; Enter there chooses the product
// when the list holds just one, else moves to the list (Down too); Esc
// anywhere closes. The search's rule (kSearchRule) stands under the field. The window reads through a transaction of its
// own on the main window's connection and writes nothing.
#include <memory>
#include <string>

#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "workspace/ProductSearch.h"

namespace db {
class Database;
}

namespace workspace {

class TFormPesquisa : public ui::Form {
 public:
  // `connection` is on the database of `store`; the caption names the store.
  TFormPesquisa(db::Database& connection, const std::string& store);
  ~TFormPesquisa() override;

  ui::Label *txPesquisa, *lblRegra;
  ui::Edit* ePesquisa;
  ui::DataGrid* gProdutos;
  ui::Label* lblResultado;
  ui::Button *btAbrir, *btFechar;

  // Searches for the text of ePesquisa and shows what it found.
  void Pesquisar();
  // The product of the list's current row, chosen: the window closes with
  // modal::Ok. Nothing happens when the list is empty.
  void Choose();

  // The code chosen, 0 before a choice.
  long long chosenCode() const { return chosen_; }
  const ProductSearchResult& result() const { return result_; }

 private:
  class Rows;

  db::Transaction tra_;
  db::Query qry_;
  ProductSearchResult result_;
  std::unique_ptr<Rows> rows_;
  long long chosen_ = 0;
};

}  // namespace workspace
