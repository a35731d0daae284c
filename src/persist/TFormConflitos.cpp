/*
 * Fills a modal grid from the conflicts the dialog owns, making the text of a cell when it is
 * asked for. The grid asks Lines for a row and a field name; Lines reads conflitos_ by reference
 * and passes the three values through asAtWindow. The controls exist once loadForm has run, so the
 * source and the caption are set after it.
 */
#include "persist/TFormConflitos.h"

#include <algorithm>
#include <cstdlib>

#include "ui/FormFile.h"
#include "workspace/NumberText.h"

namespace persist {

namespace {

// A value as the window writes it. A decimal column's number with the
// thousands dot and a decimal comma, two decimals at least and every digit
// it keeps ("1234.5" shows "1.234,50", "98.283" shows "98,283"); any other
// text as it stands.
std::string asAtWindow(const std::string& valor, bool decimal) {
  if (!decimal || valor.empty()) return valor;
  char* endPos = nullptr;
  const double numberText = std::strtod(valor.c_str(), &endPos);
  // Text that strtod does not read to its end, such as "null", is kept, and so are exponent forms,
  // "nan" and "inf", which have no plain decimals to count below.
  if (*endPos || valor.find_first_of("eEnN") != std::string::npos) return valor;
  const std::size_t ponto = valor.find('.');
  const std::size_t casas = ponto == std::string::npos ? 0 : valor.size() - ponto - 1;
  return workspace::FormatNumber(numberText, "#,##0." + std::string(std::max<std::size_t>(casas, 2), '0'));
}

}  // namespace

std::string TFormConflitos::Lines::cellText(int row, const std::string& field) const {
  // A row outside the list gives empty text, so an empty list needs no special case.
  if (row < 0 || row >= rowCount()) return "";
  const UndoConflict& c = c_[static_cast<std::size_t>(row)];
  if (field == "Tabela") return c.table;
  if (field == "Codigo") return std::to_string(c.key);
  if (field == "Coluna") return c.column;
  if (field == "Atual") return asAtWindow(c.now, c.decimal);
  if (field == "Gravado") return asAtWindow(c.written, c.decimal);
  if (field == "Anterior") return asAtWindow(c.before, c.decimal);
  return "";
}

TFormConflitos::TFormConflitos(std::vector<UndoConflict> conflitos, const std::string& putBack)
    : ui::Form("FormConflitos"), conflitos_(std::move(conflitos)) {
  const auto close = [this](ui::Key& key) {
    key = ui::Key::None;
    setModalResult(ui::modal::Ok);
  };
  setShortcuts({{ui::Key::Escape, "Fecha a lista", close}, {ui::Key::Enter, "Fecha a lista", close}});
  ui::loadForm(*this, ui::embeddedForm("TFormConflitos"), "TFormConflitos.form");
  lblExplicacao = &label("lblExplicacao");
  lblResto = &label("lblResto");
  gdConflitos = &get<ui::DataGrid>("gdConflitos");
  btFechar = &get<ui::Button>("btFechar");
  gdConflitos->setSource(&lines_);
  lblResto->setCaption(putBack);
}

// The grid would otherwise still point at lines_, which is destroyed before the ui::Form base.
TFormConflitos::~TFormConflitos() { gdConflitos->setSource(nullptr); }

}  // namespace persist
