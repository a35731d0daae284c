#pragma once
// The worked pricing cases of worked-cases.txt, read when the test program
// runs (the file says its own format).
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pricingtest {

// One function of the sheet on given arguments, and the shortest text of
// the double it must give.
struct FormulaCase {
  std::string name, formula;
  std::vector<double> arguments;
  std::string expected;
  std::string line;  // as written, for the failure message
};

// The function on every pair (i / divisor, j / divisor) of two ranges of
// whole numbers, and the hash of the bits of all the results.
struct SweepCase {
  std::string name, formula;
  long long firstFrom = 0, firstTo = 0, secondFrom = 0, secondTo = 0;
  double divisor = 1;
  long long count = 0;
  std::string expectedHash;
  std::string line;
};

// A calculation run of the main window at a store.
struct SheetCase {
  std::string name, store;
  long long code = 0;
  std::string caption, nome, filo, cstIcms;
  int origem = 0;
  double ipiSaida = 0;
  long long classId = 0;
  // Field texts as a product load leaves them (no handler runs), then the
  // fields a person types in order, then the texts the sheet must show.
  std::vector<std::pair<std::string, std::string>> loaded, typed, expected;
};

struct WorkedCases {
  std::vector<FormulaCase> formulas;
  std::vector<SweepCase> sweeps;
  std::vector<SheetCase> sheets;
};

// A case in a test's name line and failure message: its name.
inline void PrintTo(const FormulaCase& c, std::ostream* out) { *out << c.name; }
inline void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }
inline void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

// Reads the file; throws std::runtime_error naming the line that does not
// parse, or when the file cannot be read.
WorkedCases readWorkedCases(const std::string& path);

// The shortest decimal text that reads back as exactly `value` ("39.38",
// "0.6000000000000001").
std::string shortestText(double value);

}  // namespace pricingtest
