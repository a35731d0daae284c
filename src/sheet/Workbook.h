#pragma once
// Reading .xlsx and .xls workbooks directly, without a spreadsheet
// application: worksheets by number, cells by address.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sheet/SheetError.h"
#include "sheet/Worksheet.h"

namespace sheet {

// Bounds on what one workbook may make the reader hold, so that a hostile
// or broken file (a zip bomb, a sheet claiming millions of cells) ends in a
// SheetError instead of exhausting memory. The defaults take sheets far
// larger than a price list (a few hundred thousand cells).
struct OpenOptions {
  // Decompressed bytes of one XML part of an .xlsx; bytes of the workbook
  // stream of an .xls.
  std::uint64_t maxPartBytes = 128ull << 20;
  // Decompressed bytes of all parts read from one .xlsx; size of an .xls
  // file.
  std::uint64_t maxTotalBytes = 512ull << 20;
  // Cells holding a value in one worksheet.
  std::uint64_t maxCells = 8'000'000;
};

class WorkbookSource;

// An open workbook. The format is chosen by the file's content, not its
// name: a zip archive is read as .xlsx (Office Open XML), an OLE2 compound
// file as .xls (BIFF8 of Excel 97 to 2003, BIFF5/7 of Excel 5 and 95).
// Worksheets are numbered from 1 in the workbook's tab order; chart
// sheets, macro sheets and modules are not worksheets and are not counted.
// A worksheet is read the first time it is asked for; a damaged sheet
// fails then, leaving the others readable.
// Not safe for use by several threads at once.
class Workbook {
 public:
  enum class Format { Xlsx, Xls };

  // Opens the workbook at `path` and reads its list of worksheets. Throws
  // SheetError when the file cannot be opened, is not a workbook (neither
  // a zip nor an OLE2 file, or a zip without a workbook part), is damaged,
  // is protected by a password, or exceeds `options`.
  explicit Workbook(const std::filesystem::path& path, OpenOptions options = {});
  // The workbook whose file content is `bytes`, read as the constructor
  // reads a file; `name` stands for the file in messages and path().
  static Workbook fromBytes(std::string bytes, const std::string& name, OpenOptions options = {});
  ~Workbook();
  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;

  Format format() const { return format_; }
  const std::filesystem::path& path() const { return path_; }
  int sheetCount() const;
  // Name of worksheet `number` (1-based). Throws SheetError out of range.
  const std::string& sheetName(int number) const;
  // Worksheet `number` (1-based), read on first use; valid as long as the
  // workbook. Throws SheetError for a number outside 1..sheetCount() (the
  // message names the number and the count) and for a damaged sheet.
  const Worksheet& sheet(int number) const;

 private:
  Workbook(std::filesystem::path path, Format format, std::unique_ptr<WorkbookSource> source);
  std::filesystem::path path_;
  Format format_;
  std::unique_ptr<WorkbookSource> source_;
  mutable std::vector<std::unique_ptr<Worksheet>> sheets_;
};

}  // namespace sheet
