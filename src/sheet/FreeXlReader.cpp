/*
 * Reads .xls workbooks through the FreeXL library. The constructor opens the file twice: first for
 * its metadata, to refuse password-protected or oversized workbooks before their cells are loaded,
 * then in full, keeping that handle for readSheet until the destructor closes it. readSheet
 * selects a sheet on the shared handle and turns its cells into CellValue objects, with date texts
 * converted back to serial numbers. FreeXL error codes become SheetError messages through fail()
 * and reason().
 */
#include "sheet/FreeXlReader.h"

#include <freexl.h>

#include <cstdio>

#include "sheet/SheetError.h"
#include "sheet/XlsxReader.h"

namespace sheet {

namespace {

// Closes the metadata handle when its scope ends, also when one of the checks throws.
class Handle {
 public:
  ~Handle() {
    if (h) freexl_close(h);
  }
  const void* h = nullptr;
};

// Gives the clause that fail() puts after "está danificado: ", so the texts start in lower case
// and have no final period. Codes without a text of their own are shown by number.
std::string reason(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "o arquivo não pode ser aberto";
    case FREEXL_INSUFFICIENT_MEMORY: return "falta memória para ler o arquivo";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return "o cabeçalho do arquivo OLE é inválido";
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return "o arquivo termina antes do fim dos dados";
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return "a tabela de alocação do arquivo OLE é inválida";
    case FREEXL_BIFF_INVALID_BOF: return "registro BOF inválido";
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "tabela de textos inválida";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "não há pasta de trabalho no arquivo OLE";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return "texto em codificação inválida ou não suportada";
    case FREEXL_ILLEGAL_RK_VALUE: return "número inválido";
    case FREEXL_CRAFTED_FILE: return "estrutura inválida";
    default: return "erro " + std::to_string(code) + " da biblioteca de leitura";
  }
}

// FreeXL gives date cells as text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or
// "HH:MM:SS". Back to the serial number the cell holds.
bool dateTextToSerial(const char* text, bool date1904, double& serial) {
  std::string s(text);
  // Only the 19-character form has a blank between date and time: "2024-03-01 12:30:00" becomes
  // "2024-03-01T12:30:00". The other two forms pass unchanged.
  if (s.size() == 19 && s[10] == ' ') s[10] = 'T';
  return isoDateToSerial(s, date1904, serial);
}

}  // namespace

FreeXlReader::FreeXlReader(const std::filesystem::path& path, std::string displayName, const OpenOptions& options)
    : displayName_(std::move(displayName)) {
  {
    Handle info;
    int rc = freexl_open_info(path.c_str(), &info.h);
    if (rc != FREEXL_OK) fail(rc);
    unsigned int value = 0;
    if (freexl_get_info(info.h, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value == FREEXL_BIFF_OBFUSCATED)
      throw SheetError("O arquivo \"" + displayName_ + "\" está protegido por senha.");
    unsigned int count = 0;
    if ((rc = freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK) fail(rc);
    // FreeXL takes the sheet index as an unsigned short, so the loop stops at 0xFFFF to keep the
    // cast from wrapping to sheet 0.
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
      unsigned int rows = 0;
      unsigned short columns = 0;
      if ((rc = freexl_select_active_worksheet(info.h, static_cast<unsigned short>(i))) != FREEXL_OK) fail(rc);
      if ((rc = freexl_worksheet_dimensions(info.h, &rows, &columns)) != FREEXL_OK) fail(rc);
      // The limit applies to the sheet's whole rectangle, blank cells included: 65536 rows by 256
      // columns count as 16777216. The cast makes the product 64 bits wide, so it cannot wrap
      // below the limit.
      if (static_cast<std::uint64_t>(rows) * columns > options.maxCells)
        throw SheetError("O arquivo \"" + displayName_ + "\" é grande demais para ser lido: a planilha " +
                         std::to_string(i + 1) + " passa de " + std::to_string(options.maxCells) + " células.");
    }
  }
  int rc = freexl_open(path.c_str(), &handle_);
  if (rc != FREEXL_OK) {
    // The destructor does not run when a constructor throws, so the handle must be closed here
    // before fail().
    if (handle_) freexl_close(handle_);
    handle_ = nullptr;
    fail(rc);
  }
  unsigned int value = 0;
  // Must be known before readSheet converts dates, because the same date has different serial
  // numbers in the 1900 and 1904 systems.
  if (freexl_get_info(handle_, FREEXL_BIFF_DATEMODE, &value) == FREEXL_OK) date1904_ = value == FREEXL_BIFF_DATEMODE_1904;
  unsigned int count = 0;
  if ((rc = freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK) {
    freexl_close(handle_);
    handle_ = nullptr;
    fail(rc);
  }
  for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
    const char* name = nullptr;
    // A sheet without a readable name still gets an entry, which keeps positions in names_ equal
    // to FreeXL's sheet indexes.
    if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) name = "";
    names_.emplace_back(name);
  }
}

FreeXlReader::~FreeXlReader() {
  if (handle_) freexl_close(handle_);
}

void FreeXlReader::fail(int code) const {
  throw SheetError("O arquivo \"" + displayName_ + "\" está danificado: " + reason(code) + ".");
}

// The selected sheet is state of handle_: selecting must come before the dimension and cell calls,
// and reads of two sheets on one reader must not interleave. `index` is 0-based.
std::vector<Worksheet::Cell> FreeXlReader::readSheet(int index) {
  int rc = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index));
  if (rc != FREEXL_OK) fail(rc);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if ((rc = freexl_worksheet_dimensions(handle_, &rows, &columns)) != FREEXL_OK) fail(rc);
  std::vector<Worksheet::Cell> cells;
  for (unsigned int r = 0; r < rows && r < static_cast<unsigned int>(maxRows); ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue v;
      if ((rc = freexl_get_cell_value(handle_, r, c, &v)) != FREEXL_OK) fail(rc);
      CellValue value;
      switch (v.type) {
        case FREEXL_CELL_INT: value = CellValue::fromNumber(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: value = CellValue::fromNumber(v.value.double_value); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          // A null text leaves the value empty, and the cell is then left out.
          if (v.value.text_value) value = CellValue::fromText(v.value.text_value);
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
          double serial;
          // A date text that cannot be converted is kept as text, so the cell's content is not
          // lost.
          if (v.value.text_value && dateTextToSerial(v.value.text_value, date1904_, serial))
            value = CellValue::fromNumber(serial);
          else if (v.value.text_value)
            value = CellValue::fromText(v.value.text_value);
          break;
        }
        default: break;
      }
      // The result is sparse and ordered by row, then column. FreeXL counts from 0 and
      // Worksheet::Cell gets positions from 1: r = 2, c = 1 is stored as row 3, column 2, which is
      // B3.
      if (!value.isEmpty()) cells.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1, std::move(value)});
    }
  }
  return cells;
}

}  // namespace sheet
