// prelvanto batch: a batch run (or its undoing) from the command line. The
// plug-in is opened as the host opens it, the store picked, "Automático"
// clicked, and every window of the run driven as a person drives it.
#include "cli/BatchCommand.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <system_error>

#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "persist/UndoChecks.h"
#include "persist/UndoFile.h"
#include "persist/UndoRights.h"
#include "persist/UndoRun.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/PluginSession.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Paths.h"
#include "plugin/ErrorReport.h"
#include "stores/DbConfig.h"
#include "stores/StoreRegistry.h"
#include "ui/ExceptionHandler.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace cli {

// Shown by the help text and after each wrong-usage message of batchCommand. helpText() puts two
// spaces before the first line of a usage only, so the second form carries its own indent here.
const char* const kBatchUsage =
    "prelvanto batch --store STORE (--list FILE | --sheet FILE) [--nao-calcular] [--lucro-negativo] "
    "[--dry-run] [--user USER]\n"
    "  prelvanto batch --undo FILE [--store STORE] [--user USER] [--dry-run]";

// Exit codes, box handling and the meaning of each summary field are promised to scripts here, so
// a change in undo() or batchCommand() that touches them has to change this text too.
const char* const kBatchDetails =
    "A batch run: opens the plug-in as `script` does, picks STORE, clicks \"Automático\"\n"
    "and in the list window opens the list file (--list; then the insert box is opened\n"
    "and closed with Esc, which marks the list for calculation) or imports the\n"
    "spreadsheet through the column map of \"config_columns.ini\" as it stands (--sheet),\n"
    "ticks the boxes asked for, clicks \"Executar\", answers \"Yes\" and reads the review\n"
    "window. Prints one JSON line per processed row (Codigo, CodRef, Produto,\n"
    "Calculado, Lucro, CustoSaida, the list's Preco1..6 and NovoPreco1..6, and the\n"
    "product's Bravon1..6 after the run), then a summary line with the undo file,\n"
    "the rows run and those that wrote, and whether the run ended. Calculado is \"SIM\"\n"
    "(saved), \"NÃO\" (refused, or nothing to save: the box after the rows names each\n"
    "refused row and why) or empty (not run: the run stopped before it).\n"
    "Every box shown goes to standard error as one JSON line.\n"
    "  --nao-calcular    price-setting mode (\"Não calcular\"; --sheet only: the box is\n"
    "                    enabled by an import whose column map has price columns)\n"
    "  --lucro-negativo  \"Permitir Lucro Negavito\"\n"
    "  --dry-run         runs every row against a copy of the store's database (a local\n"
    "                    file) and prints, per changed table row and column, the value\n"
    "                    before and after; the real database and list folder are untouched\n"
    "  --undo FILE       puts back, in one transaction, the values the run of that undo\n"
    "                    file wrote, where the rows still hold them; a value changed\n"
    "                    since is left and printed as a \"conflict\" line (exit code 3),\n"
    "                    the rest is put back; nothing left to do is exit code 0. A file\n"
    "                    of a run that did not end (killed, disk full, server lost)\n"
    "                    puts back every row it holds.\n"
    "                    Refused, with nothing written: a file of another store or\n"
    "                    database than \"dbconfig.ini\" names today, a user without the\n"
    "                    rights a save of those rows needs, a changed or damaged file.\n"
    "                    With --dry-run: prints what it would put back, writes nothing\n"
    "The undo file of every run that writes goes beside the list files (the folder of\n"
    "PRELVANTO_LISTAS, default ~/ListaCalculo). Exit code 1 when the run did not happen\n"
    "or an error reached the plug-in's error handler.";

namespace {

// Fifteen significant digits keep the noise of binary fractions out of the output: 0.1 prints as
// 0.1, and 1234.50 as 1234.5. The longest text this format gives fits well inside the 64 bytes.
std::string numberText(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.15g", v);
  return b;
}


// What the review window shows of each row, with the product's Bravon1..6
// after the run, one JSON line a row, written as the rows are read (a long
// list is not held twice). The prices are read for kReviewCodesPerRead rows
// at a time, one statement each (through a server, a round trip for those
// rows instead of one a row). Returns the row count.
constexpr int kReviewCodesPerRead = 8;

// Failing to read the prices is not fatal to the review: the rows are still printed, just without
// the Bravon keys. A reader of the output can so tell three cases apart: a number (read), null
// (the product was not found) and no key at all (the read failed).
long long writeReview(batch::TFrmLote& review, const std::string& dbName, const std::vector<std::string>& params,
                          std::ostream& out, std::ostream& err) {
  // The order of declaration matters: the query is destroyed first, then the transaction, then the
  // connection. The two optionals are filled only after connect() has succeeded.
  db::Database d;
  std::optional<db::Transaction> t;
  std::optional<db::Query> q;
  try {
    d.setDatabaseName(dbName);
    d.params() = params;
    d.connect();
    t.emplace(d);
    q.emplace(*t);
    // Gives "... IN (:c1, :c2, ... :c8)". The number of parameters is fixed, so one statement text
    // serves every batch of rows, the short last one included.
    std::string sql =
        "SELECT CODIGO, BRAVON1, BRAVON2, BRAVON3, BRAVON4, BRAVON5, BRAVON6 FROM PRODUTOS WHERE CODIGO IN (";
    for (int i = 1; i <= kReviewCodesPerRead; ++i) sql += (i > 1 ? ", :c" : ":c") + std::to_string(i);
    q->setSql(sql + ")");
  } catch (const std::exception& e) {
    err << "prelvanto batch: the prices after the run could not be read: " << e.what() << "\n";
    // An empty q is the mark that prices cannot be read; writePending tests it before each read.
    q.reset();
  }
  long long lines = 0;
  // The rows read but not yet written: their code and their line so far.
  std::vector<std::pair<long long, std::string>> pending;
  // Reads the prices of the waiting rows in one go, completes their lines and writes them in list
  // order, then empties the list. Does nothing when no row waits, as when the list length is a
  // multiple of eight.
  auto writePending = [&] {
    if (pending.empty()) return;
    std::map<long long, std::array<double, 6>> prices;
    bool read = false;
    if (q) {
      try {
        for (int i = 0; i < kReviewCodesPerRead; ++i) {
          db::Param& p = q->param("c" + std::to_string(i + 1));
          // Every parameter is set on each pass. With ten rows the second batch holds two, so :c3
          // to :c8 become null, and a null in an IN list matches no product.
          if (i < static_cast<int>(pending.size()))
            p.setInt(pending[static_cast<std::size_t>(i)].first);
          else
            p.setNull();
        }
        for (q->open(); !q->eof(); q->next()) {
          // Kept by code because the statement has no ORDER BY, and because a code listed twice in
          // a batch comes back as a single product row that both lines must find.
          std::array<double, 6>& row = prices[q->field("CODIGO").asInt()];
          for (int i = 0; i < 6; ++i)
            row[static_cast<std::size_t>(i)] = q->field("BRAVON" + std::to_string(i + 1)).asDouble();
        }
        q->close();
        // Set only once the whole result has been read, so a failure halfway leaves no line with
        // prices from a partial read.
        read = true;
      } catch (const std::exception& e) {
        err << "prelvanto batch: the prices after the run could not be read: " << e.what() << "\n";
        // Dropping the query makes the later batches skip the read, so the message is given once
        // and not for every eight rows.
        q.reset();
      }
    }
    for (auto& [code, l] : pending) {
      if (read) {
        const auto it = prices.find(code);
        for (int i = 0; i < 6; ++i)
          l += ",\"Bravon" + std::to_string(i + 1) + "\":" +
               (it == prices.end() ? std::string("null") : numberText(it->second[static_cast<std::size_t>(i)]));
      }
      out << l << "}\n";
      ++lines;
    }
    pending.clear();
  };
  auto& tab = review.csDados;
  for (tab.first(); !tab.eof(); tab.next()) {
    // The line is left without its closing brace; writePending adds the prices and closes it.
    std::string l = "{\"Codigo\":" + std::to_string(tab.field("Codigo").asInteger());
    l += ",\"CodRef\":" + (tab.field("CodRef").isNull() ? std::string("null") : std::to_string(tab.field("CodRef").asInteger()));
    l += ",\"Produto\":" + Json::quote(tab.field("Produto").asString());
    l += ",\"Calculado\":" + Json::quote(tab.field("Calculado").asString());
    for (const char* f : {"Lucro", "CustoSaida"})
      l += std::string(",\"") + f + "\":" + (tab.field(f).isNull() ? "null" : numberText(tab.field(f).asFloat()));
    for (const char* prefix : {"Preco", "NovoPreco"})
      for (int i = 1; i <= 6; ++i) {
        const std::string n = prefix + std::to_string(i);
        l += ",\"" + n + "\":" + (tab.field(n).isNull() ? "null" : numberText(tab.field(n).asFloat()));
      }
    pending.emplace_back(tab.field("Codigo").asInteger(), std::move(l));
    if (static_cast<int>(pending.size()) == kReviewCodesPerRead) writePending();
  }
  // Writes the last, incomplete batch: of ten rows, the loop has written eight and these two are
  // still waiting.
  writePending();
  // The transaction served reads only, so there is nothing to commit. It is empty when the
  // connection failed.
  if (t) t->abandon();
  return lines;
}

// The password comes from the environment and not from an argument, since command lines can be
// seen in process lists. The null test is needed because a std::string may not be built from a
// null pointer.
std::vector<std::string> parameters(const std::string& usuario) {
  const char* passwordText = std::getenv("PRELVANTO_PASSWORD");
  return {"user_name=" + usuario, "password=" + std::string(passwordText ? passwordText : "")};
}

// Handed to undoRun as a callback, so these lines come out while the undo is still going, before
// the conflict lines and the summary.
void printPutBack(const persist::PutBack& p, std::ostream& out) {
  Json j;
  j.beginObject().key("putBack").value(p.table).key("key").value(p.key).key("column").value(p.column)
      .key("now").value(p.now).key("before").value(p.before).endObject();
  out << j.str() << "\n";
}

// Each line carries three values. If the run wrote 12 over 10 and someone has set 15 since, now is
// 15, written is 12 and before is 10.
void printConflicts(const persist::UndoOutcome& o, std::ostream& out) {
  for (const persist::UndoConflict& c : o.conflicts) {
    Json j;
    j.beginObject().key("conflict").value(c.table).key("key").value(c.key).key("column").value(c.column)
        .key("now").value(c.now).key("written").value(c.written).key("before").value(c.before).endObject();
    out << j.str() << "\n";
  }
}

// --undo: the file is checked (whole, for the store and database that
// "dbconfig.ini" names today, the user's rights read as the window reads
// them, changes a run can have made), then put back where it still stands.
int undo(const ParsedArgs& a, std::ostream& out, std::ostream& err) {
  // Returns 0 when done or when nothing is left to do, 1 when the undo is refused or fails, 2 for
  // a --store that differs from the file's or a missing "dbconfig.ini", and 3 when conflicts were
  // left. The checks all come before the connection that writes is opened.
  const std::string filePath = a.value("undo");
  const std::string usuario = a.value("user", "DEMO");
  // Optional so that the constructor's errors are caught in the small block below while the reader
  // itself lives on to the end of the function.
  std::optional<persist::UndoFileReader> reader;
  try {
    reader.emplace(filePath);
  } catch (const std::exception& e) {
    err << "prelvanto batch: " << e.what() << "\n";
    return 1;
  }
  const persist::UndoHeader headerRow = reader->header();
  // Stands before the store, database and rights checks because with no block there is nothing to
  // write, whatever they would say.
  if (reader->blockCount() == 0) {
    // Cut before its first list row: the run wrote nothing.
    Json j;
    j.beginObject().key("undone").value(filePath).key("store").value(headerRow.store).key("dryRun")
        .value(a.has("dry-run")).key("listRows").value(0LL).key("runEnded").value(reader->ended())
        .key("putBack").value(0LL).key("conflicts").value(0LL).endObject();
    out << j.str() << "\n";
    err << "prelvanto batch: the file holds no list row: the run wrote nothing; nothing to do\n";
    return 0;
  }
  // The store is taken from the file; --store may be left out and, when given, only serves as a
  // cross-check.
  if (a.has("store") && a.value("store") != headerRow.store) {
    err << "prelvanto batch: the undo file is of store " << headerRow.store << ", not " << a.value("store") << "\n";
    return 2;
  }
  const int index = stores::storeIndex(headerRow.store);
  if (index < 0) {
    err << "prelvanto batch: the undo file names an unknown store '" << headerRow.store << "'\n";
    return 1;
  }
  if (!platform::fileExists(stores::dbConfigFile())) {
    err << "prelvanto batch: no dbconfig.ini in " << platform::executableFolder() << "\n";
    return 2;
  }
  // The path comes from today's configuration, not from the file; checkUndoTarget then compares it
  // with what the file's header recorded.
  const std::string dbName = stores::configuredStorePath(index);
  try {
    persist::checkUndoTarget(headerRow, headerRow.store, dbName);
  } catch (const std::exception& e) {
    err << "prelvanto batch: " << e.what() << "\n";
    return 1;
  }

  // An undo is a save of the same rows: it needs the rights such a save
  // needs, read through the plug-in's window as every activation reads them.
  try {
    const bool needs50000 = persist::undoTouches50000(*reader);
    // The session lives only inside this try block, so the plug-in's window is gone before the
    // connection that puts values back is opened.
    PluginSession session(usuario);
    session.frontEnd().scripted().setLenient(true);
    if (!session.open() || !session.window()) {
      err << "prelvanto batch: the plug-in's window did not open; nothing was put back\n";
      return 1;
    }
    db::Database rows;
    // The last member opens a connection only when the check asks for one. It returns a reference
    // to rows, which is therefore declared before the check and outlives it.
    const persist::UndoRightsCheck rights{*session.window(), workspace::state().BancoRetorno, needs50000,
                                          [&]() -> db::Database& {
                                            rows.setDatabaseName(dbName);
                                            rows.params() = parameters(usuario);
                                            rows.connect();
                                            return rows;
                                          }};
    const std::optional<persist::MissingUndoRight> missing = persist::missingUndoRight(rights, *reader);
    if (rows.connected()) rows.disconnect();
    if (missing) {
      std::string right = persist::rightName(missing->right);
      // This right depends on the products concerned, so the message also names the list row that
      // needs it.
      if (missing->right == persist::UndoRight::Promotions)
        right += " (list row " + std::to_string(missing->listRow) + " prices a product of a protected promotion)";
      err << "prelvanto batch: the user " << usuario << " has not the right " << right
          << " that saving these rows needs; nothing was put back\n";
      return 1;
    }
  } catch (const std::exception& e) {
    // Rights that cannot be read count as rights not held: the undo stops here without writing.
    err << "prelvanto batch: the rights could not be read: " << e.what() << "; nothing was put back\n";
    return 1;
  }

  persist::UndoOutcome result;
  try {
    db::Database d;
    d.setDatabaseName(dbName);
    d.params() = parameters(usuario);
    d.connect();
    persist::UndoOptions options;
    // A dry run goes through the same undoRun with the same checks and callback; only the mode
    // differs, so what it prints follows the real path.
    options.mode = a.has("dry-run") ? persist::UndoMode::DryRun : persist::UndoMode::Write;
    options.user = usuario;
    // The values put back are printed as they go; an undo that fails after
    // some were printed says so and that nothing was written.
    options.onPutBack = [&out](const persist::PutBack& p) { printPutBack(p, out); };
    result = persist::undoRun(d, *reader, options);
    d.disconnect();
  } catch (const std::exception& e) {
    err << "prelvanto batch: nothing was put back: " << e.what() << "\n";
    // Called on the failing way out as well as on the good one below, so no kept connection stays
    // behind in either case.
    db::Database::closeAllKept();
    return 1;
  }
  db::Database::closeAllKept();
  printConflicts(result, out);
  Json j;
  j.beginObject().key("undone").value(filePath).key("store").value(headerRow.store).key("dryRun")
      .value(a.has("dry-run")).key("listRows").value(static_cast<long long>(result.listRows))
      .key("runEnded").value(result.runEnded).key("rowUnfinished").value(result.rowUnfinished)
      .key("putBack").value(static_cast<long long>(result.putBackCount))
      .key("conflicts").value(static_cast<long long>(result.conflicts.size())).endObject();
  out << j.str() << "\n";
  // Worded for both modes: a dry run says "would be undone", a real one "were undone".
  const std::string verb = a.has("dry-run") ? " would be" : " were";
  // Only a notice: a run that was cut short can still be undone for the rows its file holds, and
  // the exit code does not change for it.
  if (!result.runEnded)
    err << "prelvanto batch: the run of this file did not end (the file stops after line " << reader->cutAtLine()
        << "); its " << result.listRows << " whole list rows" << verb << " undone"
        << (result.rowUnfinished ? ", the last of them, which did not end, put back as it stood before it" : "")
        << "\n";
  // Conflicts decide the exit code even when other values were put back: five put back and two
  // left alone still give 3, so that a script notices the two.
  if (!result.conflicts.empty()) {
    err << "prelvanto batch: " << result.conflicts.size()
        << " values were changed since the run and were left as they are (see the \"conflict\" lines); "
        << result.putBackCount << " values" << verb << " put back (see the \"putBack\" lines)\n";
    return 3;
  }
  // Reached only without conflicts, for instance when the same undo file is given a second time.
  if (result.putBackCount == 0)
    err << "prelvanto batch: every value the run wrote is as before the run already; nothing to do\n";
  return 0;
}

// The environment of a dry run: a folder of its own taken as the
// executables' folder, with a "dbconfig.ini" whose store (and main store)
// databases are copies, its own list folder and column map.
class DryRunMode {
 public:
  // Leaves folder_ empty, which the destructor takes as "never prepared". batchCommand can so
  // declare the object for every run and call prepare() only for a dry one.
  DryRunMode() = default;
  ~DryRunMode() {
    if (folder_.empty()) return;
    // Kept connections go first, since they may still hold the copied database files open when the
    // folder is removed.
    db::Database::closeAllKept();
    platform::setExecutableFolderForTests(exePrevious_);
    if (listsPrevious_) ::setenv("PRELVANTO_LISTAS", listsPrevious_->c_str(), 1); else ::unsetenv("PRELVANTO_LISTAS");
    // The form of remove_all that takes an error code is used because an exception must not leave
    // a destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Throws std::runtime_error when a database is not a local file.
  void prepare(int store) {
    namespace fs = std::filesystem;
    // Read before the override below takes effect. The text ends with a separator, which is why
    // file names are simply appended to it.
    const std::string real = platform::executableFolder();
    // A random suffix up to 999999999 keeps dry runs going on at the same time out of each other's
    // folder.
    std::mt19937_64 rng(std::random_device{}());
    folder_ = fs::temp_directory_path() / ("prelvanto-ensaio-" + std::to_string(rng() % 1000000000));
    fs::create_directories(folder_ / "data");
    // Copied before any path is changed, so that the setConfiguredStorePath calls below edit the
    // copy and the real file keeps its paths.
    fs::copy_file(real + "dbconfig.ini", folder_ / "dbconfig.ini");
    if (fs::exists(real + "config_columns.ini")) fs::copy_file(real + "config_columns.ini", folder_ / "config_columns.ini");
    // The temporary folder has no "firebird" folder beside its "dbconfig.ini", so the engine is
    // pointed at the real one while that is still known. A FIREBIRD value already in the
    // environment wins.
    if (!std::getenv("FIREBIRD") && fs::exists(real + "firebird/firebird.conf"))
      ::setenv("FIREBIRD", (real + "firebird").c_str(), 1);
    // Connections kept by this process are closed before the copy, so that it does not itself hold
    // the files open while they are copied.
    db::Database::closeAllKept();
    // When the chosen store is the main store, both passes name the same copy: the first makes it
    // and the second finds it there and only writes the path again.
    for (int i : {stores::kMainStore, store}) {
      const std::string dbName = stores::configuredStorePath(i);
      if (!fs::is_regular_file(dbName))
        throw std::runtime_error("--dry-run copies the store's database, which must be a local file: " + dbName);
      const fs::path copy = folder_ / "data" / (std::to_string(i) + ".fdb");
      if (!fs::exists(copy)) fs::copy_file(dbName, copy);
      stores::setConfiguredStorePath((folder_ / "dbconfig.ini").string(), i, copy.string());
    }
    // The executables' folder is taken over (the override that tests use
    // too, since it comes before PRELVANTO_EXE_DIR), and checked: a dry run
    // that could reach the real "dbconfig.ini" must not start.
    exePrevious_ = real;
    // Kept as an optional because unset and empty are different states, and the destructor has to
    // bring back the right one.
    if (const char* e = std::getenv("PRELVANTO_LISTAS")) listsPrevious_ = e;
    // Has to come after the loop, which still needs the real folder in force to read the real
    // database paths.
    platform::setExecutableFolderForTests(folder_.string());
    ::setenv("PRELVANTO_LISTAS", (folder_ / "ListaCalculo").c_str(), 1);
    // folderOf() on a made-up file name gives the folder in the same form, final separator
    // included, that executableFolder() returns, so the two texts can be compared directly.
    if (platform::executableFolder() != platform::folderOf((folder_ / "x").string()))
      throw std::runtime_error("the dry run could not take its own folder");
  }

 private:
  // Empty until prepare() has chosen the folder; the destructor restores and removes things only
  // when it is set.
  std::filesystem::path folder_;
  std::string exePrevious_;
  std::optional<std::string> listsPrevious_;
};

}  // namespace

// Checks the arguments, sets up the copies for a dry run, opens the plug-in and hangs a callback
// on its modal windows, then presses the one button that starts everything. The callback drives
// the windows; the code after the session only reports. Returns 2 for wrong usage or an input that
// is not there, 1 when the run failed or did not happen, else 0.
int batchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs a =
      parseArgs(args, {"store", "list", "sheet", "undo", "user"}, {"nao-calcular", "lucro-negativo", "dry-run"});
  // Returns the exit code, so each check can end the command with a single return.
  auto use = [&](const std::string& m) {
    err << "prelvanto batch: " << m << "\n" << kBatchUsage << "\n";
    return 2;
  };
  if (!a.error.empty()) return use(a.error);
  if (!a.positional.empty()) return use("unexpected argument '" + a.positional[0] + "'");
  // Handled before the --store check, because an undo finds its store in the file.
  if (a.has("undo")) {
    if (a.has("list") || a.has("sheet") || a.has("nao-calcular") || a.has("lucro-negativo"))
      return use("--undo takes no run options");
    return undo(a, out, err);
  }
  const std::string loja = a.value("store");
  const int index = stores::storeIndex(loja);
  if (index < 0) return use(loja.empty() ? "--store is needed" : "unknown store '" + loja + "'");
  // The two sides are equal when both options are given and when neither is, so one test refuses
  // both cases.
  if (a.has("list") == a.has("sheet")) return use("give one of --list and --sheet");
  if (a.has("list") && a.has("nao-calcular"))
    return use("--nao-calcular needs --sheet: \"Não calcular\" is enabled only by an import with price columns");
  // Made absolute because the path is later handed to the plug-in as the answer to a file dialog,
  // where a relative one would depend on the current folder.
  const std::string filePath = std::filesystem::absolute(a.value(a.has("list") ? "list" : "sheet")).string();
  if (!platform::fileExists(filePath)) {
    err << "prelvanto batch: cannot read " << filePath << "\n";
    return 2;
  }
  if (!platform::fileExists(stores::dbConfigFile())) {
    err << "prelvanto batch: no dbconfig.ini in " << platform::executableFolder() << " (run prelvanto demo-setup first)\n";
    return 2;
  }

  // Declared outside the session block on purpose: the destructor deletes the temporary folder,
  // and the undo file read after that block lies in the dry run's list folder. Moving it inside
  // would remove the file before its changes are printed.
  DryRunMode dryRun;
  if (a.has("dry-run")) {
    try {
      dryRun.prepare(index);
    } catch (const std::exception& e) {
      err << "prelvanto batch: " << e.what() << "\n";
      return 1;
    }
  }

  // These outlive the session: the block below fills them and the reporting after it reads them. A
  // non-empty problema means exit code 1.
  long long lines = 0;
  std::string problema;
  std::string undoFile;
  batch::RunReport report;
  std::string dbName;
  {
    PluginSession session(a.value("user", "DEMO"));
    auto& dialogs = session.frontEnd().scripted();
    dialogs.setLenient(true);
    dialogs.onShown = [&err](const ui::ShownDialog& d) {
      Json j;
      j.beginObject().key("dialog").value(ui::dialogKindName(d.kind)).key("caption").value(d.caption)
          .key("text").value(d.text).key("answer").value(d.answer).endObject();
      err << j.str() << "\n";
    };
    // The counter is compared with its value after the run, so errors reported earlier in this
    // process are not blamed on it.
    const std::uint64_t errorsBefore = plugin::ErrorsReported();
    if (!session.open() || !session.window()) {
      err << "prelvanto batch: the plug-in's window did not open\n";
      return 1;
    }
    workspace::TFormPrincipal& w = *session.window();
    ui::runEvent([&] { w.eLojas->selectText(loja); });
    // The choice is read back because selecting a text need not take effect; going on regardless
    // could run the list against another store.
    if (w.eLojas->text() != loja) {
      err << "prelvanto batch: store " << loja << " could not be picked\n";
      return 1;
    }
    // Taken right after the store is picked, because the window may point its connection at
    // another database during the run. In a dry run this is the path of the copy.
    dbName = w.AIBVOQ.databaseName();

    // Counts the TFrmLote windows opened: the first is the list, the second the review, which is
    // the same class. It ends below 2 when the run never reached its review.
    int lists = 0;
    session.frontEnd().setModalPump([&](ui::Form& f) {
      // The column map is accepted as it stands.
      if (f.name() == "FormConfig") {
        ui::runEvent([&] { f.get<ui::Button>("btOk").click(); });
        return;
      }
      auto* batchWindow = dynamic_cast<batch::TFrmLote*>(&f);
      if (!batchWindow) return;
      // Focus and click go in one event, so that whatever leaving the previous control triggers
      // happens first, as with a mouse. A control that is neither a button nor a check box only
      // gets the focus.
      auto clickOn = [&](ui::Control& c) {
        ui::runEvent([&] {
          c.setFocus();
          if (auto* b = dynamic_cast<ui::Button*>(&c)) b->click();
          if (auto* x = dynamic_cast<ui::CheckBox*>(&c)) x->click();
        });
      };
      if (++lists > 1) {
        // Read before the window is closed, since the rows belong to it.
        lines = writeReview(*batchWindow, dbName, parameters(a.value("user", "DEMO")), out, err);
        clickOn(*batchWindow->btFechar);
        return;
      }
      // Queued before the click, because the file dialog takes its answer from the queue as soon
      // as it opens.
      dialogs.queue(ui::Reply::ofText(filePath));
      if (a.has("list")) {
        clickOn(*batchWindow->Button4);
        clickOn(*batchWindow->Button8);
        // Closes the insert box opened by the click before; this closing is what marks the list
        // for calculation.
        ui::runEvent([&] { batchWindow->pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
      } else {
        // Only the boxes shown from here on belong to the import.
        const std::size_t antes = dialogs.shown().size();
        clickOn(*batchWindow->Button1);
        // An import that stopped at an error keeps the rows read before it
        // (and "Executar" as it was): the list is partial, not empty, and
        // is not run.
        for (std::size_t i = antes; i < dialogs.shown().size(); ++i) {
          const std::string& texto = dialogs.shown()[i].text;
          // Searching backwards from position 0 can match only there, so this tests whether the
          // text starts with "Erro: ".
          if (texto.rfind("Erro: ", 0) != 0) continue;
          const int read = batchWindow->csDados.recordCount();
          problema = read == 0 ? "the import stopped at an error before any row was read; nothing was run: " + texto
                                : "the import stopped at an error; the list holds " +
                                      (read == 1 ? std::string("the row") : "the " + std::to_string(read) + " rows") +
                                      " read before it, which " + (read == 1 ? "was" : "were") + " not run: " + texto;
          clickOn(*batchWindow->btFechar);
          return;
        }
      }
      // Comes after the import, because it is the import's column map that enables the box.
      if (a.has("nao-calcular")) {
        if (!batchWindow->eNaoCalcular->enabled()) {
          problema = "\"Não calcular\" is disabled: the column map has no price columns";
          clickOn(*batchWindow->btFechar);
          return;
        }
        clickOn(*batchWindow->eNaoCalcular);
      }
      if (a.has("lucro-negativo")) clickOn(*batchWindow->eLucroNegativo);
      if (!batchWindow->btCalcular->enabled()) {
        problema = "the list is empty: nothing to run";
        clickOn(*batchWindow->btFechar);
        return;
      }
      // Queued only now, right before the click that raises the question, so that no earlier box
      // can use up the "Yes".
      dialogs.queue(ui::MsgButton::Yes);
      clickOn(*batchWindow->btCalcular);
    });
    // The whole run happens inside this one click: the windows are modal and are driven by the
    // callback, so when runEvent returns they have been dealt with.
    ui::runEvent([&] {
      w.Button5->setFocus();
      w.Button5->click();
    });
    // The callback refers to locals of this block, so it is taken off before they go.
    session.frontEnd().setModalPump({});
    undoFile = batch::lastUndoFile();
    report = batch::lastRun();
    // The first problem found is kept: a cause noted by the callback says more than these two
    // general messages.
    if (problema.empty() && plugin::ErrorsReported() != errorsBefore)
      problema = "an error reached the plug-in's error handler: " + plugin::LastErrorReported();
    if (problema.empty() && lists < 2) problema = "the run did not happen (see the boxes shown)";
  }


  // An empty undoFile means the run wrote no undo file, so there is no change to print.
  if (a.has("dry-run") && !undoFile.empty()) {
    try {
      // The run's undo file holds, row by row, every value it changed with
      // the value before; it is read a block at a time.
      persist::UndoFileReader reader(undoFile);
      auto line = [&](const std::string& tabela, long long chave, const std::string& columnName, const std::string& antes,
                       const std::string& depois) {
        Json j;
        j.beginObject().key("table").value(tabela).key("key").value(chave).key("column").value(columnName)
            .key("before").value(antes).key("after").value(depois).endObject();
        out << j.str() << "\n";
      };
      for (std::size_t i = 0; i < reader.blockCount(); ++i)
        for (const persist::RowChange& c : reader.block(i).changes) {
          // For a changed row, before and after list the same columns in the same order, so one
          // index serves both. A row that was made has no earlier values and a deleted one no
          // later values; "(sem linha)" stands in for the missing side.
          if (c.kind == persist::ChangeKind::Changed)
            for (std::size_t k = 0; k < c.before.size(); ++k)
              line(c.table, c.key, c.before[k].column, c.before[k].text(), c.after[k].text());
          else if (c.kind == persist::ChangeKind::Made)
            for (const persist::ColumnValue& v : c.after) line(c.table, c.key, v.column, "(sem linha)", v.text());
          else
            for (const persist::ColumnValue& v : c.before) line(c.table, c.key, v.column, v.text(), "(sem linha)");
        }
    } catch (const std::exception& e) {
      err << "prelvanto batch: the changes could not be read: " << e.what() << "\n";
      if (problema.empty()) problema = "the dry run's comparison failed";
    }
  }

  // Printed even when a problem was found, so the output of a run that got this far ends with a
  // summary. "rows" counts the review lines written, while the next two counts come from the run's
  // own report.
  Json summary;
  summary.beginObject().key("store").value(loja).key("rows").value(lines);
  summary.key("rowsRun").value(static_cast<long long>(report.rowsEnded));
  summary.key("rowsWritten").value(static_cast<long long>(report.rowsChanged));
  summary.key("runEnded").value(report.ended);
  summary.key("dryRun").value(a.has("dry-run"));
  summary.key("undoFile");
  // A dry run gives null, because its undo file disappears with the temporary folder when this
  // function returns.
  if (a.has("dry-run") || undoFile.empty())
    summary.null();
  else
    summary.value(undoFile);
  summary.endObject();
  out << summary.str() << "\n";
  if (!problema.empty()) {
    err << "prelvanto batch: " << problema << "\n";
    return 1;
  }
  return 0;
}

}  // namespace cli
