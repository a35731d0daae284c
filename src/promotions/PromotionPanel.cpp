// The promotion panel: the five boxes with their insert and delete paths
// and couplings, the mouse-down rule, the code labels, disabling and
// enabling the panel, and filling the promotion row at a product load.
#include "promotions/PromotionPanel.h"

#include <string>
#include <vector>

#include "db/Restart.h"
#include "platform/Utf8.h"
#include "promotions/PromotionStatements.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/Form.h"
#include "workspace/Footer.h"
#include "workspace/NumberText.h"
#include "workspace/ProcessState.h"
#include "workspace/PromotionTables.h"
#include "workspace/TFormPrincipal.h"

namespace promotions {

using workspace::FieldTable;
using workspace::TablePromotion;
using workspace::TablesPromotion;
using workspace::TFormPrincipal;

namespace {

// Finds a table's entry by its name, such as "50000". An unknown name is a programming error and
// throws rather than giving a default entry.
const TablePromotion& tabela(const std::string& nome) {
  for (const TablePromotion& t : TablesPromotion())
    if (t.nome == nome) return t;
  throw std::logic_error("no promotion table " + nome);
}

// Switches the price and quantity fields of one table together; the box and the code label are
// left to the caller.
void enableFields(TFormPrincipal& w, const TablePromotion& t, bool enable) {
  for (const auto* fieldList : {&t.prices, &t.quantities})
    for (const FieldTable& c : *fieldList) w.control(c.fieldName).setEnabled(enable);
}

// Copies the product's prices and quantities into a new Tabela row. Reading and writing share
// Qry_Geral, so the values go into local variables before the query is restarted for the insert.
void insert(TFormPrincipal& w, const TablePromotion& t, const std::string& codigo) {
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "select codigo, Bravon1, Bravon2, Bravon3, Bravon4, quant1, quant2, quant3, quant4, Codigo_Referencia "
      "from Produtos where Codigo = :Codigo");
  w.Qry_Geral.param("Codigo").setString(codigo);
  w.Qry_Geral.open();
  // A code without a product row gives zero prices and quantities.
  double valor[4] = {};
  long long quant[4] = {};
  long long reference = 0;
  if (!w.Qry_Geral.eof()) {
    for (int i = 0; i < 4; ++i) {
      // Columns are numbered from 1 and the arrays from 0: Bravon1 goes through valor[0] into
      // Valor1, and quant4 through quant[3] into Quant4.
      valor[i] = w.Qry_Geral.field("Bravon" + std::to_string(i + 1)).asDouble();
      quant[i] = w.Qry_Geral.field("quant" + std::to_string(i + 1)).asInt();
    }
    reference = w.Qry_Geral.field("Codigo_Referencia").asInt();
  }
  db::restart(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "insert into Tabela (Quant1, Quant2, Quant3, Quant4, Valor1, Valor2, Valor3, Valor4, Codigo, Promocao, "
      "CodRef, loja) values (:Quant1, :Quant2, :Quant3, :Quant4, :Valor1, :Valor2, :Valor3, :Valor4, :Codigo, "
      ":Promocao, :CodRef, :loja)");
  for (int i = 0; i < 4; ++i) {
    w.Qry_Geral.param("Quant" + std::to_string(i + 1)).setInt(quant[i]);
    w.Qry_Geral.param("Valor" + std::to_string(i + 1)).setDouble(valor[i]);
  }
  w.Qry_Geral.param("Codigo").setString(codigo);
  w.Qry_Geral.param("Promocao").setString(t.nome);
  w.Qry_Geral.param("CodRef").setInt(reference);
  // The row carries the fixed store kStoreOfRecords, not the store shown in eLojas.
  w.Qry_Geral.param("loja").setString(std::string(stores::kStoreOfRecords));
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();
}

void remove(TFormPrincipal& w, const TablePromotion& t, const std::string& codigo) {
  try {
    db::restart(w.Qry_Geral, w.Tra_Geral);
    const std::string cod80 = w.Label118->caption();
    // Only a seven-character caption in Label118 is taken as a code. Otherwise the 60000 table is
    // deleted alone, by the single-code statement.
    if (t.nome == "60000" && platform::utf8Length(cod80) == 7) {
      // The 80000 table follows the 60000 one out.
      w.Qry_Geral.setSql("delete from Tabela Where Codigo in (:Codigo, :Cod80)");
      w.Qry_Geral.param("Cod80").setString(cod80);
    } else {
      w.Qry_Geral.setSql("delete from Tabela where Codigo = :Codigo");
    }
    w.Qry_Geral.param("Codigo").setString(codigo);
    w.Qry_Geral.execute();
    w.Tra_Geral.commit();
  } catch (...) {
    // The delete path reports nothing (a code label without a code, a lost
    // connection): the fields are disabled all the same.
    try {
      // The rollback can fail too, for instance on a lost connection; its exception is swallowed
      // so that the caller still gets to disable the fields.
      w.Tra_Geral.rollback();
    } catch (...) {
    }
  }
}

}  // namespace

// Works on its own query and transaction, apart from the Qry_Geral pair used by the other methods
// here. A single row found is enough for true.
bool ProdutoEmPromocao(TFormPrincipal& w, long long codigo) {
  db::restartForReading(w.qry_Geral2, w.tra_Geral2);
  w.qry_Geral2.setSql(kInPromotion);
  w.qry_Geral2.param("Codigo").setInt(codigo);
  w.qry_Geral2.open();
  const bool inPromotion = !w.qry_Geral2.eof();
  w.qry_Geral2.close();
  return inPromotion;
}

void ClickTable(TFormPrincipal& w, const TablePromotion& t) {
  // This flag decides whether a box change may write. CarregarPromocoes and AtivarPromocoes clear
  // it, so box changes they make cannot alter Tabela through here; a mouse press sets it again.
  if (!workspace::state().ProdutoCarregado) return;
  w.MostrarStatus("Gravando dados na loja " + w.eLojas->text() + t.legend);
  const std::string codigo = w.label(t.codeLabel).caption();
  // Both conditions are needed to insert. A checked box whose label holds no seven-character code
  // takes the other branch, which deletes and disables the fields.
  if (w.check(t.box).checked() && platform::utf8Length(codigo) == 7) {
    insert(w, t, codigo);
    enableFields(w, t, true);
    // Checking 50000 also checks the 80000 box, while clearing either 50000 or 60000 clears it.
    // Checking 60000 does not touch it.
    if (t.nome == "50000") {
      w.Label84->setEnabled(true);
      w.cb80000->setChecked(true);
    }
  } else {
    remove(w, t, codigo);
    enableFields(w, t, false);
    if (t.nome == "50000" || t.nome == "60000") w.cb80000->setChecked(false);
  }
  w.Panel1->setVisible(false);
}

// The name is looked up before ClickTable tests the loaded flag, so a wrong name throws even when
// the click would be ignored.
void tableBoxClick(TFormPrincipal& w, const std::string& table) { ClickTable(w, tabela(table)); }

// A mouse press on a box: the click that follows is a person's and acts.
void tableBoxMouseDown(TFormPrincipal&) { workspace::state().ProdutoCarregado = true; }

// A code label (in the row or in a block of the general footer): the code
// the clicked label shows into eCodigo, so Enter loads the table product.
// A block's label shows its store's code; the row's labels are empty while
// the general footer shows.
void codeLabelClick(TFormPrincipal& w, const ui::Control& label) {
  w.eCodigo->setText(label.caption());
  w.eCodigo->setFocus();
}

// Clears the boxes one by one and takes their codes out of Tabela. The caller must have set
// ProdutoCarregado, as eAutomaticoClick does; otherwise ClickTable returns at once and nothing is
// deleted.
void DesativarPromocoes(TFormPrincipal& w) {
  for (const TablePromotion& t : TablesPromotion()) {
    ui::CheckBox& box = w.check(t.box);
    // The box must be cleared before the call, since ClickTable reads its state to choose between
    // insert and remove.
    box.setChecked(false);
    ClickTable(w, t);
    box.setEnabled(false);
    w.control(t.codeLabel).setEnabled(false);
  }
  for (const std::string& fieldName : workspace::FieldsOfLine()) w.control(fieldName).setEnabled(false);
}

// Only makes the controls usable again: it checks no box and writes no row, so tables removed by
// DesativarPromocoes stay out until their boxes are clicked.
void AtivarPromocoes(TFormPrincipal& w) {
  workspace::state().ProdutoCarregado = false;
  for (const TablePromotion& t : TablesPromotion()) {
    for (const auto* fieldList : {&t.prices, &t.quantities})
      for (const FieldTable& c : *fieldList) w.control(c.fieldName).setEnabled(true);
    w.control(t.box).setEnabled(true);
    w.control(t.codeLabel).setEnabled(true);
  }
}

void CarregarPromocoes(TFormPrincipal& w) {
  struct Linha {
    long long codigo;
    double bravon[4];
    long long quant[4];
    long long estoque;
  };
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(kProductsOfReference);
  w.Qry_Geral.param("Codigo").setInt(workspace::CodeReference(w));
  w.Qry_Geral.open();
  // All rows are read into memory and the query is closed before the controls are filled, because
  // the second loop runs a further query for each table product.
  std::vector<Linha> lines;
  for (; !w.Qry_Geral.eof(); w.Qry_Geral.next()) {
    Linha l{w.Qry_Geral.field("Codigo").asInt(), {}, {}, w.Qry_Geral.field("Estoque_Atual").asInt()};
    for (int i = 0; i < 4; ++i) {
      l.bravon[i] = w.Qry_Geral.field("Bravon" + std::to_string(i + 1)).asDouble();
      l.quant[i] = w.Qry_Geral.field("Quant" + std::to_string(i + 1)).asInt();
    }
    lines.push_back(l);
  }
  w.Qry_Geral.close();

  // Must come before the first setChecked below, so that showing the stored state is not taken for
  // a person's click.
  workspace::state().ProdutoCarregado = false;
  for (const Linha& l : lines) {
    w.MostrarStatus("Rodapé... Informações do código " + std::to_string(l.codigo));
    // Codes below the T50000 family have no box in the row; only their stock is shown. If several
    // such rows share the reference, the last one read stays in Label15.
    if (l.codigo < stores::firstCode(stores::Family::T50000)) {
      w.Label15->setCaption(workspace::FormatNumber(static_cast<double>(l.estoque), workspace::kFormatQuantity));
      continue;
    }
    const TablePromotion* t = workspace::TableOfCode(l.codigo);
    // A code that belongs to no promotion table is passed over.
    if (!t) continue;
    ui::CheckBox& box = w.check(t->box);
    box.setChecked(ProdutoEmPromocao(w, l.codigo));
    w.label(t->codeLabel).setCaption(std::to_string(l.codigo));
    auto columnName = [&l](const std::string& nome) {
      // The last character of the column name gives the index: "Bravon3" gives '3' - '1' = 2 and
      // so l.bravon[2], "Quant1" gives l.quant[0]. Names must therefore end in 1 to 4.
      const int i = nome.back() - '1';
      return nome.rfind("Bravon", 0) == 0 ? l.bravon[i] : static_cast<double>(l.quant[i]);
    };
    for (const auto* fieldList : {&t->prices, &t->quantities})
      for (const FieldTable& c : *fieldList) {
        w.num(c.fieldName).setValue(columnName(c.columnName));
        // Prices and quantities are shown for every table product, but can be edited only while it
        // is in promotion.
        w.control(c.fieldName).setEnabled(box.checked());
      }
    // For these two tables the code label follows the box as well; the labels of the others keep
    // the state they had.
    if (t->nome == "50000" || t->nome == "70000") w.control(t->codeLabel).setEnabled(box.checked());
  }
  w.Panel1->setVisible(false);
}

}  // namespace promotions
