#include "persist/TFormConflitos.h"

#include <cstdlib>

#include "ui/FormFile.h"

namespace persist {

namespace {

// A number as the window writes numbers, with a decimal comma ("99.99"
// shows "99,99"); any other text as it stands.
std::string comoNaJanela(std::string valor) {
  char* fim = nullptr;
  std::strtod(valor.c_str(), &fim);
  if (valor.empty() || *fim) return valor;
  for (char& ch : valor)
    if (ch == '.') ch = ',';
  return valor;
}

}  // namespace

std::string TFormConflitos::Linhas::cellText(int row, const std::string& field) const {
  if (row < 0 || row >= rowCount()) return "";
  const UndoConflict& c = c_[static_cast<std::size_t>(row)];
  if (field == "Tabela") return c.table;
  if (field == "Codigo") return std::to_string(c.key);
  if (field == "Coluna") return c.column;
  if (field == "Atual") return comoNaJanela(c.now);
  if (field == "Gravado") return comoNaJanela(c.written);
  if (field == "Anterior") return comoNaJanela(c.before);
  return "";
}

TFormConflitos::TFormConflitos(std::vector<UndoConflict> conflitos)
    : ui::Form("FormConflitos"), conflitos_(std::move(conflitos)) {
  bindFormKeyDown("FormKeyDown", [this](ui::Form&, ui::Key& key, ui::Shift) {
    if (key != ui::Key::Escape && key != ui::Key::Enter) return;
    key = ui::Key::None;
    setModalResult(ui::modal::Ok);
  });
  ui::loadForm(*this, ui::embeddedForm("TFormConflitos"), "TFormConflitos.form");
  lblExplicacao = &label("lblExplicacao");
  lblResto = &label("lblResto");
  gdConflitos = &get<ui::DataGrid>("gdConflitos");
  btFechar = &get<ui::Button>("btFechar");
  gdConflitos->setSource(&linhas_);
}

TFormConflitos::~TFormConflitos() { gdConflitos->setSource(nullptr); }

}  // namespace persist
