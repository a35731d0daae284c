#pragma once
// The column-map dialog of the spreadsheet import (created for each import):
// filled from the list window's map, "Ok" writes "config_columns.ini" and
// closes as confirmed; "Cancelar" or Esc cancels.
#include <array>
#include <string>

#include "batch/ColumnMap.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace batch {

class TFormConfig : public ui::Form {
 public:
  // `arquivo`: the file "Ok" writes.
  explicit TFormConfig(std::string filePath);

  // The controls of one grid column (one price table).
  struct Coluna {
    PriceSection section;
    ui::ComboBox* cbRegra = nullptr;
    std::array<ui::Edit*, 6> ePreco{};
    ui::Edit* eQuantidade = nullptr;  // 50000, 60000, 70000, 80000 only
    ui::CheckBox* chTabela = nullptr; // the five families only
    ui::Edit* eTabela = nullptr;      // the five families only
    ui::Button* btLimpar = nullptr;
  };

  ui::Edit *eLinhaCabecalho, *eNumeroAba, *eCodigo, *eEmpresa, *eABC;
  std::array<ui::Edit*, 5> eFlag{};
  ui::Button *btOk, *btCancelar;
  // By Secao (Normal, 50000 ... 90000), whatever their places in the grid.
  std::array<Coluna, 6> colunas;
  Coluna& columnName(PriceSection s) { return colunas[static_cast<int>(s)]; }

  // Opening: every field from the map; the rule lists and their price
  // fields; the S/N check boxes.
  void Fill(const MapColumns& map);
  // Rule change of a column: "Cálculo" empties and disables levels 1, 3-6.
  void RuleChanged(Coluna& c);
  // "Limpar" of a column.
  void Limpar(Coluna& c);
  // "Ok": writes the file key by key in its fixed order; a header row or
  // sheet text that is not a whole number stops the writing with the
  // conversion error (dataset::DatasetError), the dialog being closed as
  // confirmed all the same.
  void btOkClick(ui::Control& Sender);

 private:
  void cbRegraChange(ui::Control& Sender);
  void btLimparClick(ui::Control& Sender);
  void eNumeroKeyPress(ui::Control& Sender, char32_t& Key);
  void eLetraKeyPress(ui::Control& Sender, char32_t& Key);
  Coluna* columnOf(const ui::Control& c);

  std::string fileName_;
};

}  // namespace batch
