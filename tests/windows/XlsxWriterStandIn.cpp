// What the shared workbook tests need of the .xlsx side, for the Windows
// build, which has neither libzip (to write test workbooks) nor the .xlsx
// reader. The .xlsx tests are left out of the Windows run
// (scripts/test-windows.sh); the files written here only start as a zip
// does, so that a test run by mistake fails on the reader's refusal.
#include <fstream>
#include <stdexcept>

#include "sheet/XlsxReader.h"
#include "support/XlsxWriter.h"

namespace sheettest {

void writeZip(const std::filesystem::path& path, const Parts&, bool) {
  std::ofstream(path, std::ios::binary) << std::string("PK\x03\x04", 4);
}

std::string xmlEscape(const std::string& text) { return text; }

Parts xlsxParts(const XlsxBook&) { return {}; }

void writeXlsx(const std::filesystem::path& path, const XlsxBook&) { writeZip(path, {}, false); }

}  // namespace sheettest

namespace sheet {

std::string decodeXmlEscapes(std::string) { throw std::logic_error("no .xlsx reader in the Windows build"); }

bool isoDateToSerial(const std::string&, bool, double&) {
  throw std::logic_error("no .xlsx reader in the Windows build");
}

}  // namespace sheet
