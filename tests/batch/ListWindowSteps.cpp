#include "ListWindowSteps.h"

#include "ui/ExceptionHandler.h"

namespace batchtest {

void typeCode(batch::TFrmLote& lote, long long code) {
  if (!lote.panInserir->visible()) testsupport::clickButton(lote, "Button8");
  ui::runEvent([&] {
    lote.eCodigo->setFocus();
    lote.eCodigo->selectAll();
    lote.typeText(std::to_string(code));
  });
  ui::runEvent([&] { lote.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

void editCell(batch::TFrmLote& lote, int row, const std::string& field, const std::string& text) {
  ui::runEvent([&] {
    lote.DBGrid1->setFocus();
    lote.DBGrid1->source()->setCellText(row, field, text);
  });
}

std::string cell(batch::TFrmLote& lote, int row, const std::string& field) {
  return lote.DBGrid1->source()->cellText(row, field);
}

}  // namespace batchtest
