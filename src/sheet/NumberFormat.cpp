#include "sheet/NumberFormat.h"

#include <cctype>

namespace sheet {

CellValue::Shown builtInFormatShows(int id) {
  using S = CellValue::Shown;
  if (id == 9 || id == 10) return S::Percent;
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
    return S::Date;
  return S::Plain;
}

CellValue::Shown formatCodeShows(std::string_view code) {
  bool date = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ';') break;  // the first section shows the positive numbers
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // an escaped character, a space as wide as it, a fill character
    } else if (c == '[') {
      const std::size_t end = code.find(']', i + 1);
      if (end == std::string_view::npos) break;
      const std::string_view inside = code.substr(i + 1, end - i - 1);
      // Elapsed time ([h], [mm], [ss]); colours, conditions and locales
      // ([Red], [>100], [$R$-416]) say nothing of the kind.
      if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) date = true;
      i = end;
    } else if (c == '%') {
      return CellValue::Shown::Percent;
    } else {
      const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') date = true;
    }
  }
  return date ? CellValue::Shown::Date : CellValue::Shown::Plain;
}

}  // namespace sheet
