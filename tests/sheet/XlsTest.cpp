/*
 * Writes small .xls workbooks with the support writers into a temporary directory, opens them with
 * sheet::Workbook and checks the cells, sheet names and refusals that come back. priceList() is
 * the shared content: the reading, refusal, truncation and damage tests build on it, so a change
 * to its cells has to be matched in the table of ReadsEveryKindOfCell. Refusals are observed as
 * SheetError, either through messageOf, which turns one into its text, or by a catch inside a
 * loop. An exception of another type passes through both and fails the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "support/XlsWriter.h"

using sheet::CellValue;
using sheet::OpenOptions;
using sheet::SheetError;
using sheet::Workbook;
using namespace sheettest;
using testsupport::TempDir;
using K = XlsCell::Kind;

namespace {

// Gives "(no error)" when f returns normally, so a search for an expected fragment fails with a
// readable text. The what() text is copied into the result before the exception object goes away.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const SheetError& e) {
    return e.what();
  }
  return "(no error)";
}

XlsCell cell(int row, int column, K kind, double number = 0, std::string text = {}) {
  return xlsCell(row, column, kind, number, std::move(text));
}

std::vector<XlsSheet> priceList() {
  XlsCell yes = cell(3, 1, K::Boolean), no = cell(3, 2, K::Boolean), na = cell(3, 3, K::Error),
          div0 = cell(3, 4, K::Error);
  yes.boolean = true;
  div0.error = 0x07;
  return {
      {"Preços",
       {cell(1, 1, K::SharedText, 0, "Código"), cell(1, 2, K::SharedText, 0, "Empresa"),
        cell(2, 1, K::Rk, 1234567), cell(2, 2, K::SharedText, 0, "BRAVON"), cell(2, 3, K::Number, 180.5),
        cell(2, 4, K::Rk, 12.34), cell(2, 5, K::SharedText, 0, "Preço ✓ 🙂"), cell(2, 6, K::Label, 0, "rótulo"),
        cell(2, 7, K::Blank), yes, no, na, div0, cell(4, 1, K::FormulaNumber, 7.75),
        cell(4, 2, K::FormulaText, 0, "fórmula"), cell(5, 1, K::Date, 45306), cell(5, 2, K::DateTime, 45306.5),
        cell(5, 3, K::Percent, 0.15),
        cell(6, 1, K::SharedText, 0, "BRAVON"), cell(256, 256, K::Number, -3)}},
      {"Segunda", {cell(3, 4, K::Number, 1)}},
  };
}

}  // namespace

TEST(Xls, ReadsEveryKindOfCell) {
  TempDir dir;
  writeXls(dir / "lista.xls", priceList());
  Workbook book(dir / "lista.xls");
  EXPECT_EQ(book.format(), Workbook::Format::Xls);
  const auto& s = book.sheet(1);
  struct Case {
    const char* address;
    CellValue value;
  };
  // G2 was written as a Blank cell and A100 not at all; both must equal a default CellValue. Dates
  // keep their day count, with .5 for noon, and a percentage stays the fraction 0.15. D2 covers
  // the scaled RK form: RK has 30 bits for the value, too few for 12.34 as a double, so it is held
  // as 1234 with the divide-by-100 flag.
  const Case cases[] = {
      {"A1", CellValue::fromText("Código")},
      {"B1", CellValue::fromText("Empresa")},
      {"A2", CellValue::fromNumber(1234567)},
      {"B2", CellValue::fromText("BRAVON")},
      {"C2", CellValue::fromNumber(180.5)},
      {"D2", CellValue::fromNumber(12.34)},
      {"E2", CellValue::fromText("Preço ✓ 🙂")},
      {"F2", CellValue::fromText("rótulo")},
      {"G2", CellValue()},
      {"A3", CellValue::fromBoolean(true)},
      {"B3", CellValue::fromBoolean(false)},
      {"C3", CellValue::fromError("#N/A")},
      {"D3", CellValue::fromError("#DIV/0!")},
      {"A4", CellValue::fromNumber(7.75)},
      {"B4", CellValue::fromText("fórmula")},
      {"A5", CellValue::fromNumber(45306, CellValue::Shown::Date)},
      {"B5", CellValue::fromNumber(45306.5, CellValue::Shown::Date)},
      {"C5", CellValue::fromNumber(0.15, CellValue::Shown::Percent)},
      {"A6", CellValue::fromText("BRAVON")},
      {"IV256", CellValue::fromNumber(-3)},
      {"A100", CellValue()},
  };
  for (const Case& c : cases) EXPECT_EQ(s.cell(c.address), c.value) << c.address << ": " << s.cell(c.address).asText();
  EXPECT_EQ(s.lastRow(), 256);
  EXPECT_EQ(s.lastColumn(), 256);
}

TEST(Xls, WorksheetsAreNumberedInOrder) {
  TempDir dir;
  writeXls(dir / "lista.xls", priceList());
  Workbook book(dir / "lista.xls");
  ASSERT_EQ(book.sheetCount(), 2);
  EXPECT_EQ(book.sheetName(1), "Preços");
  EXPECT_EQ(book.sheetName(2), "Segunda");
  EXPECT_EQ(book.sheet(2).cell("D3").number(), 1);
  // Numbers start at 1, so with two sheets 3 and 0 lie just outside either end. The message must
  // name both the number asked for and the count.
  std::string m = messageOf([&] { book.sheet(3); });
  EXPECT_NE(m.find("A planilha número 3 não existe"), std::string::npos) << m;
  EXPECT_NE(m.find("há 2 planilhas"), std::string::npos) << m;
  EXPECT_THROW(book.sheet(0), SheetError);
}

TEST(Xls, LargeStreamsInRegularSectorsAndLongStringTablesAreRead) {
  // Over 4096 bytes the stream leaves the mini stream; over 8224 bytes the
  // shared strings continue in CONTINUE records, characters split between
  // them.
  TempDir dir;
  XlsSheet big{"Grande", {}};
  for (int r = 1; r <= 3000; ++r) {
    big.cells.push_back(cell(r, 1, K::Rk, r));
    // Odd rows end in ç, which fits BIFF8's one-byte characters, and even rows in ✓ (U+2713),
    // which needs two, so the table mixes texts of both needs. The loop that reads back rebuilds
    // the same text from the row number.
    big.cells.push_back(cell(r, 2, K::SharedText, 0, "Produto número " + std::to_string(r) + (r % 2 ? " ç" : " ✓")));
  }
  writeXls(dir / "g.xls", {big});
  Workbook book(dir / "g.xls");
  const auto& s = book.sheet(1);
  EXPECT_EQ(s.lastRow(), 3000);
  for (int r : {1, 2, 1500, 2999, 3000}) {
    EXPECT_EQ(s.cell(r, 1).number(), r);
    EXPECT_EQ(s.cell(r, 2).text(), "Produto número " + std::to_string(r) + (r % 2 ? " ç" : " ✓"));
  }
}

TEST(Xls, Excel95WorkbooksAreReadInTheirCodePage) {
  TempDir dir;
  // A note longer than one record (about 2 070 characters): Excel 95
  // writes its rest in CONTINUE records.
  std::string longNote;
  // size() counts UTF-8 bytes. The loop stops after 284 pieces at 5002 bytes, but ç and ã take one
  // byte each in Windows-1252, which leaves 4434 characters: still more than twice what one record
  // takes.
  for (int i = 0; longNote.size() < 5000; ++i) longNote += "observação " + std::to_string(i) + "; ";
  const std::vector<XlsSheet> sheets = {
      {"Lista", {cell(1, 1, K::Label, 0, "Código"), cell(2, 1, K::Rk, 1234567), cell(2, 2, K::Number, 180.5),
                 cell(2, 3, K::Label, 0, "Preço à vista €"), cell(3, 1, K::Rk, 12.5),
                 cell(3, 4, K::Label, 0, longNote), cell(3, 5, K::Label, 0, "depois")}},
      {"Outra", {cell(2, 2, K::Number, 9)}},
  };
  // Excel 95 names its stream Book where BIFF8 files use Workbook. The name is a UTF-16 literal,
  // the form in which compound file directories store names.
  writeBytes(dir / "excel95.xls", compoundFile(biff5Workbook(sheets), u"Book"));
  Workbook book(dir / "excel95.xls");
  ASSERT_EQ(book.sheetCount(), 2);
  EXPECT_EQ(book.sheetName(1), "Lista");
  const auto& s = book.sheet(1);
  EXPECT_EQ(s.cell("A1"), CellValue::fromText("Código"));
  EXPECT_EQ(s.cell("A2"), CellValue::fromNumber(1234567));
  EXPECT_EQ(s.cell("B2"), CellValue::fromNumber(180.5));
  EXPECT_EQ(s.cell("C2"), CellValue::fromText("Preço à vista €"));  // € is byte 80 in Windows-1252
  EXPECT_EQ(s.cell("A3"), CellValue::fromNumber(12.5));
  EXPECT_EQ(s.cell("D3"), CellValue::fromText(longNote));
  // Listed after the long note, so a reader that lost its place in the CONTINUE records would miss
  // or misread this cell.
  EXPECT_EQ(s.cell("E3"), CellValue::fromText("depois"));
  EXPECT_EQ(s.lastRow(), 3);
  EXPECT_EQ(book.sheet(2).cell("B2").number(), 9);
  EXPECT_THROW(book.sheet(3), SheetError);
}

TEST(Xls, SheetsClaimingMoreCellsThanTheLimitAreRefused) {
  TempDir dir;
  std::vector<XlsSheet> sheets = {{"S", {cell(1, 1, K::Number, 1), cell(2, 1, K::Number, 2), cell(3, 1, K::Number, 3)}}};
  writeXls(dir / "s.xls", sheets);
  OpenOptions two;
  // Three cells against a limit of 2. The lambda both opens the book and reads the sheet, so the
  // refusal may come from either step; the same file with default options then gives all 3 values.
  two.maxCells = 2;
  EXPECT_NE(messageOf([&] { Workbook(dir / "s.xls", two).sheet(1); }).find("passa de 2 células"), std::string::npos);
  EXPECT_EQ(Workbook(dir / "s.xls").sheet(1).valueCount(), 3u);

}

TEST(Xls, DimensionsClaimingTheWholeSheetCostNothing) {
  // Only the cells present are kept: 20 sheets whose dimensions claim
  // 16384 x 256 cells each (the largest BIFF5 sheet) in a file of 4 kB.
  TempDir dir;
  std::vector<XlsSheet> claims;
  for (int i = 0; i < 20; ++i) {
    // Held as full grids, the claims would need 16384 * 256 = 4194304 cells a sheet and 83886080
    // for the 20. The value i marks the sheet, so sheet number i + 1 must give back i.
    XlsSheet claim{"S" + std::to_string(i), {cell(1, 1, K::Number, i)}};
    claim.dimensionRows = 16384;
    claim.dimensionColumns = 256;
    claims.push_back(claim);
  }
  writeBytes(dir / "claim.xls", compoundFile(biff5Workbook(claims), u"Book"));
  Workbook book(dir / "claim.xls");
  ASSERT_EQ(book.sheetCount(), 20);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(book.sheet(i).valueCount(), 1u);
    EXPECT_EQ(book.sheet(i).cell("A1").number(), i - 1);
  }
}

TEST(Xls, BrokenFilesAreRefusedWithAClearMessage) {
  TempDir dir;
  const std::string stream = biffWorkbook(priceList());
  const std::string good = compoundFile(stream);
  struct Case {
    const char* name;
    // A function rather than a string, so each damaged file is built inside the loop, under the
    // trace that names its case.
    std::function<std::string()> bytes;
    const char* message;
  };
  auto changed = [&](std::size_t at, char value) {
    std::string b = good;
    b[at] = value;
    return b;
  };
  // The offsets given to changed() are those of the little-endian compound file header. Byte 76 +
  // 1 set to 0x40 makes the first FAT sector number at least 0x4000, which is 8 MB into a file of
  // 512-byte sectors; byte 48 + 2 does the same to the first directory sector. Sector size is a
  // power of two, so 10 claims 1024 bytes. The case without a workbook stream looks up the name's
  // position in good but edits a newly built file, so compoundFile must give the same bytes each
  // time.
  const Case cases[] = {
      {"only the signature", [&] { return good.substr(0, 8); }, "cabeçalho OLE está incompleto"},
      {"header cut", [&] { return good.substr(0, 300); }, "cabeçalho OLE está incompleto"},
      {"sectors cut", [&] { return good.substr(0, 1024); }, "danificado"},
      {"wrong byte order mark", [&] { return changed(28, 0); }, "cabeçalho OLE é inválido"},
      {"wrong sector size", [&] { return changed(30, 10); }, "tamanho de setor inválido"},
      {"FAT sector outside the file", [&] { return changed(76 + 1, 0x40); }, "fora do arquivo"},
      {"directory outside the file", [&] { return changed(48 + 2, 0x10); }, "danificado"},
      {"no workbook stream", [&] { return compoundFile(stream).replace(good.find("W\0o\0r\0k", 0, 8), 8, std::string("X\0o\0r\0k", 8)); },
       "arquivo OLE sem pasta de trabalho"},
      {"stream not BIFF", [&] { return compoundFile(std::string(5000, 'x')); }, "danificado"},
      {"record past the end", [&] { return compoundFile(stream.substr(0, stream.size() - 3)); }, "danificado"},
      {"sheet position outside the stream", [&] {
         std::string s = stream;
         std::size_t at = s.find(std::string("\x85\x00", 2));
         // 85 00 is the id of the BOUNDSHEET record. Four bytes of id and length follow from at,
         // then the sheet's four-byte position, low byte first; + 3 is its top byte, so the
         // position becomes at least 0x7F000000. The search looks for bytes, not records, so the
         // content must hold no earlier 85 00.
         s[at + 4 + 3] = 0x7F;
         return compoundFile(s);
       }, "fora do arquivo"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / ("caso" + std::to_string(++n) + ".xls");
    writeBytes(path, c.bytes());
    std::string m = messageOf([&] {
      Workbook wb(path);
      // Reading each sheet belongs to the case, as opening can succeed while the damage sits in a
      // sheet's records.
      for (int i = 1; i <= wb.sheetCount(); ++i) wb.sheet(i);
    });
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
    EXPECT_NE(m.find(path.string()), std::string::npos) << m;
  }
}

// Regression (found by fuzzing): a NUMBER, RK or FORMULA record whose bits
// are an infinity or NaN was read as that number, so a NaN could reach a
// price. Excel writes neither (it has error values); the sheet is refused
// as damaged, as the .xlsx reader refuses such a number.
TEST(Xls, NumbersThatAreNotFiniteAreRefused) {
  TempDir dir;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const std::vector<XlsCell> cases = {cell(2, 1, K::Number, nan), cell(2, 1, K::Number, -inf),
                                      cell(2, 1, K::FormulaNumber, inf)};
  for (const XlsCell& bad : cases) {
    SCOPED_TRACE(bad.number);
    writeXls(dir / "n.xls", {{"S", {cell(1, 1, K::Number, 1), bad}}, {"T", {cell(1, 1, K::Number, 2)}}});
    // Opening must succeed here: the bad number is met when sheet(1) is read, and a SheetError
    // from the constructor would escape the test.
    Workbook book(dir / "n.xls");
    EXPECT_NE(messageOf([&] { book.sheet(1); }).find("número inválido"), std::string::npos);
    EXPECT_EQ(book.sheet(2).cell("A1").number(), 2) << "the other sheets stay readable";
  }
}

TEST(Xls, EveryTruncationIsRefusedOrLosesOnlyPadding) {
  // A cut that takes only unused table space leaves the workbook whole;
  // any other is refused.
  TempDir dir;
  const std::string good = compoundFile(biffWorkbook(priceList()));
  writeBytes(dir / "whole.xls", good);
  Workbook whole(dir / "whole.xls");
  // Starts at the full size, so the final check also holds when no cut version can be read.
  std::size_t shortestRead = good.size();
  for (std::size_t n = 0; n < good.size(); n += 3) {
    SCOPED_TRACE(n);
    writeBytes(dir / "t.xls", good.substr(0, n));
    try {
      Workbook wb(dir / "t.xls");
      ASSERT_EQ(wb.sheetCount(), whole.sheetCount());
      for (int i = 1; i <= wb.sheetCount(); ++i) {
        const auto& a = wb.sheet(i);
        const auto& b = whole.sheet(i);
        // Equal counts come first because the loops compare only within the whole sheet's bounds;
        // an extra cell outside them would show up here.
        ASSERT_EQ(a.valueCount(), b.valueCount());
        for (int r = 1; r <= b.lastRow(); ++r)
          for (int c = 1; c <= b.lastColumn(); ++c) ASSERT_EQ(a.cell(r, c), b.cell(r, c));
      }
      // Reached only after each sheet matched, so n is a cut that lost nothing. The final check
      // allows such cuts in the last 512 bytes, one sector.
      shortestRead = std::min(shortestRead, n);
    } catch (const SheetError&) {
    }
  }
  // The file ends with the allocation table, mostly free entries.
  EXPECT_GE(shortestRead, good.size() - 512);
}

TEST(Xls, DamagedFilesNeverCrash) {
  TempDir dir;
  // mt19937 with a fixed seed gives the same numbers everywhere, so a failing i can be repeated,
  // provided no random() call before it is added or removed.
  std::mt19937 random(11);
  const std::string stream = biffWorkbook(priceList());
  const std::string big = biffWorkbook(priceList(), false, 6000);
  const std::string excel95 = biff5Workbook({{"Lista", {cell(1, 1, K::Label, 0, "Código"), cell(2, 1, K::Rk, 1234567),
                                                        cell(2, 2, K::Number, 180.5), cell(3, 1, K::Label, 0, "Preço")}},
                                             {"Outra", {cell(2, 2, K::Number, 9)}}});
  int refused = 0, read = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    if (i % 2 == 0) {
      // Damage inside the workbook stream, in a sound container.
      const bool old = i % 6 == 0;
      // Even rounds only: i = 0 takes excel95, 2 takes big, 4 takes stream, 6 excel95 again. Since
      // i % 6 is 0 for excel95, it gets one changed byte, while the others get 3 or 5.
      std::string s = old ? excel95 : i % 4 == 0 ? stream : big;
      for (int k = 0; k < 1 + i % 6; ++k) s[random() % s.size()] = static_cast<char>(random());
      bytes = compoundFile(s, old ? u"Book" : u"Workbook");
    } else {
      bytes = compoundFile(i % 3 == 0 ? stream : big);
      for (int k = 0; k < 1 + i % 4; ++k) {
        // Each fifth i aims at the first 512 bytes, the container's header, which a position drawn
        // from the whole file would seldom hit. Odd rounds change 2 or 4 bytes.
        std::size_t at = i % 5 == 0 ? random() % 512 : random() % bytes.size();
        bytes[at] = static_cast<char>(random());
      }
    }
    writeBytes(dir / "m.xls", bytes);
    try {
      Workbook wb(dir / "m.xls");
      // Values are not compared, since changed bytes may still form a valid file; the text is
      // fetched just to run the reading path.
      for (int n = 1; n <= wb.sheetCount(); ++n) (void)wb.sheet(n).cell(1, 1).asText();
      ++read;
    } catch (const SheetError&) {
      ++refused;
    }
  }
  // Both outcomes must occur, or the damage would be too heavy or too light to exercise the
  // reader.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}
