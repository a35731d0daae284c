// What the Windows build adds to the shared workbook suite: .xlsx workbooks
// in folders and under names outside the ANSI code page's ASCII part, as a
// user's Documents folder and a store's price lists have them.
#include <gtest/gtest.h>

#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "support/XlsxWriter.h"

namespace {

TEST(Win32Sheet, XlsxWorkbooksAreReadUnderNamesWithAccents) {
  testsupport::TempDir dir;
  const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Preços de março");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / std::filesystem::path(u8"Lista São João ≠ 2027.xlsx");
  sheettest::XlsxBook book;
  book.sharedStrings = {"<t>Açúcar cristal</t>"};
  book.sheets.push_back({"Preços", "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\"><v>12.5</v></c></row>"});
  sheettest::writeXlsx(file, book);

  sheet::Workbook workbook(file);
  const auto& sheet = workbook.sheet(1);
  EXPECT_EQ(sheet.cell("A2").text(), "Açúcar cristal");
  EXPECT_EQ(sheet.cell("B2").number(), 12.5);
}

}  // namespace
