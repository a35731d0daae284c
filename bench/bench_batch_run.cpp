// A calculation-mode batch run through the main window against the
// statements such a run issues, run bare through the database layer with the
// same transactions, and against the floor of that work: per row the product
// query, the previous calculation, the promotion row and its table checks,
// then for the product and each of its table products the product update
// and the calculation record, the 70 000 promotion row where the product's
// automatic switch is "SIM", and the purge of the 90 000 rows (its delete
// and commit only when its look in the reading transaction finds a row); before and
// after each row the reads of the undo file's rows (the reference of the
// code, the codes of the reference, the purged rows, the Produtos, Tabela,
// Calculo and n_promocao rows of each of those codes).
//
// The floor: the commits the run must make (each write its own committed
// transaction), each timed as a bare update and commit of one product row
// on the same database, plus the statements' own work (every statement of
// the bare side kept prepared, all in one transaction, without a commit).
// Also counted for the window's run: the transactions it starts and the
// pages it writes per row (MON$DATABASE, MON$IO_STATS; embedded, where the
// engine counts none, the write calls of this process, one page each; with
// forced writes on, every page write is a synchronous write).
//
// Once with the files embedded and once through a private Firebird server
// on loopback, in the same run. The store database (BRAVON) is first grown
// with the scaled demo catalogue (scale rows / 1 000 + 1); the list is its
// first ordinary products at their own price 2. Window and bare take turns
// (the first one swapped every round); the floor is measured after each
// round; figures are medians. The peak memory of the process is printed too.
//
//   cmake --build build --target bench_batch_run && build/bin/bench_batch_run [--rows N] [--rounds R] [--no-peaks]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BareStatements.h"
#include "CommitTime.h"
#include "InTurns.h"
#include "WriteCalls.h"
#include "Places.h"
#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "persist/UndoStatements.h"
#include "cli/Commands.h"
#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "persist/RecordStatements.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "promotions/PromotionStatements.h"
#include "schema/DemoCatalogueScale.h"
#include "support/StoreFixture.h"
#include "support/XlsxWriter.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProductStatements.h"
#include "workspace/TFormPrincipal.h"

namespace {

using Clock = std::chrono::steady_clock;

// The statements are the window's own: the product load's
// (workspace/ProductStatements.h), the promotion row's
// (promotions/PromotionStatements.h), the writers' (persist/RecordStatements.h)
// and the undo file's (persist/UndoStatements.h).
using persist::kAnyRowToPurge;
using persist::kUpdateProduct;
using persist::kWriteCalculation;
using persist::kWriteTable;
using persist::kRemove90000;
using promotions::kInPromotion;
using workspace::kCalculationPrevious;
using workspace::kDataOfProduct;

struct Product {
  long long code;
  std::vector<long long> group;  // the product and its table products
  bool automatic;                // Calc_Auto "SIM" (the 70 000 row is written)
  double price2;
};

// The bare statements of the run, on a connection of their own. As the
// window issues them: the window's query and transaction pairs, each read
// after its pair is restarted for reading, each write in a transaction
// restarted before it and committed at once.
// Only the work: every statement kept prepared (one query per text), all in
// one transaction that is rolled back at the end, no commit.
class Bare : public benchsupport::BareStatements {
 public:
  using BareStatements::BareStatements;
  // Seconds of the run (the work-only side's final rollback left out).
  double run(const std::vector<Product>& products) {
    const auto t0 = Clock::now();
    if (mode_ == Mode::WorkOnly) work_.start();
    for (const Product& p : products) {
      readUndoRows(p);
      processRow(p);
      readUndoRows(p);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (mode_ == Mode::WorkOnly) work_.rollback();
    return s;
  }
  // The commits of the writes, as the window's run makes them.
  long commits() const { return commits_; }

 private:
  void readAll(db::Query& q) {
    q.open();
    for (; !q.eof(); q.next())
      for (int i = 0; i < q.fieldCount(); ++i) sink_ += q.field(i).isNull();
    q.close();
  }
  void select(Pair& pair, const std::string& sql, long long code) {
    db::Query& q = next(pair, sql, true);
    q.param("Codigo").setInt(code);
    readAll(q);
  }
  // The undo file's reads around each row (UndoRecorder): the product rows
  // of the code and of its reference's products, then the rows of each other
  // kept table for those codes (Tabela's with the purged rows); in the
  // attachment's reading transaction.
  void readUndoRows(const Product& p) {
    if (mode_ == Mode::AsTheWindow) {
      undo_.q.close();
      undo_.t.startReading();
    }
    auto queryFor = [&](const std::string& sql) -> db::Query& {
      return mode_ == Mode::AsTheWindow ? (undo_.q.setSql(sql), undo_.q) : next(undo_, sql);
    };
    {
      db::Query& q = queryFor(persist::kProductRowsOfCode);
      q.param("codigo").setInt(p.code);
      readAll(q);
    }
    for (const persist::UndoTable& table : persist::kUndoTables) {
      if (&table == &persist::kUndoTables[0]) continue;
      db::Query& q = queryFor(persist::rowsByKeys(table, std::string_view(table.table) == "TABELA"));
      for (int i = 0; i < persist::kKeysPerRead; ++i) {
        db::Param& k = q.param("k" + std::to_string(i + 1));
        if (static_cast<std::size_t>(i) < p.group.size())
          k.setInt(p.group[static_cast<std::size_t>(i)]);
        else
          k.setNull();
      }
      readAll(q);
    }
    if (mode_ == Mode::AsTheWindow) undo_.t.commit();
  }
  void processRow(const Product& p) {
    select(general_, kDataOfProduct, p.code);
    select(general_, kCalculationPrevious, p.code);
    select(general_, promotions::kProductsOfReference, p.code);
    for (long long c : p.group)
      if (c >= 5000000) select(general2_, kInPromotion, c);
    const double x = p.price2;
    const double prices[6] = {x * 0.955, x, x * 1.025, x * 1.05, x * 1.05, x * 1.1025};
    for (long long c : p.group) {
      {
        db::Query& q = next(general_, kUpdateProduct);
        for (int i = 0; i < 6; ++i) q.param("Bravon" + std::to_string(i + 1)).setDouble(prices[i]);
        for (int i = 0; i < 4; ++i) q.param("BravonAnt" + std::to_string(i + 1)).setDouble(prices[i]);
        q.param("Cat").setInt(100);
        for (const char* n : {"Custo_Filial", "Custo_Saida", "Despesa", "Preco_Fabrica", "Desconto", "Comissao",
                              "Dolar_Entrada", "Dolar_Entrada_Calculado"})
          q.param(n).setDouble(12.5);
        for (int i = 0; i < 4; ++i) q.param("Quant" + std::to_string(i + 1)).setInt(0);
        q.param("Site").setString("N");
        q.param("Codigo").setInt(c);
        q.execute();
        commit(general_);
      }
      {
        db::Query& q = next(general_, kWriteCalculation);
        for (const std::string& n : q.paramNames()) q.param(n).setDouble(1.5);
        q.param("Loja").setString("PELUNDA");
        q.param("Data").setDate(platform::Date::today());
        q.param("Hora").setDateTime(platform::DateTime::now());
        q.param("Usuario").setString("DEMO");
        q.param("Lancado").setString("SIM");
        q.param("Dt_Entrada").setDate(platform::Date::today());
        q.param("CAT").setInt(100);
        for (const char* n : {"dola_dt_negociado", "dola_dt_calculado", "dola_dt_pago", "dola_dt_recalculado"})
          q.param(n).setDateTime(platform::DateTime::now());
        q.param("Codigo").setInt(c);
        q.execute();
        commit(general_);
      }
    }
    if (p.automatic)
      for (long long c : p.group)
        if (c >= 7000000 && c <= 7999999) {
          db::Query& q = next(general_, kWriteTable);
          for (const std::string& n : q.paramNames()) q.param(n).setInt(1);
          for (const char* n : {"promocao", "loja", "classe", "nome"}) q.param(n).setString("70000");
          q.param("filo").setString("M");
          q.param("codigo").setInt(c);
          q.param("codref").setInt(p.code);
          q.execute();
          commit(general_);
        }
    // The purge: its look for a row in the reading transaction, the delete
    // and its commit only when it finds one.
    db::Query& look = next(general2Writes_, kAnyRowToPurge, true);
    look.open();
    const bool found = !look.eof();
    look.close();
    if (found) {
      next(general2Writes_, kRemove90000).execute();
      commit(general2Writes_);
    }
  }

  Pair general_{db_}, general2Writes_{db_}, general2_{db_}, undo_{db_};
  std::size_t sink_ = 0;
};

// The engine's counters of a database: the next transaction number and the
// pages written since it was opened; and the write calls of this process
// (the embedded engine's page writes, which it does not count itself).
struct Counters {
  long long transaction = 0, pages = 0;
  bool forcedWrites = false;
  long long writeCalls = 0;
  // Page writes since `before`: the engine's count, else this process's calls.
  double pagesSince(const Counters& before) const {
    return static_cast<double>(pages != before.pages ? pages - before.pages : writeCalls - before.writeCalls);
  }
};
Counters readCounters(const std::string& database, const std::vector<std::string>& params) {
  db::Database d;
  d.params() = params;
  d.setDatabaseName(database);
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql(
      "select d.MON$NEXT_TRANSACTION as t, d.MON$FORCED_WRITES as f, i.MON$PAGE_WRITES as w "
      "from MON$DATABASE d join MON$IO_STATS i on i.MON$STAT_ID = d.MON$STAT_ID");
  q.open();
  Counters c{q.field("t").asInt(), q.field("w").asInt(), q.field("f").asInt() != 0, 0};
  q.close();
  t.commit();
  c.writeCalls = benchsupport::writeCalls();
  return c;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of the process (the embedded engine's threads included).
double cpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}


struct Figures {
  double window = 0, bare = 0, floor = 0, work = 0, commit = 0, cpuWindow = 0, cpuBare = 0;
  long commits = 0;
  double windowTransactions = 0, windowPages = 0, bareTransactions = 0, barePages = 0;
  bool forcedWrites = false;
  int saved = 0, reviewed = 0;
};

Figures measure(const benchsupport::Place& place, const std::string& file, const std::vector<Product>& products,
              const std::filesystem::path& lists, int rounds) {
  const std::string database = place.databaseName(file);
  const std::vector<std::string> params = place.adminParams();
  std::vector<long long> codes;
  for (const Product& p : products) codes.push_back(p.code);
  const double rows = static_cast<double>(products.size());
  Figures m;
  std::vector<double> windowTimes, bareTimes, cpuBare, cpuWindow, workTimes, commitTimes, floors, windowTx, windowPg,
      bareTx, barePg;
  for (int round = 0; round < rounds; ++round) {
    auto window = [&] {
      m.saved = m.reviewed = 0;
      workspace::resetState();
      ui::HeadlessFrontEnd fe;
      ui::setFrontEnd(&fe);
      fe.scripted().setLenient(true);
      plugin::ArgumentsCallProc a;
      a.legend = "Prelvanto";
      a.idLibrary = 1;
      a.dbName = database;
      a.usuario = "DEMO";
      a.passwordText = place.demoPassword();
      workspace::TFormPrincipal* w = plugin::CallProc(a);
      if (!w) throw std::runtime_error("the window did not open");
      double cpuStart = 0;
      Clock::time_point start;
      Counters before;
      int turn = 0;
      fe.setModalPump([&](ui::Form& f) {
        auto& l = dynamic_cast<batch::TFrmLote&>(f);
        if (++turn == 2) {
          // Timed from the click on "Executar" to the review window.
          windowTimes.push_back(seconds(Clock::now() - start));
          cpuWindow.push_back(cpu() - cpuStart);
          const Counters after = readCounters(database, params);
          // The counting's own transaction left out.
          windowTx.push_back(static_cast<double>(after.transaction - before.transaction - 1) / rows);
          windowPg.push_back(after.pagesSince(before) / rows);
          m.forcedWrites = after.forcedWrites;
          m.reviewed = l.csDados.recordCount();
          for (int i = 0; i < m.reviewed; ++i) m.saved += l.DBGrid1->source()->cellText(i, "Calculado") == "SIM";
          l.close();
          return;
        }
        fe.scripted().queue(ui::Reply::ofText((lists / "list.xml").string()));
        ui::runEvent([&] { l.Button4->click(); });
        ui::runEvent([&] { l.Button8->click(); });
        ui::runEvent([&] { l.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
        fe.scripted().queue(ui::MsgButton::Yes);
        before = readCounters(database, params);
        start = Clock::now();
        cpuStart = cpu();
        ui::runEvent([&] { l.btCalcular->click(); });
      });
      ui::runEvent([&] { w->Button5->click(); });
      plugin::destroyAllWindows();
      ui::setFrontEnd(nullptr);
    };
    auto bare = [&] {
      const Counters before = readCounters(database, params);
      const double c0 = cpu();
      Bare b(database, params, Bare::Mode::AsTheWindow);
      bareTimes.push_back(b.run(products));
      cpuBare.push_back(cpu() - c0);
      m.commits = b.commits();
      const Counters after = readCounters(database, params);
      bareTx.push_back(static_cast<double>(after.transaction - before.transaction - 1) / rows);
      barePg.push_back(after.pagesSince(before) / rows);
    };
    // Window and bare in turns, the first one swapped every round.
    if (round % 2 == 0) {
      window();
      bare();
    } else {
      bare();
      window();
    }
    workTimes.push_back(Bare(database, params, Bare::Mode::WorkOnly).run(products));
    commitTimes.push_back(benchsupport::commitSeconds(database, params, codes, 300));
    floors.push_back(static_cast<double>(m.commits) * commitTimes.back() + workTimes.back());
  }
  m.window = benchsupport::median(windowTimes);
  m.bare = benchsupport::median(bareTimes);
  m.work = benchsupport::median(workTimes);
  m.commit = benchsupport::median(commitTimes);
  m.floor = benchsupport::median(floors);
  m.cpuWindow = benchsupport::median(cpuWindow);
  m.cpuBare = benchsupport::median(cpuBare);
  m.windowTransactions = benchsupport::median(windowTx);
  m.windowPages = benchsupport::median(windowPg);
  m.bareTransactions = benchsupport::median(bareTx);
  m.barePages = benchsupport::median(barePg);
  return m;
}

int intArgument(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
  return fallback;
}

bool hasFlag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == name) return true;
  return false;
}

// The peak memory of whole batch runs of a long sheet, each in a process of
// its own (so that each peak is its own): `prelvanto batch --sheet ...
// --nao-calcular` (price-setting mode, every line a new price 2), and the
// same with --dry-run, for 10 000 and 50 000 lines. The store database is
// grown once, by the parent, with enough ordinary products.
constexpr int kPeakLines[] = {10000, 50000};

// In the child: one run on the parent's fixture folder (or, `mode`
// "--undo", the undo of the undo file `workbook` names); prints nothing.
int peakChild(const std::string& folder, const std::string& workbook, const std::string& mode) {
  // The engine configuration beside this program (shared server mode), as
  // the parent uses it: the executables' folder is the fixture's here.
  const std::string firebird = std::filesystem::canonical("/proc/self/exe").parent_path() / "firebird";
  ::setenv("FIREBIRD", firebird.c_str(), 1);
  ::setenv("PRELVANTO_EXE_DIR", folder.c_str(), 1);
  ::setenv("PRELVANTO_LISTAS", (folder + "ListaCalculo").c_str(), 1);
  // The rows' lines go to a file, as a shell sends the command's standard
  // output: held in memory here they would be counted in the peak.
  const bool dryRun = mode == "--dry-run", undo = mode == "--undo";
  std::ofstream out(folder + (undo ? "output-undo.jsonl" : dryRun ? "output-dry-run.jsonl" : "output.jsonl"),
                    std::ios::binary);
  std::ostringstream err;
  std::vector<std::string> args = {"batch", "--store", "BRAVON", "--sheet", workbook, "--nao-calcular"};
  if (dryRun) args.push_back("--dry-run");
  if (undo) args = {"batch", "--undo", workbook};
  const int rc = cli::runCommandLine(args, out, err);
  if (rc != 0) std::fprintf(stderr, "%s", err.str().substr(0, 2000).c_str());
  return rc;
}

// Peak resident memory (KiB) of a child run, or -1.
long peakOfOneRun(const std::string& folder, const std::string& workbook, const std::string& mode) {
  std::vector<std::string> a = {"/proc/self/exe", "--peak-child", folder, workbook};
  if (!mode.empty()) a.push_back(mode);
  std::vector<char*> argv;
  for (std::string& x : a) argv.push_back(x.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage u{};
  if (wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return u.ru_maxrss;
}

void reportPeaks() {
  testsupport::StoreFixture fixture;
  const std::string database = fixture.mainStorePath();
  const int largest = kPeakLines[std::size(kPeakLines) - 1];
  // Ordinary products 4 000 000 on, each its own reference, at price 10.
  fixture.execute(database,
                  "insert into Produtos (Codigo, Codigo_Referencia, Nome, Tipo, Cor, Bravon1, Bravon2, Bravon3, "
                  "Bravon4, Bravon5, Bravon6) "
                  "with d (x) as (select 0 from rdb$database union all select 1 from rdb$database union all "
                  "select 2 from rdb$database union all select 3 from rdb$database union all select 4 from "
                  "rdb$database union all select 5 from rdb$database union all select 6 from rdb$database union all "
                  "select 7 from rdb$database union all select 8 from rdb$database union all select 9 from "
                  "rdb$database), n (i) as (select a.x + 10 * b.x + 100 * c.x + 1000 * e.x + 10000 * f.x from d a, "
                  "d b, d c, d e, d f) "
                  "select 4000000 + i, 4000000 + i, 'PRODUTO ' || i, 'T', 'C', 10, 10, 10, 10, 10, 10 from n where i < " +
                      std::to_string(largest));
  std::vector<long long> codes;
  for (int i = 0; i < largest; ++i) codes.push_back(4000000 + i);
  db::Database::closeAllKept();
  {
    std::ofstream ini(fixture.folder() / "config_columns.ini", std::ios::binary);
    ini << "[LINHA]\r\nCabecalho=1\r\n[ABA]\r\nAba=1\r\n[COLUNA]\r\nCodigo=A\r\nEmpresa=B\r\n"
           "[NORMAL]\r\nPreco2=C\r\nRegraPrecoCalculo=1\r\n";
  }
  std::printf("peak memory of whole runs (prelvanto batch --sheet, price-setting mode), each in its own process:\n");
  for (int rows : kPeakLines) {
    if (static_cast<int>(codes.size()) < rows) {
      std::printf("  %d lines: only %zu products\n", rows, codes.size());
      continue;
    }
    sheettest::XlsxBook book;
    std::string sheetRows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c></row>";
    for (int i = 0; i < rows; ++i) {
      const std::string r = std::to_string(i + 2);
      sheetRows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(codes[static_cast<std::size_t>(i)]) +
               "</v></c><c r=\"B" + r + "\" t=\"inlineStr\"><is><t>BRAVON</t></is></c><c r=\"C" + r + "\"><v>" +
               std::to_string(10 + i % 500) + ".5</v></c></row>";
    }
    book.sheets.push_back({"Lista", sheetRows});
    const std::string workbook = (fixture.folder() / ("list" + std::to_string(rows) + ".xlsx")).string();
    sheettest::writeXlsx(workbook, book);
    const std::filesystem::path lists = fixture.folder() / "ListaCalculo";
    std::filesystem::remove_all(lists);
    const auto t0 = Clock::now();
    const long run = peakOfOneRun(fixture.folderWithSlash(), workbook, "");
    const double runSeconds = seconds(Clock::now() - t0);
    std::string undoFile;
    if (std::filesystem::exists(lists))
      for (const auto& e : std::filesystem::directory_iterator(lists))
        if (e.path().filename().string().rfind("Desfazer-", 0) == 0) undoFile = e.path().string();
    const double undoMiB =
        undoFile.empty() ? 0 : static_cast<double>(std::filesystem::file_size(undoFile)) / (1024.0 * 1024.0);
    const auto t1 = Clock::now();
    const long undo = undoFile.empty() ? -1 : peakOfOneRun(fixture.folderWithSlash(), undoFile, "--undo");
    const double undoSeconds = seconds(Clock::now() - t1);
    const long dryRun = peakOfOneRun(fixture.folderWithSlash(), workbook, "--dry-run");
    std::printf("  %d lines: run %ld KiB (%.1f MiB, %.0f s, undo file %.1f MiB), undo %ld KiB (%.1f MiB, %.0f s), "
                "dry run %ld KiB (%.1f MiB); goal: under 200 MiB\n",
                rows, run, run / 1024.0, runSeconds, undoMiB, undo, undo / 1024.0, undoSeconds, dryRun,
                dryRun / 1024.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == "--peak-child")
    return peakChild(argv[2], argv[3], argc >= 5 ? argv[4] : "");
  if (argc >= 2 && std::string_view(argv[1]) == "--peaks-only") {
    reportPeaks();
    return 0;
  }
  const int rowCount = intArgument(argc, argv, "--rows", 1000);
  const int rounds = intArgument(argc, argv, "--rounds", rowCount > 2000 ? 2 : 3);
  testsupport::StoreFixture fixture;
  const std::string database = fixture.mainStorePath();
  {
    db::Database d;
    d.setDatabaseName(database);
    d.params() = testsupport::StoreFixture::params();
    d.connect();
    schema::seedScaledCatalogue(d, 0, rowCount / 1000 + 1, platform::Date::today());
    d.disconnect();
  }
  std::vector<Product> products;
  for (const auto& r : fixture.query(database, "select first " + std::to_string(rowCount) +
                                                " Codigo, Bravon2, coalesce(Calc_Auto, 'SIM') as Auto from Produtos "
                                                "where Codigo < 5000000 order by Codigo"))
    products.push_back({r.asInt("Codigo"), {}, r.asString("Auto") == "SIM", r.asDouble("Bravon2")});
  for (Product& p : products)
    for (const auto& r : fixture.query(database, "select Codigo from Produtos where Codigo_Referencia = " +
                                                  std::to_string(p.code) + " order by Codigo"))
      p.group.push_back(r.asInt("Codigo"));
  if (static_cast<int>(products.size()) != rowCount) {
    std::fprintf(stderr, "only %zu products\n", products.size());
    return 1;
  }

  const std::filesystem::path lists = fixture.folder() / "ListaCalculo";
  ::setenv("PRELVANTO_LISTAS", lists.c_str(), 1);
  std::filesystem::create_directories(lists);
  dataset::Table list(dataset::batchListFields());
  for (const Product& p : products) {
    list.append();
    list.field("Codigo").setInteger(static_cast<std::int32_t>(p.code));
    list.field("Preco2").setFloat(p.price2);
    list.field("Empresa").setString("BRAVON");
    list.field("ABC").setString("-");
    list.post();
  }
  dataset::writeListFile(lists / "list.xml", list);
  const long before = peakKib();
  db::Database::closeAllKept();

  std::vector<std::pair<const char*, Figures>> columns;
  try {
    benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::embedded());
    columns.emplace_back("embedded", measure(benchsupport::embedded(), database, products, lists, rounds));
    db::Database::closeAllKept();
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
      std::printf("No server column: %s\n", why.c_str());
    } else {
      benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::server());
      columns.emplace_back("server", measure(benchsupport::server(), database, products, lists, rounds));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_batch_run: %s\n", e.what());
  }
  benchsupport::stopServer();
  benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::embedded());

  std::printf("batch run, calculation mode, %d rows, medians of %d rounds\n", rowCount, rounds);
  for (const auto& [place, m] : columns) {
    std::printf("%s (%d reviewed, %d saved; forced writes %s)\n", place, m.reviewed, m.saved,
                m.forcedWrites ? "on: every page write is synchronous" : "off");
    std::printf("  through the window: %.3f s, %.0f rows a second (%.2f ms a row)\n", m.window,
                rowCount / m.window, m.window * 1000 / rowCount);
    std::printf("  bare statements:    %.3f s; window/bare %.2f\n", m.bare, m.window / m.bare);
    std::printf("  floor:              %.3f s = %ld commits x %.3f ms + %.3f s of statements' work; "
                "window/floor %.2f\n",
                m.floor, m.commits, m.commit * 1e3, m.work, m.window / m.floor);
    std::printf("  per row: window %.1f transactions, %.1f page writes; bare %.1f transactions, %.1f page writes; "
                "the floor's commits %.1f\n",
                m.windowTransactions, m.windowPages, m.bareTransactions, m.barePages,
                static_cast<double>(m.commits) / rowCount);
    std::printf("  CPU time: window %.3f s, bare %.3f s, ratio %.2f\n", m.cpuWindow, m.cpuBare,
                m.cpuWindow / m.cpuBare);
  }
  std::printf("peak memory of the process: %ld KiB (%ld KiB before the runs)\n", peakKib(), before);
  ::unsetenv("PRELVANTO_LISTAS");
  if (!hasFlag(argc, argv, "--no-peaks")) reportPeaks();
  return columns.empty() ? 1 : 0;
}
