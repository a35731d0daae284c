// Workbooks from outside (the user imports any file): the reader takes a
// file or refuses it with SheetError, sheet by sheet; every cell it gives
// is inside the largest sheet and reads as text.
//
// Raw mutations of an .xlsx mostly break its deflated streams, and of an
// .xls its sector tables, so besides raw files each target also builds the
// container itself around the input: the xlsx target stores the input's
// NUL-separated pieces as the parts of a package, the xls target wraps the
// input as the workbook stream of a compound file. The reader's own
// parsing (relationships, shared strings, cells; BIFF records) then gets
// the mutations.
#include <zip.h>

#include <cstdint>
#include <cstring>

#include "Check.h"
#include "sheet/Workbook.h"

namespace fuzz {

namespace {

// Small bounds, so that an input cannot make one run slow.
sheet::OpenOptions fuzzOptions() {
  sheet::OpenOptions o;
  o.maxPartBytes = 1 << 20;
  o.maxTotalBytes = 4 << 20;
  o.maxCells = 20000;
  return o;
}

void readAll(std::string bytes) {
  sheet::Workbook book = sheet::Workbook::fromBytes(std::move(bytes), "fuzz", fuzzOptions());
  const int count = book.sheetCount();
  check(count >= 0, "a negative sheet count");
  for (int n = 1; n <= count; ++n) {
    (void)book.sheetName(n);
    const sheet::Worksheet* ws = nullptr;
    try {
      ws = &book.sheet(n);
    } catch (const sheet::SheetError&) {
      continue;  // a damaged sheet; the others stay readable
    }
    check(ws->lastRow() >= 0 && ws->lastRow() <= sheet::maxRows, "last row outside the sheet");
    check(ws->lastColumn() >= 0 && ws->lastColumn() <= sheet::maxColumns, "last column outside the sheet");
    check(ws->valueCount() <= fuzzOptions().maxCells, "more cells than the bound");
    check((ws->valueCount() == 0) == (ws->lastRow() == 0), "used range and cell count disagree");
    // The corner of the used range and the first rows, as the import reads
    // them: by address text, by column letters and row, by numbers.
    const int rows = std::min(ws->lastRow(), 40), columns = std::min(ws->lastColumn(), 20);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        const sheet::CellValue& v = ws->cell(r, c);
        check(v == ws->cell(sheet::formatAddress({r, c})), "cell by address differs from cell by numbers");
        check(v == ws->cell(sheet::columnLetters(c), r), "cell by column letters differs");
        (void)v.asText();
      }
    if (ws->lastRow() > 0) (void)ws->cell(ws->lastRow(), ws->lastColumn()).asText();
  }
  if (count > 0) {
    bool refused = false;
    try {
      (void)book.sheet(count + 1);
    } catch (const sheet::SheetError&) {
      refused = true;
    }
    check(refused, "a sheet number past the count is not refused");
  }
}

void readOrRefuse(std::string bytes) {
  try {
    readAll(std::move(bytes));
  } catch (const sheet::SheetError&) {
  }
}

// A zip archive of `parts` stored uncompressed, built in memory.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  check(buffer != nullptr, "libzip: no memory source");
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  check(archive != nullptr, "libzip: cannot open the memory source");
  zip_source_keep(buffer);
  for (const auto& [name, content] : parts) {
    zip_source_t* s = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), s, ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(s);
      continue;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  check(zip_close(archive) == 0, "libzip: cannot write the archive");
  std::string out;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<std::size_t>(size));
      const zip_int64_t n = zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
      out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A version 3 compound file (512-byte sectors) whose only stream,
// "Workbook", is `stream` in regular sectors (padded to 4096 bytes, the
// size below which a stream would belong in the mini stream).
std::string compoundFile(std::string stream) {
  constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
  if (stream.size() < 4096) stream.resize(4096, '\0');
  const std::uint32_t streamSectors = static_cast<std::uint32_t>((stream.size() + 511) / 512);
  // Sector 0: the allocation table; 1: the directory; 2..: the stream.
  const std::uint32_t total = 2 + streamSectors;
  const std::uint32_t fatSectors = (total + 127) / 128;
  std::string file(512, '\0');
  const unsigned char magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(file.data(), magic, 8);
  put16(file, 0x18, 0x3E);
  put16(file, 0x1A, 3);
  put16(file, 0x1C, 0xFFFE);
  put16(file, 0x1E, 9);
  put16(file, 0x20, 6);
  put32(file, 0x2C, fatSectors);
  put32(file, 0x30, fatSectors);  // the directory follows the table
  put32(file, 0x38, 4096);
  put32(file, 0x3C, kEnd);
  put32(file, 0x44, kEnd);
  for (std::size_t i = 0; i < 109; ++i) put32(file, 0x4C + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(i) : kFree);

  std::string fat(512 * fatSectors, '\xFF');
  std::uint32_t sector = 0;
  for (; sector < fatSectors; ++sector) put32(fat, 4 * sector, kFatSector);
  put32(fat, 4 * sector++, kEnd);  // the directory
  const std::uint32_t first = sector;
  for (std::uint32_t i = 0; i < streamSectors; ++i, ++sector)
    put32(fat, 4 * sector, i + 1 == streamSectors ? kEnd : sector + 1);

  std::string dir(512, '\0');
  auto entry = [&](std::size_t at, const std::u16string& name, std::uint8_t type, std::uint32_t start,
                   std::uint32_t size, std::uint32_t child) {
    for (std::size_t i = 0; i < name.size(); ++i) put16(dir, at + 2 * i, name[i]);
    put16(dir, at + 0x40, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    dir[at + 0x42] = static_cast<char>(type);
    dir[at + 0x43] = 1;  // black
    put32(dir, at + 0x44, kFree);
    put32(dir, at + 0x48, kFree);
    put32(dir, at + 0x4C, child);
    put32(dir, at + 0x74, start);
    put32(dir, at + 0x78, size);
  };
  entry(0, u"Root Entry", 5, kEnd, 0, 1);
  entry(128, u"Workbook", 2, first, static_cast<std::uint32_t>(stream.size()), kFree);
  for (std::size_t at = 256; at < 512; at += 128) {
    put32(dir, at + 0x44, kFree);
    put32(dir, at + 0x48, kFree);
    put32(dir, at + 0x4C, kFree);
  }
  stream.resize(512 * streamSectors, '\0');
  return file + fat + dir + stream;
}

}  // namespace

void xlsx(std::string_view bytes) {
  if (bytes.substr(0, 2) == "PK") return readOrRefuse(std::string(bytes));
  static const char* const names[] = {
      "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
      "xl/_rels/workbook.xml.rels", "_rels/.rels", "xl/worksheets/sheet2.xml",
  };
  std::vector<std::pair<std::string, std::string>> parts;
  std::size_t start = 0;
  for (const char* name : names) {
    if (start > bytes.size()) break;
    std::size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    parts.emplace_back(name, std::string(bytes.substr(start, end - start)));
    start = end + 1;
  }
  // A package without its own structure parts gets the usual ones, so that
  // a sheet alone is read as the first sheet.
  auto has = [&](std::string_view n) {
    for (const auto& p : parts)
      if (p.first == n) return true;
    return false;
  };
  if (!has("xl/workbook.xml"))
    parts.emplace_back("xl/workbook.xml",
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                       "<sheets><sheet name=\"P1\" sheetId=\"1\" r:id=\"rId1\"/>"
                       "<sheet name=\"P2\" sheetId=\"2\" r:id=\"rId3\"/></sheets></workbook>");
  if (!has("xl/_rels/workbook.xml.rels"))
    parts.emplace_back(
        "xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        "</Relationships>");
  readOrRefuse(storedZip(parts));
}

void xls(std::string_view bytes) {
  static const unsigned char ole[4] = {0xD0, 0xCF, 0x11, 0xE0};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), ole, 4) == 0) return readOrRefuse(std::string(bytes));
  readOrRefuse(compoundFile(std::string(bytes)));
}

}  // namespace fuzz
