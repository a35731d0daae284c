#include "persist/TFormConflitos.h"

#include "ui/FormFile.h"

namespace persist {

std::string TFormConflitos::Linhas::cellText(int row, const std::string& field) const {
  if (row < 0 || row >= rowCount()) return "";
  const UndoConflict& c = c_[static_cast<std::size_t>(row)];
  if (field == "Tabela") return c.table;
  if (field == "Codigo") return std::to_string(c.key);
  if (field == "Coluna") return c.column;
  if (field == "Atual") return c.now;
  if (field == "Gravado") return c.written;
  if (field == "Anterior") return c.before;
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
