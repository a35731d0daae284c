/*
 * Keeps the product list of a batch run in csDados and lets the user fill, reprice, save and load
 * it before the run. Rows come from typed codes, a list file or an import; the grid shows them
 * through font_, and the table's callbacks keep the grid and the count current. Lookups use
 * Tra_Geral and Qry_Geral, while removals from TABELA use tra and qry, so the two do not share a
 * transaction. The outcome leaves through the process-wide LoteExecutar and LoteCalcular flags,
 * and closing the window writes the list to disk.
 */
#include "batch/TFrmLote.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "batch/ListFolder.h"
#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "db/Restart.h"
#include "stores/ProductFamily.h"
#include "ui/FormFile.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"

namespace batch {

namespace {

constexpr const char* kFilterFiles =
    "Planilhas e listas (*.xlsx;*.xls;*.xml)|*.xlsx;*.xls;*.xml|Todos os arquivos (*.*)|*.*";

// The typed code as a 32-bit integer; false for any text that is not one.
bool codeOfText(std::string_view texto, std::int32_t& codigo) {
  // The whole text must be used up: "12a" stops at the "a" and is refused, and "3000000000" is
  // refused as too large for 32 bits.
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), codigo);
  return !texto.empty() && r.ec == std::errc() && r.ptr == texto.data() + texto.size();
}

// The delete of each family: fixed texts, the row's code bound as :codref.
std::optional<std::string> conditionOfFamily(const std::string& family) {
  // "TODAS" spares the row whose CODIGO equals its CODREF. A label that matches no family gives
  // nullopt, and the caller then stops before asking anything.
  if (family == "TODAS") return "CODIGO <> CODREF";
  for (stores::Family f : stores::kTableFamilies)
    if (family == stores::rangeOf(f).label) return stores::sqlBetween("CODIGO", f);
  return std::nullopt;
}

}  // namespace

// Each query is built on its transaction and font_ on csDados, so the members must stay declared
// in this order in the class.
TFrmLote::TFrmLote(db::Database& AIBVOQ)
    : ui::Form("FrmLote"),
      csDados(dataset::batchListFields()),
      Tra_Geral(AIBVOQ),
      Qry_Geral(Tra_Geral),
      tra(AIBVOQ),
      qry(tra),
      font_(csDados) {
  bindHandler("Button1Click", [this](ui::Control& s) { Button1Click(s); });
  bindHandler("btnPromoClick", [this](ui::Control& s) { btnPromoClick(s); });
  bindHandler("eNaoCalcularClick", [this](ui::Control& s) { eNaoCalcularClick(s); });
  bindHandler("Button1111Click", [this](ui::Control& s) { Button1111Click(s); });
  bindHandler("Button8Click", [this](ui::Control& s) { Button8Click(s); });
  bindHandler("Button2Click", [this](ui::Control& s) { Button2Click(s); });
  bindHandler("Button6Click", [this](ui::Control& s) { Button6Click(s); });
  bindHandler("Button3Click", [this](ui::Control& s) { Button3Click(s); });
  bindHandler("Button4Click", [this](ui::Control& s) { Button4Click(s); });
  bindHandler("btCalcularClick", [this](ui::Control& s) { btCalcularClick(s); });
  bindHandler("btFecharClick", [this](ui::Control& s) { btFecharClick(s); });
  bindHandler("btFecharInserirClick", [this](ui::Control&) { panInserir->setVisible(false); });
  bindHandler("DBGrid1Enter", [this](ui::Control& s) { DBGrid1Enter(s); });
  bindKeyPress("eCodigoKeyPress", [this](ui::Control& s, char32_t& k) { eCodigoKeyPress(s, k); });
  bindFormHandler("FormClose", [this](ui::Form&) { FormClose(); });
  // The second text is matched later against the labels in conditionOfFamily and also shown in the
  // messages; a label that differs there makes the menu item do nothing.
  const std::pair<const char*, const char*> families[] = {{"miTodasClick", "TODAS"},   {"mi50000Click", "50.000"},
                                                          {"mi60000Click", "60.000"}, {"mi70000Click", "70.000"},
                                                          {"mi80000Click", "80.000"}, {"mi90000Click", "90.000"}};
  for (auto [handler, family] : families) {
    const std::string f = family;
    bindHandler(handler, [this, f](ui::Control&) { RemoverDaTabela(f); });
  }
  ui::loadForm(*this, ui::embeddedForm("TFrmLote"), "TFrmLote.form");

  Button1 = &get<ui::Button>("Button1");
  btnPromo = &get<ui::Button>("btnPromo");
  Button1111 = &get<ui::Button>("Button1111");
  Button8 = &get<ui::Button>("Button8");
  Button2 = &get<ui::Button>("Button2");
  Button6 = &get<ui::Button>("Button6");
  Button3 = &get<ui::Button>("Button3");
  Button4 = &get<ui::Button>("Button4");
  btCalcular = &get<ui::Button>("btCalcular");
  btFechar = &get<ui::Button>("btFechar");
  btFecharInserir = &get<ui::Button>("btFecharInserir");
  eNaoCalcular = &check("eNaoCalcular");
  eLucroNegativo = &check("eLucroNegativo");
  eValor = &get<ui::SpinEdit>("eValor");
  eQtd = &label("eQtd");
  DBGrid1 = &get<ui::DataGrid>("DBGrid1");
  panInserir = &get<ui::Container>("panInserir");
  eCodigo = &edit("eCodigo");
  pmTabelas = &get<ui::PopupMenu>("pmTabelas");

  DBGrid1->setSource(&font_);
  // Runs for every posted row, so a loop over the list, as in Button1111Click, updates the caption
  // and the grid once per row.
  csDados.afterPost = [this] {
    eQtd->setCaption("Qtd.: " + std::to_string(csDados.recordCount()));
    DBGrid1->refresh();
  };
  csDados.afterDelete = [this] { DBGrid1->refresh(); };
  LerColunas();
  // Both keys act only while eCodigo has them and are consumed. After a failed insert, Enter
  // leaves the run button and LoteCalcular as they were.
  setShortcuts({ui::Shortcut(ui::Key::Enter, "No código a inserir: põe o produto na lista",
                             [this](ui::Key& key) {
                               key = ui::Key::None;
                               if (!InsertCode()) return;
                               UpdateRun();
                               workspace::state().LoteCalcular = true;
                             })
                    .in("eCodigo"),
                ui::Shortcut(ui::Key::Escape, "No código a inserir: fecha a caixa de inserir",
                             [this](ui::Key& key) {
                               key = ui::Key::None;
                               panInserir->setVisible(false);
                               UpdateRun();
                               workspace::state().LoteCalcular = true;
                             })
                    .in("eCodigo")});
}

// The members are destroyed before the ui::Form base. The callbacks use the controls and the grid
// reads font_, so both links are cut first, while everything still exists.
TFrmLote::~TFrmLote() {
  csDados.afterPost = nullptr;
  csDados.afterDelete = nullptr;
  DBGrid1->setSource(nullptr);
}

void TFrmLote::LerColunas() { batch::LerColunas(Columns, fileColumns()); }

void TFrmLote::ShowPercentage() { DBGrid1->setColumnVisible("Perc", eValor->value() != 0); }

void TFrmLote::UpdateRun() { btCalcular->setEnabled(!csDados.isEmpty()); }

std::string TFrmLote::ChooseFile(const std::string& initial) {
  ui::FileDialogRequest pedido;
  pedido.title = "Abrir";
  pedido.filter = kFilterFiles;
  pedido.initialDir = folderLists();
  pedido.defaultExt = ".xlsx";
  pedido.fileName = initial;
  return ui::dialogs().openFile(pedido).value_or("");
}

void TFrmLote::btnPromoClick(ui::Control&) {
  const ui::Geometry g = btnPromo->geometry();
  pmTabelas->popup(g.left, g.top + g.height);
}

void TFrmLote::RemoverDaTabela(const std::string& family) {
  const std::optional<std::string> condition = conditionOfFamily(family);
  if (!condition) return;
  auto& d = ui::dialogs();
  if (!d.confirm("Deseja remover estes produtos da tabela " + family + " na empresa " + workspace::state().LojaAtual +
                 "?"))
    return;
  int counter = 0;
  try {
    csDados.first();
    while (!csDados.eof()) {
      // Every list row gets its own transaction. When a later row fails, the removals already
      // committed stay, and only the current one is abandoned. The list itself keeps its rows;
      // only its current position moves.
      qry.close();
      // Ends a transaction still open on tra, so that start() begins a new one for this row.
      if (tra.active()) tra.commit();
      tra.start();
      qry.setSql(std::string("DELETE FROM TABELA WHERE CODREF = :codref AND ") + *condition);
      const dataset::Field codigo = csDados.field("Codigo");
      // A row without a code binds null, and CODREF = NULL is true for no row, so nothing is
      // deleted for it.
      if (codigo.isNull())
        qry.param("codref").setNull();
      else
        qry.param("codref").setInt(codigo.asInteger());
      qry.execute();
      tra.commit();
      ++counter;
      csDados.next();
    }
  } catch (const db::DbError&) {
    tra.abandon();
    d.error("Ocorreu algum erro ao tenter remover os produtos da tabela " + family);
    return;
  }
  if (counter > 0)
    d.information(std::to_string(counter) + " produtos foram removidos da tabela " + family);
  else
    d.information("Nenhum produto para ser removido da tabela " + family);
}

// Disabling eLucroNegativo does not change its tick, which is there again once eNaoCalcular is
// unticked.
void TFrmLote::eNaoCalcularClick(ui::Control&) { eLucroNegativo->setEnabled(!eNaoCalcular->checked()); }

void TFrmLote::Button1111Click(ui::Control&) {
  btCalcular->setEnabled(true);
  ShowPercentage();
  const long long percentage = eValor->value();
  csDados.first();
  while (!csDados.eof()) {
    csDados.edit();
    csDados.field("Perc").setInteger(static_cast<std::int32_t>(percentage));
    const double price2 = csDados.field("Preco2").asFloat();
    // The percentage is added to Preco2, not to an earlier NovoPreco2, so pressing the button
    // twice does not add it twice. Preco2 50 with 10 gives 50 + 10 * 50 * 0.01 = 55; with -10 it
    // gives 45.
    csDados.field("NovoPreco2").setFloat(price2 + static_cast<double>(percentage) * price2 * 0.01);
    // Cost and profit become null, so figures set earlier do not stand beside the new price.
    csDados.field("CustoSaida").clear();
    csDados.field("Lucro").clear();
    csDados.post();
    csDados.next();
  }
  csDados.first();
  DBGrid1->refresh();
}

// The box stays open for several codes, until its close button, Esc in eCodigo or entering the
// grid hides it.
void TFrmLote::Button8Click(ui::Control&) {
  panInserir->setVisible(true);
  eCodigo->setFocus();
}

void TFrmLote::Button2Click(ui::Control&) {
  if (!ui::dialogs().confirm("Confirma limpar lista ativa?")) return;
  csDados.clear();
  DBGrid1->refresh();
  UpdateRun();
}

// Deletes the current row without asking. UpdateRun comes after the removal, so taking out the
// last row also disables the run button.
void TFrmLote::Button6Click(ui::Control&) {
  csDados.remove();
  UpdateRun();
}

void TFrmLote::Button3Click(ui::Control&) {
  auto& d = ui::dialogs();
  createFolderLists();
  const auto nome = d.inputQuery("Salvar Arquivo", "Digite o nome do arquivo a ser salvo", "");
  if (!nome) return;
  std::string filePath;
  try {
    // A name that fileOfList refuses is reported with its reason, and nothing is written.
    filePath = fileOfList(*nome);
  } catch (const ListFolderError& e) {
    d.error(e.what());
    return;
  }
  dataset::writeListFile(filePath, csDados);
  d.information("Lista Salva");
}

void TFrmLote::Button4Click(ui::Control&) {
  const std::string filePath = ChooseFile();
  if (filePath.empty()) return;
  dataset::loadListFile(filePath, csDados);
  DBGrid1->refresh();
}

void TFrmLote::btCalcularClick(ui::Control&) {
  // Set before close(), so the flag already holds its value when the closing code runs.
  // btFecharClick does the same with false.
  workspace::state().LoteExecutar = true;
  close();
}

void TFrmLote::btFecharClick(ui::Control&) {
  workspace::state().LoteExecutar = false;
  close();
}

// Looks up the typed code and appends one row for it. There is no check for a code already listed,
// so entering it twice gives two rows.
bool TFrmLote::InsertCode() {
  std::int32_t codigo = 0;
  bool found = false;
  if (codeOfText(eCodigo->text(), codigo)) {
    // The query is closed before its transaction is restarted, since an earlier lookup may have
    // used both.
    Qry_Geral.close();
    db::restartForReading(Qry_Geral, Tra_Geral);
    Qry_Geral.setSql("SELECT CODIGO, NOME, TIPO, COR, FABRICANTE, BRAVON2 FROM PRODUTOS WHERE CODIGO = :Codigo");
    Qry_Geral.param("Codigo").setInt(codigo);
    Qry_Geral.open();
    found = !Qry_Geral.eof();
    if (found) {
      csDados.append();
      csDados.field("Codigo").setInteger(static_cast<std::int32_t>(Qry_Geral.field("CODIGO").asInt()));
      csDados.field("Produto").setString(Qry_Geral.field("NOME").asString() + " " +
                                         Qry_Geral.field("TIPO").asString() + " " + Qry_Geral.field("COR").asString());
      // One database price fills both Valor and Preco2. NovoPreco2 is not set here;
      // Button1111Click works it out from Preco2.
      const double price2 = Qry_Geral.field("BRAVON2").asDouble();
      csDados.field("Valor").setFloat(price2);
      csDados.field("Preco2").setFloat(price2);
      csDados.field("Perc").setInteger(static_cast<std::int32_t>(eValor->value()));
      // Takes the store as it stands now, so EmpresaLote must be set before the first insert.
      csDados.field("Empresa").setString(EmpresaLote);
      csDados.field("ABC").setString("-");
      csDados.post();
    }
    // Reached whether or not the product exists, so a lookup without a result does not leave the
    // transaction open.
    Qry_Geral.close();
    Tra_Geral.commit();
  }
  // Text that is not a number and a code without a product end here alike. The text is selected so
  // that the next typing replaces it, as after a successful insert.
  if (!found) {
    ui::dialogs().error("Código não encontrado");
    eCodigo->setFocus();
    eCodigo->selectAll();
    return false;
  }
  eCodigo->setFocus();
  eCodigo->selectAll();
  return true;
}

// Enter and Esc in the field are the window's keys (its shortcut table).
void TFrmLote::eCodigoKeyPress(ui::Control&, char32_t& Key) {
  const bool digit = Key >= U'0' && Key <= U'9';
  // Only digits and backspace pass, so a minus sign cannot be typed. A refused key is set to 0 and
  // leaves the run state alone.
  if (!digit && Key != ui::kBackspaceChar) {
    Key = 0;
    return;
  }
  UpdateRun();
  workspace::state().LoteCalcular = true;
}

void TFrmLote::DBGrid1Enter(ui::Control&) { panInserir->setVisible(false); }

// A failed autosave (a full disk, a folder without the right) does not keep
// the window open: it says why and the window closes; the list itself goes
// on to the batch command as always.
void TFrmLote::FormClose() {
  try {
    // Folder creation is inside the try as well, so its failure is reported like a failed write.
    // An empty list is written too.
    createFolderLists();
    dataset::writeListFile(fileCalcTemp(), csDados);
  } catch (const std::exception& e) {
    ui::dialogs().error("A lista não foi guardada em \"" + fileCalcTemp() + "\" ao fechar a janela: " + e.what());
  }
}

}  // namespace batch
