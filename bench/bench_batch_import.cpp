// The spreadsheet import of the batch list window on a 10 000-line .xlsx,
// against its floor, and python3-openpyxl reading the same file.
//
// The workbook is written as Excel writes one: shared strings for the texts,
// numbers in the cells; each line names one of the demo catalogue's
// ordinary products at BRAVON, with a new price 2 and a flag. Timed:
//   - the import through the list window: the column map dialog confirmed,
//     the file chosen, the workbook opened and every line turned into list
//     rows with its product lookup in the store database (one query a line);
//   - the floor: the workbook reading alone (open, the worksheet, every cell
//     of the used area read by address as the import reads them) plus the
//     lookups alone (the import's product query kept prepared, run for every
//     line's code in one reading transaction, every field read);
//   - openpyxl (Debian's python3-openpyxl, read-only mode, the fastest it
//     has) loading the workbook and reading every row's values, timed inside
//     Python so that the interpreter's start is left out.
// The import and the floor: once with the files embedded and once through a
// private Firebird server on loopback, in the same run (Places.h), the sides
// in turns, medians of three rounds; openpyxl: the best of three.
//
//   cmake --build build --target bench_batch_import && build/bin/bench_batch_import
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "InTurns.h"
#include "Places.h"
#include "batch/TFrmLote.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/IniFile.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "sheet/Workbook.h"
#include "support/StoreFixture.h"
#include "support/XlsxWriter.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace {

constexpr int kLines = 10000;
constexpr int kRounds = 3;
using Clock = std::chrono::steady_clock;

// The import's product query for this column map (only the NORMAL section
// has a price column), as the list window builds it (batch/SheetImport.cpp).
constexpr const char* kLookup =
    "SELECT CODIGO, NOME, TIPO, COR, FABRICANTE, BRAVON1, BRAVON2, BRAVON3, BRAVON4, BRAVON5, BRAVON6 "
    "FROM PRODUTOS WHERE CODIGO_REFERENCIA = :Codigo AND TABELA IN ('NR') ORDER BY CODIGO";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long long codeOfLine(const std::vector<long long>& codes, int line) {
  return codes[static_cast<std::size_t>(line) % codes.size()];
}

void writeWorkbook(const std::filesystem::path& file, const std::vector<long long>& codes) {
  sheettest::XlsxBook book;
  book.sharedStrings = {"<t>Codigo</t>", "<t>Loja</t>", "<t>Flag</t>", "<t>Preco</t>", "<t>BRAVON</t>"};
  std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"F1\" t=\"s\"><v>3</v></c></row>";
  for (int i = 0; i < kLines; ++i) {
    const std::string r = std::to_string(i + 2);
    char price[32];
    std::snprintf(price, sizeof price, "%.2f", 10 + (i % 500) * 0.37);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(codeOfLine(codes, i)) +
            "</v></c><c r=\"B" + r + "\" t=\"s\"><v>4</v></c><c r=\"C" + r + "\"><v>" + std::to_string(i % 9) +
            "</v></c><c r=\"F" + r + "\"><v>" + price + "</v></c></row>";
  }
  book.sheets.push_back({"Lista", rows});
  sheettest::writeXlsx(file, book);
}

// The workbook reading alone; `opening` gets the time of opening the
// workbook and parsing its sheet.
double readWorkbook(const std::filesystem::path& file, std::size_t& cells, double& opening) {
  const auto t0 = Clock::now();
  const sheet::Workbook book(file);
  const sheet::Worksheet& sheet = book.sheet(1);
  opening = seconds(Clock::now() - t0);
  cells = 0;
  for (int r = 2; r <= sheet.lastRow(); ++r)
    for (const char* column : {"A", "B", "C", "F"}) cells += !sheet.cell(column, r).asText().empty();
  return seconds(Clock::now() - t0);
}

// The lookups alone: the import's query kept prepared, one reading
// transaction, every line's code.
class Lookups {
 public:
  Lookups(const std::string& database, const std::vector<std::string>& params, const std::vector<long long>& codes)
      : codes_(codes) {
    database_.params() = params;
    database_.setDatabaseName(database);
    database_.connect();
    query_.setSql(kLookup);
  }
  double run() {
    const auto t0 = Clock::now();
    reading_.startReading();
    for (int i = 0; i < kLines; ++i) {
      query_.param("Codigo").setInt(codeOfLine(codes_, i));
      for (query_.open(); !query_.eof(); query_.next())
        for (int f = 0; f < query_.fieldCount(); ++f) sink_ += query_.field(f).asString().size();
      query_.close();
    }
    reading_.commit();
    return seconds(Clock::now() - t0);
  }

 private:
  const std::vector<long long>& codes_;
  db::Database database_;
  db::Transaction reading_{database_};
  db::Query query_{reading_};
  std::size_t sink_ = 0;
};

// One import through the list window; returns its time and the list rows.
double importThroughTheWindow(const testsupport::StoreFixture& fixture, const benchsupport::Place& place,
                              const std::filesystem::path& file, int& rows) {
  workspace::resetState();
  ui::HeadlessFrontEnd fe;
  ui::setFrontEnd(&fe);
  fe.scripted().setLenient(true);
  plugin::ArgumentsCallProc a;
  a.legend = "Prelvanto";
  a.idLibrary = 1;
  a.dbName = place.databaseName(fixture.mainStorePath());
  a.usuario = "DEMO";
  a.passwordText = place.demoPassword();
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  if (!w) throw std::runtime_error("the window did not open");
  double time = 0;
  fe.setModalPump([&](ui::Form& f) {
    if (f.name() == "FormConfig") {
      ui::runEvent([&] { f.get<ui::Button>("btOk").click(); });
      return;
    }
    auto& list = dynamic_cast<batch::TFrmLote&>(f);
    fe.scripted().queue(ui::Reply::ofText(file.string()));
    const auto t0 = Clock::now();
    ui::runEvent([&] { list.Button1->click(); });
    time = seconds(Clock::now() - t0);
    rows = list.csDados.recordCount();
    list.close();
  });
  ui::runEvent([&] { w->Button5->click(); });
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  return time;
}

struct Figures {
  double import = 0, reading = 0, lookups = 0, opening = 0;
  int rows = 0;
  std::size_t cells = 0;
  double floor() const { return reading + lookups; }
};

Figures measure(const testsupport::StoreFixture& fixture, const benchsupport::Place& place,
                const std::filesystem::path& file, const std::vector<long long>& codes) {
  Lookups lookups(place.databaseName(fixture.mainStorePath()), place.adminParams(), codes);
  lookups.run();  // prepared, the pages read once
  Figures f;
  std::vector<double> imports, readings, lookupTimes, openings;
  const std::vector<std::function<void()>> sides = {
      [&] { imports.push_back(importThroughTheWindow(fixture, place, file, f.rows)); },
      [&] {
        double opening = 0;
        readings.push_back(readWorkbook(file, f.cells, opening));
        openings.push_back(opening);
      },
      [&] { lookupTimes.push_back(lookups.run()); },
  };
  for (int round = 0; round < kRounds; ++round)
    for (std::size_t k = 0; k < sides.size(); ++k) sides[(round + k) % sides.size()]();
  f.import = benchsupport::median(imports);
  f.reading = benchsupport::median(readings);
  f.lookups = benchsupport::median(lookupTimes);
  f.opening = benchsupport::median(openings);
  return f;
}

// openpyxl's best time, or a negative value when it cannot run.
double openpyxl(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto script = folder / "read.py";
  const auto output = folder / "time.txt";
  std::ofstream(script) << "import sys, time\n"
                           "import openpyxl\n"
                           "best = None\n"
                           "for _ in range(" << kRounds << "):\n"
                           "    t0 = time.perf_counter()\n"
                           "    wb = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)\n"
                           "    n = 0\n"
                           "    for row in wb.worksheets[0].iter_rows(values_only=True):\n"
                           "        n += sum(1 for v in row if v is not None)\n"
                           "    wb.close()\n"
                           "    t = time.perf_counter() - t0\n"
                           "    best = t if best is None else min(best, t)\n"
                           "print(best, n)\n";
  // Debian's own Python: the first python3 on PATH may be another one,
  // without Debian's modules.
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) {
    std::printf("  openpyxl: /usr/bin/python3 cannot import openpyxl (apt-get install python3 python3-openpyxl)\n");
    return -1;
  }
  const std::string command =
      "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' > '" + output.string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::printf("  openpyxl: the reading script failed (its output: %s)\n", output.string().c_str());
    return -1;
  }
  double t = -1;
  std::ifstream(output) >> t;
  return t;
}

}  // namespace

int main() {
  testsupport::StoreFixture fixture;
  std::vector<long long> codes;
  for (const auto& r : fixture.query(fixture.mainStorePath(), "select Codigo from Produtos where Codigo < 5000000"))
    codes.push_back(r.asInt("Codigo"));
  const auto file = fixture.folder() / "lista10000.xlsx";
  writeWorkbook(file, codes);
  {
    platform::IniFile ini((fixture.folder() / "config_columns.ini").string());
    ini.writeString("COLUNA", "Codigo", "A");
    ini.writeString("COLUNA", "Empresa", "B");
    ini.writeString("COLUNA", "Flag1", "C");
    ini.writeString("NORMAL", "Preco2", "F");
    ini.writeBool("NORMAL", "RegraPrecoCalculo", false);
  }
  ::setenv("PRELVANTO_LISTAS", (fixture.folder() / "ListaCalculo").c_str(), 1);
  db::Database::closeAllKept();

  std::vector<std::pair<const char*, Figures>> columns;
  try {
    benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::embedded());
    columns.emplace_back("embedded", measure(fixture, benchsupport::embedded(), file, codes));
    db::Database::closeAllKept();
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
      std::printf("No server column: %s\n", why.c_str());
    } else {
      benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::server());
      columns.emplace_back("server", measure(fixture, benchsupport::server(), file, codes));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_batch_import: %s\n", e.what());
  }
  benchsupport::stopServer();
  benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::embedded());
  const double py = openpyxl(file, fixture.folder());

  std::printf("import of a %d-line .xlsx (%ju bytes), medians of %d rounds, the sides in turns\n", kLines,
              static_cast<std::uintmax_t>(std::filesystem::file_size(file)), kRounds);
  for (const auto& [place, f] : columns) {
    std::printf("%s\n", place);
    std::printf("  import through the list window: %.3f s (%d list rows, a product lookup a line)\n", f.import,
                f.rows);
    std::printf("  floor: %.3f s = the workbook reading alone %.3f s (%zu cells; %.3f s of it opening the workbook\n"
                "         and parsing its sheet) + the %d lookups alone %.3f s; import/floor %.2f\n",
                f.floor(), f.reading, f.cells, f.opening, kLines, f.lookups, f.import / f.floor());
  }
  if (py >= 0 && !columns.empty()) {
    const Figures& e = columns.front().second;
    std::printf("openpyxl reading the same file (best of %d): %.3f s; openpyxl / import (%s): %.1f times; "
                "openpyxl / reading: %.1f times\n",
                kRounds, py, columns.front().first, py / e.import, py / e.reading);
  }
  ::unsetenv("PRELVANTO_LISTAS");
  return columns.empty() ? 1 : 0;
}
