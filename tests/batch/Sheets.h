#pragma once
// Small workbooks for the import tests: rows of cells by column letter,
// written as a real .xlsx (inline strings) or .xls (BIFF8) file.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace batchtest {

struct Cel {
  // Date and Percent: a number whose cell format shows it as a date
  // (dd/mm/yyyy) or a percentage (0.00%).
  enum class Kind { Number, Text, Error, Date, Percent } kind = Kind::Text;
  double number = 0;
  std::string text;  // the text, or the error code ("#N/A")
};
inline Cel num(double v) { return {Cel::Kind::Number, v, {}}; }
inline Cel txt(std::string t) { return {Cel::Kind::Text, 0, std::move(t)}; }
inline Cel err(std::string code) { return {Cel::Kind::Error, 0, std::move(code)}; }
inline Cel data(double serial) { return {Cel::Kind::Date, serial, {}}; }
inline Cel percent(double v) { return {Cel::Kind::Percent, v, {}}; }

// One sheet line: column letter and value; letters not named are empty.
using Linha = std::vector<std::pair<std::string, Cel>>;

// Writes the lines from sheet row `primeira` on (row 1 is usually the
// header), on the first worksheet of `abas` worksheets.
void saveXlsx(const std::filesystem::path& filePath, const std::vector<Linha>& lines, int first = 2,
                int tabs = 1);
void saveXls(const std::filesystem::path& filePath, const std::vector<Linha>& lines, int first = 2);

}  // namespace batchtest
