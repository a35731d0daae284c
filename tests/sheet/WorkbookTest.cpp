// The workbook reader over both formats: one suite of what a .xls and a
// .xlsx file must both do (every kind of cell, numbered worksheets, the cell
// limit, clear refusals of broken files, truncations, random damage), each
// format bringing its own files; then what only one format has.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "sheet/Workbook.h"
#include "sheet/XlsxReader.h"
#include "support/TempDir.h"
#include "support/XlsWriter.h"
#include "support/XlsxWriter.h"

using sheet::CellValue;
using sheet::OpenOptions;
using sheet::SheetError;
using sheet::Workbook;
using namespace sheettest;
using testsupport::TempDir;
using K = XlsCell::Kind;
namespace fs = std::filesystem;

namespace {

// Runs f and returns the text of the SheetError it throws. Without an error it returns a marker
// that holds none of the expected fragments, so the caller's search fails and prints it.
// Exceptions of other types pass through and fail the test.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const SheetError& e) {
    return e.what();
  }
  return "(no error)";
}

// Binary mode matters, as the truncation and damage tests need the file byte for byte.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

XlsCell cell(int row, int column, K kind, double number = 0, std::string text = {}) {
  return xlsCell(row, column, kind, number, std::move(text));
}

// Must stay in step with xlsPriceListCells, which lists what each cell reads as, and with the 256
// by 256 extent in kXls, which comes from the last cell of "Preços". The second sheet makes the
// same book serve the two-sheet test.
std::vector<XlsSheet> xlsPriceList() {
  // These cells need a field that the cell() helper does not take, so they are built first and
  // adjusted. The error cell na keeps its default code, which has to read as #N/A, while div0 gets
  // the code of #DIV/0!.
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

// A price list as a buyer gets it: header row, codes, stores, prices of
// every kind of cell.
XlsxBook xlsxPriceList() {
  XlsxBook book;
  // Cells with t="s" refer to these texts by position, counted from 0, so an entry put in the
  // middle would shift the texts of the cells after it.
  book.sharedStrings = {
      "<t>Código</t>",                                                   // 0
      "<t>BRAVON</t>",                                                   // 1
      "<r><rPr><b/></rPr><t>Pneu </t></r><r><t xml:space=\"preserve\">aro 18 </t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh>",                     // 2: rich text and a phonetic run
      "<t xml:space=\"preserve\"> </t>",                                 // 3: a single blank
      "<t>linha_x000D__x000A_dois _x005F_x0041_ _xD83D__xDE42_</t>",     // 4: escapes
      "<t></t>",                                                         // 5: empty text
  };
  // XFD9 and A1048576 stretch the sheet to the last column and the last row, although few cells
  // exist. The values expected from this XML are in xlsxPriceListCells.
  book.sheets.push_back(XlsxSheet{"Preços",
                                  "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Empresa</t></is></c></row>"
                                  "<row r=\"2\"><c r=\"A2\"><v>1234567</v></c><c r=\"B2\" t=\"s\"><v>1</v></c>"
                                  "<c r=\"C2\"><v>180.5</v></c><c r=\"D2\" s=\"3\"><v>-1.5E-3</v></c>"
                                  "<c r=\"E2\" t=\"s\"><v>2</v></c><c r=\"F2\" s=\"1\"/><c r=\"G2\" t=\"b\"><v>1</v></c>"
                                  "<c r=\"H2\" t=\"b\"><v>0</v></c><c r=\"I2\" t=\"e\"><v>#N/A</v></c></row>"
                                  "<row r=\"3\"><c r=\"A3\"><f>A2+1</f><v>1234568</v></c>"
                                  "<c r=\"B3\" t=\"str\"><f>B2</f><v>BRAVON</v></c><c r=\"C3\"><f>C2*2</f></c>"
                                  "<c r=\"D3\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>ção</t></r></is></c>"
                                  "<c r=\"E3\" t=\"s\"><v>3</v></c><c r=\"F3\" t=\"s\"><v>4</v></c>"
                                  "<c r=\"G3\" t=\"d\"><v>2024-01-15T12:00:00</v></c><c r=\"H3\" s=\"2\"><v>45306</v></c>"
                                  "<c r=\"I3\" t=\"s\"><v>5</v></c><c r=\"J3\" t=\"n\"><v> 7 </v></c></row>"
                                  "<row r=\"9\"><c r=\"XFD9\"><v>3</v></c></row>"
                                  "<row r=\"1048576\"><c r=\"A1048576\"><v>4</v></c></row>"});
  // s="1" a fixed-decimals format, s="2" a date of the workbook's own,
  // s="3" a percentage.
  book.cellFormats = {{0, ""}, {2, ""}, {0, "dd/mm/yyyy"}, {10, ""}};
  return book;
}

struct CellCase {
  const char* address;
  CellValue value;
};

// One way to spoil a file: make writes it, or something else, at the given path, and opening or
// reading it must then fail with a SheetError.
struct BrokenCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  // A fragment the error text must contain, not the whole text; the file's path is checked
  // separately.
  const char* message;
  std::optional<bool> failsOnOpen;  // else when sheet 1 is read; unset: either
};

// What the shared cases need of a format.
struct Format {
  // Ends up in the test's name, so letters and digits are the right choice.
  const char* name;
  Workbook::Format format;
  // Added by EitherFormat::file to each file name, dot included.
  const char* extension;
  std::function<void(const fs::path&)> writePriceList;
  // Kept as a function, so the list is built when a test runs and not while the global Format
  // objects are initialised.
  std::function<std::vector<CellCase>()> priceListCells;
  // Extent expected of the price list's first sheet.
  int lastRow, lastColumn;
  // Two sheets, "Preços" and "Segunda", the second with 1 in D3.
  std::function<void(const fs::path&)> writeTwoSheets;
  // One sheet of three numbers.
  std::function<void(const fs::path&)> writeThreeCells;
  std::function<std::vector<BrokenCase>()> brokenCases;
  // Distance between the lengths tried: with 3, the cuts are at 0, 3, 6 bytes and so on.
  std::size_t truncationStep;
  std::size_t paddingAtTheEnd;  // bytes a truncation may take and still read whole
  // The i-th damaged file of the random damage run.
  std::function<void(int i, std::mt19937& random, const fs::path&)> writeDamaged;
  int damagedFiles;
  bool someDamagedFilesRead;  // damage that misses every cell leaves a readable file
};

// G2 exists in the file as a blank cell and A100 is absent from it; both must read as the empty
// value. The serial number 45306 is 15 January 2024, and the half in 45306.5 is noon.
std::vector<CellCase> xlsPriceListCells() {
  return {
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
}

// F3 shows the order of decoding: _x000D__x000A_ becomes a line break, _x005F_ becomes an
// underscore whose following text "x0041_" is not decoded again, and the pair _xD83D__xDE42_ joins
// into one character. E2 joins its two runs of rich text and leaves out the phonetic run.
std::vector<CellCase> xlsxPriceListCells() {
  return {
      {"A1", CellValue::fromText("Código")},
      {"B1", CellValue::fromText("Empresa")},
      {"A2", CellValue::fromNumber(1234567)},
      {"B2", CellValue::fromText("BRAVON")},
      {"C2", CellValue::fromNumber(180.5)},
      {"D2", CellValue::fromNumber(-1.5e-3, CellValue::Shown::Percent)},
      {"E2", CellValue::fromText("Pneu aro 18 ")},
      {"F2", CellValue()},  // formatting only
      {"G2", CellValue::fromBoolean(true)},
      {"H2", CellValue::fromBoolean(false)},
      {"I2", CellValue::fromError("#N/A")},
      {"A3", CellValue::fromNumber(1234568)},  // a formula's cached value
      {"B3", CellValue::fromText("BRAVON")},
      {"C3", CellValue()},  // a formula never calculated
      {"D3", CellValue::fromText("ação")},
      {"E3", CellValue::fromText(" ")},
      {"F3", CellValue::fromText("linha\r\ndois _x0041_ 🙂")},
      {"G3", CellValue::fromNumber(45306.5, CellValue::Shown::Date)},  // an ISO date as its serial number
      {"H3", CellValue::fromNumber(45306, CellValue::Shown::Date)},    // a date cell is its serial number
      {"I3", CellValue::fromText("")},
      {"J3", CellValue::fromNumber(7)},
      {"XFD9", CellValue::fromNumber(3)},
      {"A1048576", CellValue::fromNumber(4)},
      {"Z100", CellValue()},
  };
}

// The cases' files are made after this returns: what they are made from
// lives as long as the program.
std::vector<BrokenCase> xlsBrokenCases() {
  // The bare workbook stream is kept next to the finished container, so that a case can spoil
  // either the records inside or the OLE structure around them.
  static const std::string stream = biffWorkbook(xlsPriceList());
  static const std::string good = compoundFile(stream);
  // Gives a copy with one byte replaced; the sound file itself must stay as it is for the next
  // case.
  static const auto changed = [](std::size_t at, char value) {
    std::string b = good;
    b[at] = value;
    return b;
  };
  struct Bytes {
    const char* name;
    std::function<std::string()> bytes;
    const char* message;
  };
  // The lambdas name static objects alone, so copies of them still work after this function has
  // returned. The offsets lie in the OLE header: 28 is the byte order mark, 30 the sector size as
  // a power of two, 48 the first directory sector and 76 the first allocation table sector.
  // Setting byte 77 to 0x40 makes that sector number at least 16384, far beyond the end of this
  // file.
  const Bytes cases[] = {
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
         // The explicit length 2 is needed because the pattern contains a zero byte. It finds the
         // first sheet's entry: two bytes of type, two of length, then a four-byte stream
         // position.
         std::size_t at = s.find(std::string("\x85\x00", 2));
         // Skips the four header bytes to reach the highest byte of the little-endian position,
         // which then points about 2 GB into the stream.
         s[at + 4 + 3] = 0x7F;
         return compoundFile(s);
       }, "fora do arquivo"},
  };
  std::vector<BrokenCase> out;
  // The function is copied into the new closure because the local array is gone by the time the
  // test calls it. The stage is left unset: these files may be refused on opening or on reading a
  // sheet.
  for (const Bytes& c : cases)
    out.push_back({c.name, [bytes = c.bytes](const fs::path& p) { writeBytes(p, bytes()); }, c.message, std::nullopt});
  return out;
}

std::vector<BrokenCase> xlsxBrokenCases() {
  static const Parts good = xlsxParts(xlsxPriceList());
  // Copies the sound parts except the named one, keeping their order in the archive.
  static const auto without = [](const std::string& part) {
    Parts p;
    for (const auto& e : good)
      if (e.first != part) p.push_back(e);
    return p;
  };
  // Swaps the content of one part. A name that matches no part would leave the book sound, and the
  // case would then fail for lack of an error.
  static const auto replaced = [](const std::string& part, const std::string& content) {
    Parts p = good;
    for (auto& e : p)
      if (e.first == part) e.second = content;
    return p;
  };
  static const std::string sheet1 = "xl/worksheets/sheet1.xml";
  // Wraps the given rows in an otherwise correct worksheet, so the fault in the rows is the one
  // that gets reported.
  static const auto sheetWith = [](const std::string& data) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + data +
           "</sheetData></worksheet>";
  };
  // The last value tells the stage: true means the constructor must refuse the file, false that it
  // opens and reading sheet 1 fails. Without its shared strings, for instance, the book still
  // opens, and the error names A1, the first cell that refers to one.
  return {
      {"a text file", [](const auto& p) { writeBytes(p, "Codigo;Empresa\n1;BRAVON\n"); }, "não é uma pasta de trabalho", true},
      {"an empty file", [](const auto& p) { writeBytes(p, ""); }, "não é uma pasta de trabalho", true},
      {"a zip of other things", [](const auto& p) { writeZip(p, {{"readme.txt", "oi"}}); }, "falta a parte xl/workbook.xml", true},
      {"an OpenDocument spreadsheet renamed", [](const auto& p) {
         writeZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", "<office:document-content/>"}}, false);
       }, "é um documento OpenDocument (planilha .ods), não uma pasta de trabalho do Excel", true},
      {"a word document", [](const auto& p) {
         writeZip(p, {{"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
                      {"word/document.xml", "<document/>"}});
       }, "não é uma pasta de trabalho do Excel", true},
      {"workbook not XML", [&](const auto& p) { writeZip(p, replaced("xl/workbook.xml", "<workbook><sheets>")); }, "XML inválido na parte xl/workbook.xml", true},
      {"workbook of another kind", [&](const auto& p) { writeZip(p, replaced("xl/workbook.xml", "<document/>")); }, "não é uma pasta de trabalho do Excel", true},
      {"sheet of another kind", [&](const auto& p) { writeZip(p, replaced(sheet1, "<chartsheet/>")); }, "não é do tipo esperado", false},
      {"sheet without relationship", [&](const auto& p) { writeZip(p, without("xl/_rels/workbook.xml.rels")); }, "não tem parte", true},
      {"missing sheet part", [&](const auto& p) { writeZip(p, without(sheet1)); }, "falta a parte xl/worksheets/sheet1.xml", false},
      {"missing shared strings", [&](const auto& p) { writeZip(p, without("xl/sharedStrings.xml")); }, "índice de texto inválido na célula A1", false},
      {"sheet not XML", [&](const auto& p) { writeZip(p, replaced(sheet1, "<worksheet><sheetData><row>")); }, "XML inválido", false},
      {"shared string past the table", [&](const auto& p) { writeZip(p, replaced(sheet1, sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"))); }, "índice de texto inválido na célula A1", false},
      {"a number that is not one", [&](const auto& p) { writeZip(p, replaced(sheet1, sheetWith("<row r=\"1\"><c r=\"B1\"><v>1,5</v></c></row>"))); }, "número inválido na célula B1", false},
      {"a boolean that is not one", [&](const auto& p) { writeZip(p, replaced(sheet1, sheetWith("<row r=\"1\"><c r=\"B1\" t=\"b\"><v>2</v></c></row>"))); }, "valor lógico inválido", false},
      {"a cell past XFD", [&](const auto& p) { writeZip(p, replaced(sheet1, sheetWith("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"))); }, "endereço de célula \"XFE1\" inválido", false},
      {"a row past the last", [&](const auto& p) { writeZip(p, replaced(sheet1, sheetWith("<row r=\"1048577\"><c><v>1</v></c></row>"))); }, "número de linha \"1048577\" inválido", false},
      {"an unknown cell type", [&](const auto& p) { writeZip(p, replaced(sheet1, sheetWith("<row r=\"1\"><c r=\"A1\" t=\"x\"><v>1</v></c></row>"))); }, "tipo de célula inválido", false},
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, "não é uma pasta de trabalho", true},
  };
}

// Even heavy damage to the XML would mostly stay hidden behind a broken archive, so the parts are
// changed first and zipped properly, and just one file in three also has its archive bytes
// touched.
void writeXlsxDamaged(int i, std::mt19937& random, const fs::path& path) {
  // Random changes to the XML of the parts and to the archive's bytes.
  static const Parts good = xlsxParts(xlsxPriceList());
  // Damage starts from a fresh copy each time and does not add up from file to file.
  Parts parts = good;
  auto& part = parts[random() % parts.size()].second;
  // Makes 1 to 5 changes, drawn from 13 characters: mostly XML punctuation, which breaks the
  // structure, plus a control character and 0xC3, which starts a two-byte UTF-8 sequence and
  // leaves it broken if no fitting byte follows.
  for (int k = 0; k < 1 + i % 5; ++k) part[random() % part.size()] = "<>/\"=&;:x0 \x01\xC3"[random() % 13];
  writeZip(path, parts, i % 2 == 0);
  // Applies to i = 0, 3, 6 and so on: one byte of the archive, which may fall in its headers, its
  // directory or the packed data.
  if (i % 3 == 0) {
    std::string bytes = bytesOf(path);
    bytes[random() % bytes.size()] = static_cast<char>(random());
    writeBytes(path, bytes);
  }
}

// Even numbers damage the records inside an intact container, odd numbers the container itself.
// Random bytes spread over the whole file would seldom get past the container's checks and reach
// the record reader.
void writeXlsDamaged(int i, std::mt19937& random, const fs::path& path) {
  static const std::string stream = biffWorkbook(xlsPriceList());
  static const std::string big = biffWorkbook(xlsPriceList(), false, 6000);
  // An Excel 95 book takes another path through the reader, so it needs its own damaged files.
  static const std::string excel95 =
      biff5Workbook({{"Lista", {cell(1, 1, K::Label, 0, "Código"), cell(2, 1, K::Rk, 1234567),
                                cell(2, 2, K::Number, 180.5), cell(3, 1, K::Label, 0, "Preço")}},
                     {"Outra", {cell(2, 2, K::Number, 9)}}});
  std::string bytes;
  if (i % 2 == 0) {
    // Damage inside the workbook stream, in a sound container.
    const bool old = i % 6 == 0;
    std::string s = old ? excel95 : i % 4 == 0 ? stream : big;
    // As i is even here, 1, 3 or 5 bytes are replaced.
    for (int k = 0; k < 1 + i % 6; ++k) s[random() % s.size()] = static_cast<char>(random());
    // The stream's name must fit its version, or the damaged records would not be looked at: Excel
    // 95 uses "Book", later versions "Workbook".
    bytes = compoundFile(s, old ? u"Book" : u"Workbook");
  } else {
    bytes = compoundFile(i % 3 == 0 ? stream : big);
    // As i is odd here, 2 or 4 bytes are replaced.
    for (int k = 0; k < 1 + i % 4; ++k) {
      // One odd number in five, such as 5 and 15, aims at the first 512 bytes, the OLE header,
      // which hits spread over the whole file would rarely touch.
      std::size_t at = i % 5 == 0 ? random() % 512 : random() % bytes.size();
      bytes[at] = static_cast<char>(random());
    }
  }
  writeBytes(path, bytes);
}

// The values are given by position, so they must follow the order of Format's members. The price
// list already has a second sheet with 1 in D3, so it also serves as the two-sheet book.
const Format kXls{
    "Xls",
    Workbook::Format::Xls,
    ".xls",
    [](const fs::path& p) { writeXls(p, xlsPriceList()); },
    xlsPriceListCells,
    256,
    256,
    [](const fs::path& p) { writeXls(p, xlsPriceList()); },
    [](const fs::path& p) {
      // One value in each of three rows, to be set against a limit of two cells.
      writeXls(p, {{"S", {cell(1, 1, K::Number, 1), cell(2, 1, K::Number, 2), cell(3, 1, K::Number, 3)}}});
    },
    xlsBrokenCases,
    3,
    512,  // the file ends with the allocation table, mostly free entries
    writeXlsDamaged,
    2000,
    true,
};

// Same positional order as kXls. The extent is that of the largest .xlsx sheet, because the price
// list has cells in its last row and its last column.
const Format kXlsx{
    "Xlsx",
    Workbook::Format::Xlsx,
    ".xlsx",
    [](const fs::path& p) { writeXlsx(p, xlsxPriceList()); },
    xlsxPriceListCells,
    1048576,
    16384,
    [](const fs::path& p) {
      // Unlike the .xls list this one has a single sheet, so the second is added here, with the 1
      // in D3 that the numbering test reads.
      XlsxBook book = xlsxPriceList();
      book.sheets.push_back({"Segunda", "<row r=\"3\"><c r=\"D3\"><v>1</v></c></row>"});
      writeXlsx(p, book);
    },
    [](const fs::path& p) {
      XlsxBook book;
      book.sheets.push_back({"S", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"
                                  "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"});
      writeXlsx(p, book);
    },
    xlsxBrokenCases,
    7,
    0,  // the archive's directory is at its end: no truncation reads
    writeXlsxDamaged,
    300,
    false,
};

// Each test runs once for kXls and once for kXlsx. What differs between the formats comes from
// GetParam(), so a rule both must keep is written once.
class EitherFormat : public ::testing::TestWithParam<Format> {
 protected:
  // Gives a path in the test's own folder and creates nothing.
  fs::path file(const std::string& stem) const { return dir_ / (stem + GetParam().extension); }

 private:
  TempDir dir_;
};

}  // namespace

TEST_P(EitherFormat, ReadsEveryKindOfCell) {
  const Format& f = GetParam();
  f.writePriceList(file("lista"));
  Workbook book(file("lista"));
  EXPECT_EQ(book.format(), f.format);
  const auto& s = book.sheet(1);
  // The failure text names the address and the text read, as the loop alone would not show which
  // cell differed.
  for (const CellCase& c : f.priceListCells())
    EXPECT_EQ(s.cell(c.address), c.value) << c.address << ": " << s.cell(c.address).asText();
  // The extent is checked apart from the cells: it must reach the farthest cell even though nearly
  // all positions before it are empty.
  EXPECT_EQ(s.lastRow(), f.lastRow);
  EXPECT_EQ(s.lastColumn(), f.lastColumn);
}

TEST_P(EitherFormat, WorksheetsAreNumberedInOrder) {
  GetParam().writeTwoSheets(file("lista"));
  Workbook book(file("lista"));
  ASSERT_EQ(book.sheetCount(), 2);
  EXPECT_EQ(book.sheetName(1), "Preços");
  EXPECT_EQ(book.sheetName(2), "Segunda");
  EXPECT_EQ(book.sheet(2).cell("D3").number(), 1);
  // Sheets count from 1, so with two of them 0 and -1 lie below the range and 3 just above it. The
  // message must give both the number asked for and the number there are.
  for (int number : {0, -1, 3}) {
    const std::string m = messageOf([&] { book.sheet(number); });
    EXPECT_NE(m.find("A planilha número " + std::to_string(number) + " não existe"), std::string::npos) << m;
    EXPECT_NE(m.find("há 2 planilhas"), std::string::npos) << m;
  }
  EXPECT_THROW(book.sheetName(3), SheetError);
}

TEST_P(EitherFormat, SheetsClaimingMoreCellsThanTheLimitAreRefused) {
  GetParam().writeThreeCells(file("s"));
  OpenOptions two;
  two.maxCells = 2;
  // Opening and reading both happen inside the lambda, so the test does not fix which of them
  // applies the limit.
  EXPECT_NE(messageOf([&] { Workbook(file("s"), two).sheet(1); }).find("passa de 2 células"), std::string::npos);
  // The same file reads whole under the default limit, so the refusal above came from maxCells.
  EXPECT_EQ(Workbook(file("s")).sheet(1).valueCount(), 3u);
}

TEST_P(EitherFormat, BrokenFilesAreRefusedWithAClearMessage) {
  int n = 0;
  for (const BrokenCase& c : GetParam().brokenCases()) {
    SCOPED_TRACE(c.name);
    // A new name for each case: one case makes a folder at its path, which a later file could not
    // replace.
    const fs::path path = file("caso" + std::to_string(++n));
    c.make(path);
    const std::string m = messageOf([&] {
      Workbook wb(path);
      // Reached when the constructor did not throw. Comparing the optional with true is false for
      // an unset value, so cases that allow either stage pass on to the loop below.
      if (c.failsOnOpen == true) ADD_FAILURE() << "opened";
      if (c.failsOnOpen == false) {
        // A fault in sheet 1 must show when that sheet is read.
        wb.sheet(1);
      } else {
        // The stage is open here, so all sheets are read until one of them fails.
        for (int i = 1; i <= wb.sheetCount(); ++i) wb.sheet(i);
      }
    });
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
    // The user has to learn which file is at fault, so the path belongs in the message.
    EXPECT_NE(m.find(path.string()), std::string::npos) << m;
  }
  EXPECT_NE(messageOf([&] { Workbook wb(file("nao-existe")); }).find("Não foi possível abrir"), std::string::npos);
}

TEST_P(EitherFormat, EveryTruncationIsRefusedOrLosesOnlyPadding) {
  // A cut that takes only unused space at the end leaves the workbook whole;
  // any other is refused.
  const Format& f = GetParam();
  f.writePriceList(file("whole"));
  const std::string good = bytesOf(file("whole"));
  Workbook whole(file("whole"));
  // Starts at the full length, which stays if no shortened file can be read.
  std::size_t shortestRead = good.size();
  // Begins with an empty file and stops before the full length, so each file tried is truly
  // shorter.
  for (std::size_t n = 0; n < good.size(); n += f.truncationStep) {
    SCOPED_TRACE(n);
    writeBytes(file("t"), good.substr(0, n));
    try {
      Workbook wb(file("t"));
      // A failed ASSERT returns from the test and throws nothing, so the catch below cannot hide a
      // difference.
      ASSERT_EQ(wb.sheetCount(), whole.sheetCount());
      for (int i = 1; i <= wb.sheetCount(); ++i) {
        const auto& a = wb.sheet(i);
        const auto& b = whole.sheet(i);
        ASSERT_EQ(a.valueCount(), b.valueCount());
        // The comparison stops at 300 rows and columns, since the .xlsx list claims 1048576 by
        // 16384 positions. The value count compared above covers cells beyond that.
        for (int r = 1; r <= std::min(b.lastRow(), 300); ++r)
          for (int c = 1; c <= std::min(b.lastColumn(), 300); ++c) ASSERT_EQ(a.cell(r, c), b.cell(r, c));
      }
      // Reached after all sheets proved equal to the whole file's.
      shortestRead = std::min(shortestRead, n);
    } catch (const SheetError&) {
    }
  }
  // For .xls a readable file may lack at most the last 512 bytes. For .xlsx the allowance is 0,
  // and as each length tried is below the full size, a single readable cut fails the test.
  EXPECT_GE(shortestRead, good.size() - f.paddingAtTheEnd);
}

TEST_P(EitherFormat, DamagedFilesNeverCrash) {
  // Every outcome is a workbook or a SheetError.
  const Format& f = GetParam();
  // Fixed seeds give the same damaged files on each run, so a failure can be repeated.
  std::mt19937 random(f.format == Workbook::Format::Xls ? 11 : 7);
  int refused = 0, read = 0;
  for (int i = 0; i < f.damagedFiles; ++i) {
    // The generator is passed by reference and moves on, so file i depends on the files before it:
    // a single one cannot be made again without them.
    f.writeDamaged(i, random, file("m"));
    try {
      Workbook wb(file("m"));
      for (int n = 1; n <= wb.sheetCount(); ++n) {
        const auto& s = wb.sheet(n);
        // Damage can leave a sheet that claims a huge extent, so at most 10 rows and 12 columns
        // are visited. Reading the text also exercises the conversion of odd values.
        for (int r = 1; r <= std::min(s.lastRow(), 10); ++r)
          for (int c = 1; c <= 12; ++c) (void)s.cell(r, c).asText();
      }
      ++read;
    } catch (const SheetError&) {
      ++refused;
    }
  }
  // Guards the test itself: with nothing refused, the damage would not be reaching the reader.
  EXPECT_GT(refused, 0);
  if (f.someDamagedFilesRead) {
    EXPECT_GT(read, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Workbook, EitherFormat, ::testing::Values(kXls, kXlsx),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ .xls only

TEST(Xls, LargeStreamsInRegularSectorsAndLongStringTablesAreRead) {
  // Over 4096 bytes the stream leaves the mini stream; over 8224 bytes the
  // shared strings continue in CONTINUE records, characters split between
  // them.
  TempDir dir;
  // Odd rows end in ç, which fits in one byte, and even rows in ✓, which does not, so the string
  // table mixes texts of both widths across its record borders.
  XlsSheet big{"Grande", {}};
  for (int r = 1; r <= 3000; ++r) {
    big.cells.push_back(cell(r, 1, K::Rk, r));
    big.cells.push_back(cell(r, 2, K::SharedText, 0, "Produto número " + std::to_string(r) + (r % 2 ? " ç" : " ✓")));
  }
  writeXls(dir / "g.xls", {big});
  Workbook book(dir / "g.xls");
  const auto& s = book.sheet(1);
  EXPECT_EQ(s.lastRow(), 3000);
  // The first, middle and last rows: a slip at one record border would shift the texts that follow
  // it.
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
  // Grows to at least 5000 bytes of UTF-8, which is over 4000 characters, as ç and ã take two
  // bytes each. At about 2070 characters a record, the rest needs more than one CONTINUE record.
  for (int i = 0; longNote.size() < 5000; ++i) longNote += "observação " + std::to_string(i) + "; ";
  const std::vector<XlsSheet> sheets = {
      {"Lista", {cell(1, 1, K::Label, 0, "Código"), cell(2, 1, K::Rk, 1234567), cell(2, 2, K::Number, 180.5),
                 cell(2, 3, K::Label, 0, "Preço à vista €"), cell(3, 1, K::Rk, 12.5),
                 cell(3, 4, K::Label, 0, longNote), cell(3, 5, K::Label, 0, "depois")}},
      {"Outra", {cell(2, 2, K::Number, 9)}},
  };
  // Excel 95 keeps its workbook in a stream called "Book".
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
  // The cell after the long note shows that reading went on at the right record once the continued
  // text ended.
  EXPECT_EQ(s.cell("E3"), CellValue::fromText("depois"));
  EXPECT_EQ(s.lastRow(), 3);
  EXPECT_EQ(book.sheet(2).cell("B2").number(), 9);
  EXPECT_THROW(book.sheet(3), SheetError);
}

TEST(Xls, DimensionsClaimingTheWholeSheetCostNothing) {
  // Only the cells present are kept: 20 sheets whose dimensions claim
  // 16384 x 256 cells each (the largest BIFF5 sheet) in a file of 4 kB.
  TempDir dir;
  std::vector<XlsSheet> claims;
  for (int i = 0; i < 20; ++i) {
    // One real cell per sheet, holding the sheet's index, so mixed-up sheets would show.
    XlsSheet claim{"S" + std::to_string(i), {cell(1, 1, K::Number, i)}};
    // Together the sheets claim 20 x 16384 x 256 = 83886080 cells, which would be costly to set
    // aside space for.
    claim.dimensionRows = 16384;
    claim.dimensionColumns = 256;
    claims.push_back(claim);
  }
  writeBytes(dir / "claim.xls", compoundFile(biff5Workbook(claims), u"Book"));
  Workbook book(dir / "claim.xls");
  ASSERT_EQ(book.sheetCount(), 20);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(book.sheet(i).valueCount(), 1u);
    // Sheets count from 1 and the stored values from 0, hence i - 1.
    EXPECT_EQ(book.sheet(i).cell("A1").number(), i - 1);
  }
}

// Regression (found by fuzzing): a NUMBER, RK or FORMULA record whose bits
// are an infinity or NaN was read as that number, so a NaN could reach a
// price. Excel writes neither (it has error values); the sheet is refused
// as damaged, as the .xlsx reader refuses such a number.
TEST(Xls, NumbersThatAreNotFiniteAreRefused) {
  TempDir dir;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Covers plain number and formula records, with NaN and infinities of both signs.
  const std::vector<XlsCell> cases = {cell(2, 1, K::Number, nan), cell(2, 1, K::Number, -inf),
                                      cell(2, 1, K::FormulaNumber, inf)};
  for (const XlsCell& bad : cases) {
    SCOPED_TRACE(bad.number);
    // The bad cell follows a good one in the first sheet; the second sheet is sound.
    writeXls(dir / "n.xls", {{"S", {cell(1, 1, K::Number, 1), bad}}, {"T", {cell(1, 1, K::Number, 2)}}});
    // The book is opened outside messageOf, so it has to open despite the bad number: the fault
    // belongs to reading sheet 1.
    Workbook book(dir / "n.xls");
    EXPECT_NE(messageOf([&] { book.sheet(1); }).find("número inválido"), std::string::npos);
    EXPECT_EQ(book.sheet(2).cell("A1").number(), 2) << "the other sheets stay readable";
  }
}

// ----------------------------------------------------------- .xlsx only

TEST(Xlsx, CellsAreReachedByAddressByLetterAndRowAndByNumbers) {
  TempDir dir;
  writeXlsx(dir / "lista.xlsx", xlsxPriceList());
  Workbook book(dir / "lista.xlsx");
  const auto& s = book.sheet(1);
  // The three ways to name a cell must agree: address text, letters with a row, and row before
  // column as numbers, so C2 is cell(2, 3). Lower case is accepted.
  EXPECT_EQ(s.cell("c2"), s.cell(2, 3));
  EXPECT_EQ(s.cell("C", 2), s.cell(2, 3));
  EXPECT_EQ(s.cell("c", 2).number(), 180.5);
  // A text that is no address is an error and not an empty cell, so a mistyped column cannot pass
  // for missing data.
  for (const char* bad : {"", "C", "2", "C0", "XFE1", "$C$2"})
    EXPECT_NE(messageOf([&] { s.cell(bad); }).find("Endereço de célula inválido"), std::string::npos) << bad;
  EXPECT_THROW(s.cell("", 2), SheetError);
  EXPECT_THROW(s.cell("C", 0), SheetError);
  EXPECT_THROW(s.cell(0, 1), SheetError);
  // Column 16385 is one past XFD, the last.
  EXPECT_THROW(s.cell(1, 16385), SheetError);
}

TEST(Xlsx, CellsWithoutReferencesFollowEachOther) {
  TempDir dir;
  XlsxBook book;
  // The r attributes are optional: a cell without one stands right after the cell before it, and a
  // row without one after the row before it. So the first row fills A1, B1, then E1 and F1, the
  // next row is row 2, and the last jumps to row 5.
  book.sheets.push_back({"S", "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E1\"><v>5</v></c><c><v>6</v></c></row>"
                              "<row><c><v>7</v></c></row><row r=\"5\"><c r=\"C5\"><v>8</v></c></row>"});
  writeXlsx(dir / "s.xlsx", book);
  Workbook wb(dir / "s.xlsx");
  const auto& s = wb.sheet(1);
  EXPECT_EQ(s.cell("A1").number(), 1);
  EXPECT_EQ(s.cell("B1").number(), 2);
  EXPECT_EQ(s.cell("E1").number(), 5);
  EXPECT_EQ(s.cell("F1").number(), 6);
  EXPECT_EQ(s.cell("A2").number(), 7);
  EXPECT_EQ(s.cell("C5").number(), 8);
  EXPECT_EQ(s.lastRow(), 5);
  // F1, column 6, is the farthest to the right.
  EXPECT_EQ(s.lastColumn(), 6);
  EXPECT_EQ(s.valueCount(), 6u);
}

TEST(Xlsx, WorksheetsAreNumberedInTabOrderWithoutChartSheets) {
  TempDir dir;
  XlsxBook book;
  // The chart sheet stands between worksheets, so skipping it has to renumber those behind it. The
  // name "50000" could be taken for a number, yet the sheet is still reached by its position.
  book.sheets = {{"Normal", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
                 {"Gráfico", ""},
                 {"50000", "<row r=\"1\"><c r=\"A1\"><v>3</v></c></row>"},
                 {"Vazia", ""}};
  Parts parts = xlsxParts(book);
  // Make the second sheet a chart sheet: its relationship type says so.
  for (auto& [name, content] : parts)
    if (name == "xl/_rels/workbook.xml.rels") {
      const std::string from = "relationships/worksheet\" Target=\"worksheets/sheet2.xml\"";
      // If the writer's text no longer contained this relationship, find would give npos and
      // replace would throw, so the test cannot go on with four ordinary worksheets.
      content.replace(content.find(from), from.size(), "relationships/chartsheet\" Target=\"chartsheets/sheet2.xml\"");
    }
  writeZip(dir / "abas.xlsx", parts);
  Workbook wb(dir / "abas.xlsx");
  ASSERT_EQ(wb.sheetCount(), 3);
  EXPECT_EQ(wb.sheetName(1), "Normal");
  // The third tab has become worksheet 2, because the chart sheet takes no number.
  EXPECT_EQ(wb.sheetName(2), "50000");
  EXPECT_EQ(wb.sheet(2).cell("A1").number(), 3);
  // A sheet without cells is still counted and has the extent 0 by 0.
  EXPECT_EQ(wb.sheet(3).lastRow(), 0);
  EXPECT_EQ(wb.sheet(3).lastColumn(), 0);
  for (int number : {0, -1, 4}) {
    std::string m = messageOf([&] { wb.sheet(number); });
    EXPECT_NE(m.find("A planilha número " + std::to_string(number) + " não existe"), std::string::npos) << m;
    EXPECT_NE(m.find("há 3 planilhas"), std::string::npos) << m;
  }
  EXPECT_THROW(wb.sheetName(4), SheetError);
}

TEST(Xlsx, PrefixedElementsAndOtherPartLocationsAreRead) {
  // Some producers prefix every element ("x:") and put the workbook
  // elsewhere; the relationships say where.
  TempDir dir;
  const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // The chain to follow: the root relationships name /book/main.xml, counted from the archive's
  // root; from there "../data/one.xml" leads to data/one.xml and "strings.xml" to
  // book/strings.xml. The relationship prefix is "rr" instead of the usual "r", so names must be
  // resolved by namespace.
  Parts parts = {
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"a\" Type=\"" + rel + "/officeDocument\" Target=\"/book/main.xml\"/></Relationships>"},
      {"book/main.xml", "<x:workbook xmlns:x=\"" + ns + "\" xmlns:rr=\"" + rel + "\"><x:sheets>"
                        "<x:sheet name=\"Um\" sheetId=\"1\" rr:id=\"s1\"/></x:sheets></x:workbook>"},
      {"book/_rels/main.xml.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                   "<Relationship Id=\"s1\" Type=\"" + rel + "/worksheet\" Target=\"../data/one.xml\"/>"
                                   "<Relationship Id=\"t\" Type=\"" + rel + "/sharedStrings\" Target=\"strings.xml\"/>"
                                   "</Relationships>"},
      {"book/strings.xml", "<x:sst xmlns:x=\"" + ns + "\"><x:si><x:t>olá</x:t></x:si></x:sst>"},
      {"data/one.xml", "<x:worksheet xmlns:x=\"" + ns + "\"><x:sheetData><x:row r=\"2\">"
                       "<x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
  };
  writeZip(dir / "x.xlsx", parts, false);
  Workbook wb(dir / "x.xlsx");
  EXPECT_EQ(wb.sheetName(1), "Um");
  EXPECT_EQ(wb.sheet(1).cell("B2").text(), "olá");
}

TEST(Xlsx, TheFormatIsChosenByContentNotByName) {
  TempDir dir;
  // Each file carries the other format's extension, as happens when a file is renamed.
  writeXlsx(dir / "na-verdade.xls", xlsxPriceList());
  writeXls(dir / "na-verdade.xlsx", {XlsSheet{"S", {xlsCell(1, 1, XlsCell::Kind::Number, 2.5)}}});
  Workbook a(dir / "na-verdade.xls");
  EXPECT_EQ(a.format(), Workbook::Format::Xlsx);
  EXPECT_EQ(a.sheet(1).cell("B2").text(), "BRAVON");
  Workbook b(dir / "na-verdade.xlsx");
  EXPECT_EQ(b.format(), Workbook::Format::Xls);
  EXPECT_EQ(b.sheet(1).cell("A1").number(), 2.5);
}

TEST(Xlsx, WorkbooksAreReadFromMemoryAsFromFiles) {
  TempDir dir;
  writeXlsx(dir / "a.xlsx", xlsxPriceList());
  writeXls(dir / "b.xls", {XlsSheet{"S", {xlsCell(1, 1, XlsCell::Kind::SharedText, 0, "ação"), xlsCell(2, 2, XlsCell::Kind::Number, 2.5)}}});
  for (const char* file : {"a.xlsx", "b.xls"}) {
    SCOPED_TRACE(file);
    std::ifstream in(dir / file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    Workbook fromFile(dir / file);
    // The second argument stands in for a path: path() returns it and error messages quote it.
    Workbook fromMemory = Workbook::fromBytes(bytes, "memória");
    EXPECT_EQ(fromMemory.format(), fromFile.format());
    EXPECT_EQ(fromMemory.path(), "memória");
    ASSERT_EQ(fromMemory.sheetCount(), fromFile.sheetCount());
    const auto& a = fromMemory.sheet(1);
    const auto& b = fromFile.sheet(1);
    EXPECT_EQ(a.valueCount(), b.valueCount());
    // These 3 rows by 10 columns hold every cell of the small .xls book and, of the larger list,
    // everything but its two far cells.
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 10; ++c) EXPECT_EQ(a.cell(r, c), b.cell(r, c));
  }
  // The first four bytes are a zip signature, so the content is taken for a .xlsx and reported as
  // damaged. The empty input below has no signature and is reported as no workbook at all.
  EXPECT_NE(messageOf([] { Workbook::fromBytes("PK\x03\x04 not really", "x.xlsx"); }).find("\"x.xlsx\" está danificado"),
            std::string::npos);
  EXPECT_NE(messageOf([] { Workbook::fromBytes("", "vazio"); }).find("não é uma pasta de trabalho"), std::string::npos);
}

TEST(Xlsx, PartsAndSheetsAboveTheLimitsAreRefused) {
  TempDir dir;
  // A sheet of 200 000 repeated cells: 6 MB of XML that compress to a few
  // kilobytes, as a zip bomb does at a larger scale.
  std::string data;
  for (int r = 1; r <= 20000; ++r) {
    data += "<row r=\"" + std::to_string(r) + "\">";
    // The cells carry no references, so their places come from counting: the tenth in a row is
    // column J.
    for (int c = 0; c < 10; ++c) data += "<c><v>1</v></c>";
    data += "</row>";
  }
  XlsxBook book;
  book.sheets.push_back({"Grande", data});
  writeXlsx(dir / "g.xlsx", book);

  OpenOptions small;
  // Allows 1048576 bytes for a part, while the cells alone take 200000 x 15 = 3000000 bytes once
  // unpacked. The limit must hold for the unpacked size, as the packed file is tiny.
  small.maxPartBytes = 1 << 20;
  std::string m = messageOf([&] { Workbook(dir / "g.xlsx", small).sheet(1); });
  EXPECT_NE(m.find("grande demais"), std::string::npos) << m;

  OpenOptions fewCells;
  // One below the 200000 cells present, so the very last cell goes over the limit.
  fewCells.maxCells = 199999;
  m = messageOf([&] { Workbook(dir / "g.xlsx", fewCells).sheet(1); });
  EXPECT_NE(m.find("passa de 199999 células"), std::string::npos) << m;

  // The sheet alone fits the total; with the parts read before it, not.
  std::uint64_t sheetBytes = 0;
  // Takes the unpacked size of the sheet's XML from the same parts the file was written from.
  for (const auto& [name, content] : xlsxParts(book))
    if (name == "xl/worksheets/sheet1.xml") sheetBytes = content.size();
  OpenOptions total;
  total.maxTotalBytes = sheetBytes + 100;
  m = messageOf([&] { Workbook(dir / "g.xlsx", total).sheet(1); });
  EXPECT_NE(m.find("grande demais"), std::string::npos) << m;

  // Under the default limits the same file reads to its last cell, so the refusals above are due
  // to the options.
  Workbook wb(dir / "g.xlsx");
  EXPECT_EQ(wb.sheet(1).valueCount(), 200000u);
  EXPECT_EQ(wb.sheet(1).cell("J20000").number(), 1);
}

TEST(XlsxText, EscapesAndIsoDates) {
  EXPECT_EQ(sheet::decodeXmlEscapes("a_x000D_b"), "a\rb");
  EXPECT_EQ(sheet::decodeXmlEscapes("_x005F_x0041_"), "_x0041_");
  EXPECT_EQ(sheet::decodeXmlEscapes("_x00e7_"), "ç");
  // Half of a surrogate pair on its own is no character and becomes U+FFFD, here given as its
  // UTF-8 bytes.
  EXPECT_EQ(sheet::decodeXmlEscapes("_xD800_"), "\xEF\xBF\xBD");
  // An escape needs exactly four hexadecimal digits; other text stays as it is.
  EXPECT_EQ(sheet::decodeXmlEscapes("_x12_ _xZZZZ_"), "_x12_ _xZZZZ_");
  struct Case {
    const char* text;
    bool date1904;
    double serial;
  };
  // 28 February 1900 is 59 and 1 March is 61, because Excel counts a 29 February 1900 that never
  // was. In the 1904 system 1 January 1904 is day 0, so serial numbers are 1462 lower: 45306
  // becomes 43844. The time is a fraction of the day, 18:00 being 0.75.
  const Case cases[] = {
      {"1900-01-01", false, 1},     {"1900-02-28", false, 59},        {"1900-03-01", false, 61},
      {"2024-01-15", false, 45306}, {"2024-01-15T18:00:00", false, 45306.75},
      {"1904-01-02", true, 1},      {"2024-01-15T00:00:00Z", true, 45306 - 1462},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a result that was never written shows up.
    double serial = -1;
    EXPECT_TRUE(sheet::isoDateToSerial(c.text, c.date1904, serial)) << c.text;
    EXPECT_DOUBLE_EQ(serial, c.serial) << c.text;
  }
  double ignored;
  // Month 13, a trailing letter, day-first order and hour 25 must all be refused rather than
  // carried over or cut short.
  for (const char* bad : {"", "2024-13-01", "2024-01-15X", "15/01/2024", "2024-01-15T25:00"})
    EXPECT_FALSE(sheet::isoDateToSerial(bad, false, ignored)) << bad;
}
