#pragma once
// The batch list window "Calculo em Lote": the list of products of one
// batch run (typed codes, a spreadsheet import or a list file), its grid,
// the insert box, "Todos", "Limpar Lista", "Deletar Item", "Salvar",
// "Abrir", "Executar", "Fechar" and "Tirar Tabela". Created by the batch
// command for each use, on the main window's connection.
//
// Closing the window, whichever way, saves the list as "CalcTemp.xml" in the
// list folder (ListFolder.h); when that fails the window says why and
// closes all the same. LoteExecutar (process-wide) tells the batch
// command whether it was closed with "Executar".
#include <string>

#include "batch/ColumnMap.h"
#include "dataset/Table.h"
#include "dataset/TableGridSource.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace batch {

class TFrmLote : public ui::Form {
 public:
  // The list starts empty; the column map is read from "config_columns.ini".
  explicit TFrmLote(db::Database& AIBVOQ);
  ~TFrmLote() override;

  // The list: the 37 fields of dataset::batchListFields().
  dataset::Table csDados;
  // Store code of the list; written into Empresa of typed rows, compared
  // with the store of every sheet line.
  std::string EmpresaLote;
  // Product lookups (typed insert and import), and the removals from the
  // promotion tables, each with its own transaction.
  db::Transaction Tra_Geral;
  db::Query Qry_Geral;
  db::Transaction tra;
  db::Query qry;
  MapColumns Columns;

  ui::Button *Button1, *btnPromo, *Button1111, *Button8, *Button2, *Button6, *Button3, *Button4,
      *btCalcular, *btFechar, *btFecharInserir;
  ui::CheckBox *eNaoCalcular, *eLucroNegativo;
  ui::SpinEdit* eValor;
  ui::Label* eQtd;
  ui::DataGrid* DBGrid1;
  ui::Container* panInserir;
  ui::Edit* eCodigo;
  ui::PopupMenu* pmTabelas;

  // "Importar Excel": the spreadsheet import (SheetImport.cpp).
  void Button1Click(ui::Control& Sender);
  void LerColunas();
  // "Tirar Tabela": drops the family menu down below the button.
  void btnPromoClick(ui::Control& Sender);
  // Removes the listed products from the promotion table of a family
  // ("TODAS", "50.000" ... "90.000"), after confirmation.
  void RemoverDaTabela(const std::string& family);
  void eNaoCalcularClick(ui::Control& Sender);
  void Button1111Click(ui::Control& Sender);  // "Todos"
  void Button8Click(ui::Control& Sender);     // "Inserir Item"
  void Button2Click(ui::Control& Sender);     // "Limpar Lista"
  void Button6Click(ui::Control& Sender);     // "Deletar Item"
  void Button3Click(ui::Control& Sender);     // "Salvar"
  void Button4Click(ui::Control& Sender);     // "Abrir"
  void btCalcularClick(ui::Control& Sender);  // "Executar"
  void btFecharClick(ui::Control& Sender);    // "Fechar"
  void eCodigoKeyPress(ui::Control& Sender, char32_t& Key);
  void DBGrid1Enter(ui::Control& Sender);
  void FormClose();

  // Shows the Perc column when the percentage is not 0, hides it otherwise.
  void ShowPercentage();
  // "Executar" enabled exactly when the list has rows.
  void UpdateRun();
  // The shared open-file dialog (list files and spreadsheets); the chosen
  // path, or "" when cancelled.
  std::string ChooseFile(const std::string& initial = "");

 private:
  // The typed insert of one code (Enter in the insert box); false when the
  // code was not found.
  bool InsertCode();

  dataset::TableGridSource font_;
};

}  // namespace batch
