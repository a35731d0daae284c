// The .xlsx reader where its libraries (libzip, pugixml) are not built:
// the Windows build. Opening a .xlsx workbook says so and names the way
// around it; .xls workbooks are read as everywhere.
#include "sheet/SheetError.h"
#include "sheet/XlsxReader.h"
#include "sheet/ZipArchive.h"

namespace sheet {

namespace {

[[noreturn]] void unavailable(const std::string& name) {
  throw SheetError("O arquivo \"" + name + "\" é uma pasta de trabalho .xlsx, que esta versão para Windows ainda " +
                   "não lê. Salve-o no Excel como \"Pasta de Trabalho do Excel 97-2003 (*.xls)\" e importe o .xls.");
}

}  // namespace

ZipArchive::ZipArchive(const std::filesystem::path&, std::string displayName, std::uint64_t maxPartBytes,
                       std::uint64_t maxTotalBytes)
    : displayName_(std::move(displayName)), maxPartBytes_(maxPartBytes), maxTotalBytes_(maxTotalBytes) {
  unavailable(displayName_);
}

ZipArchive::ZipArchive(std::string, std::string displayName, std::uint64_t maxPartBytes, std::uint64_t maxTotalBytes)
    : displayName_(std::move(displayName)), maxPartBytes_(maxPartBytes), maxTotalBytes_(maxTotalBytes) {
  unavailable(displayName_);
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::contains(std::string_view) const { return false; }

std::string ZipArchive::read(std::string_view) { unavailable(displayName_); }

XlsxReader::XlsxReader(std::unique_ptr<ZipArchive>, std::string displayName, const OpenOptions& options)
    : displayName_(std::move(displayName)), options_(options) {
  unavailable(displayName_);
}

std::vector<Worksheet::Cell> XlsxReader::readSheet(int) { unavailable(displayName_); }

}  // namespace sheet
