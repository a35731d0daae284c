/*
 * Drives the list window through focus, keys and its grid source, so that a test step passes
 * through the controls a person would use.
 */
#include "ListWindowSteps.h"

#include "ui/ExceptionHandler.h"

namespace batchtest {

void typeCode(batch::TFrmLote& batchWindow, long long code) {
  if (!batchWindow.panInserir->visible()) testsupport::clickButton(batchWindow, "Button8");
  ui::runEvent([&] {
    batchWindow.eCodigo->setFocus();
    // Selecting makes the new digits replace a code left in the box from an earlier call.
    batchWindow.eCodigo->selectAll();
    batchWindow.typeText(std::to_string(code));
  });
  ui::runEvent([&] { batchWindow.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

void editCell(batch::TFrmLote& batchWindow, int row, const std::string& field, const std::string& text) {
  ui::runEvent([&] {
    batchWindow.DBGrid1->setFocus();
    batchWindow.DBGrid1->source()->setCellText(row, field, text);
  });
}

std::string cell(batch::TFrmLote& batchWindow, int row, const std::string& field) {
  return batchWindow.DBGrid1->source()->cellText(row, field);
}

}  // namespace batchtest
