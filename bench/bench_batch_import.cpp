// The spreadsheet import of the batch list window on a 10 000-line .xlsx,
// against python3-openpyxl reading the same file.
//
// The workbook is written as Excel writes one: shared strings for the texts,
// numbers in the cells; each line names one of the demo catalogue's
// ordinary products at BRAVON, with a new price 2 and a flag. Timed:
//   - the import through the list window: the column map dialog confirmed,
//     the file chosen, the workbook opened and every line turned into list
//     rows with its product lookup in the store database (one query a line);
//   - the workbook reading alone: open, the worksheet, every cell of the
//     used area read by address as the import reads them;
//   - openpyxl (Debian's python3-openpyxl, read-only mode, the fastest it
//     has) loading the workbook and reading every row's values, timed inside
//     Python so that the interpreter's start is left out.
// Each is run three times and the best time kept; the ratios are openpyxl's
// time over each of ours.
//
//   cmake --build build --target bench_batch_import && build/bin/bench_batch_import
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "batch/TFrmLote.h"
#include "platform/IniFile.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "sheet/Workbook.h"
#include "support/StoreFixture.h"
#include "support/XlsxWriter.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace {

constexpr int kLinhas = 10000;
constexpr int kVezes = 3;
using Relogio = std::chrono::steady_clock;

double segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

void escreverPlanilha(const std::filesystem::path& arquivo, const std::vector<long long>& codigos) {
  sheettest::XlsxBook livro;
  livro.sharedStrings = {"<t>Codigo</t>", "<t>Loja</t>", "<t>Flag</t>", "<t>Preco</t>", "<t>BRAVON</t>"};
  std::string dados =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"F1\" t=\"s\"><v>3</v></c></row>";
  for (int i = 0; i < kLinhas; ++i) {
    const std::string r = std::to_string(i + 2);
    char preco[32];
    std::snprintf(preco, sizeof preco, "%.2f", 10 + (i % 500) * 0.37);
    dados += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(codigos[i % codigos.size()]) +
             "</v></c><c r=\"B" + r + "\" t=\"s\"><v>4</v></c><c r=\"C" + r + "\"><v>" + std::to_string(i % 9) +
             "</v></c><c r=\"F" + r + "\"><v>" + preco + "</v></c></row>";
  }
  livro.sheets.push_back({"Lista", dados});
  sheettest::writeXlsx(arquivo, livro);
}

double abertura = 1e9;  // best time of opening the workbook and reading its sheet

double lerPlanilha(const std::filesystem::path& arquivo, std::size_t& celulas) {
  const auto t0 = Relogio::now();
  const sheet::Workbook livro(arquivo);
  const sheet::Worksheet& aba = livro.sheet(1);
  abertura = std::min(abertura, segundos(Relogio::now() - t0));
  celulas = 0;
  for (int r = 2; r <= aba.lastRow(); ++r)
    for (const char* letra : {"A", "B", "C", "F"}) celulas += !aba.cell(letra, r).asText().empty();
  return segundos(Relogio::now() - t0);
}

double importar(const testsupport::StoreFixture& fixture, const std::filesystem::path& arquivo, int& linhas) {
  workspace::resetState();
  ui::HeadlessFrontEnd fe;
  ui::setFrontEnd(&fe);
  fe.scripted().setLenient(true);
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = fixture.mainStorePath();
  a.usuario = "DEMO";
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  double tempo = 0;
  fe.setModalPump([&](ui::Form& f) {
    if (f.name() == "FormConfig") {
      ui::runEvent([&] { f.get<ui::Button>("btOk").click(); });
      return;
    }
    auto& l = dynamic_cast<batch::TFrmLote&>(f);
    fe.scripted().queue(ui::Reply::ofText(arquivo.string()));
    const auto t0 = Relogio::now();
    ui::runEvent([&] { l.Button1->click(); });
    tempo = segundos(Relogio::now() - t0);
    linhas = l.csDados.recordCount();
    l.close();
  });
  ui::runEvent([&] { w->Button5->click(); });
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  return tempo;
}

// openpyxl's best time, or a negative value when it cannot run.
double openpyxl(const std::filesystem::path& arquivo, const std::filesystem::path& pasta) {
  const auto script = pasta / "ler.py";
  const auto saida = pasta / "tempo.txt";
  std::ofstream(script) << "import sys, time\n"
                           "import openpyxl\n"
                           "best = None\n"
                           "for _ in range(" << kVezes << "):\n"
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
  const std::string comando =
      "/usr/bin/python3 '" + script.string() + "' '" + arquivo.string() + "' > '" + saida.string() + "' 2>&1";
  if (std::system(comando.c_str()) != 0) {
    std::printf("  openpyxl: the reading script failed (its output: %s)\n", saida.string().c_str());
    return -1;
  }
  double t = -1;
  std::ifstream(saida) >> t;
  return t;
}

}  // namespace

int main() {
  testsupport::StoreFixture fixture;
  std::vector<long long> codigos;
  for (const auto& r : fixture.query(fixture.mainStorePath(), "select Codigo from Produtos where Codigo < 5000000"))
    codigos.push_back(r.asInt("Codigo"));
  const auto arquivo = fixture.folder() / "lista10000.xlsx";
  escreverPlanilha(arquivo, codigos);
  platform::IniFile ini((fixture.folder() / "config_columns.ini").string());
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("COLUNA", "Flag1", "C");
  ini.writeString("NORMAL", "Preco2", "F");
  ini.writeBool("NORMAL", "RegraPrecoCalculo", false);
  ::setenv("PRELVANTO_LISTAS", (fixture.folder() / "ListaCalculo").c_str(), 1);

  double leitura = 1e9, importacao = 1e9;
  std::size_t celulas = 0;
  int linhas = 0;
  for (int i = 0; i < kVezes; ++i) {
    leitura = std::min(leitura, lerPlanilha(arquivo, celulas));
    importacao = std::min(importacao, importar(fixture, arquivo, linhas));
  }
  const double py = openpyxl(arquivo, fixture.folder());

  std::printf("import of a %d-line .xlsx (%ju bytes), best of %d\n", kLinhas,
              static_cast<std::uintmax_t>(std::filesystem::file_size(arquivo)), kVezes);
  std::printf("  import through the list window: %.3f s (%d list rows, a product lookup a line)\n", importacao,
              linhas);
  std::printf("  workbook reading alone:         %.3f s (%zu cells; %.3f s of it opening the workbook and\n"
              "                                  parsing its sheet, the rest reading the cells by address)\n",
              leitura, celulas, abertura);
  if (py >= 0) {
    std::printf("  openpyxl reading the same file: %.3f s\n", py);
    std::printf("  openpyxl / import: %.1f times; openpyxl / reading: %.1f times (goal: 20 or more)\n",
                py / importacao, py / leitura);
  }
  ::unsetenv("PRELVANTO_LISTAS");
  return 0;
}
