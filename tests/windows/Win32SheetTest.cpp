// The Windows build reads .xls workbooks and says plainly that it does not
// read .xlsx ones.
#include <gtest/gtest.h>

#include <fstream>

#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

namespace {

TEST(Win32Sheet, AnXlsxWorkbookIsRefusedWithTheWayAround) {
  testsupport::TempDir dir;
  std::ofstream(dir / "Lista.xlsx", std::ios::binary) << std::string("PK\x03\x04 not read here", 20);
  try {
    sheet::Workbook book(dir / "Lista.xlsx");
    FAIL() << "opened a .xlsx workbook";
  } catch (const sheet::SheetError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(".xlsx"), std::string::npos) << text;
    EXPECT_NE(text.find("97-2003 (*.xls)"), std::string::npos) << text;
  }
}

}  // namespace
