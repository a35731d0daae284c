// The product search of the code field ("Pesquisar produto") on the scaled
// demo catalogue of `prelvanto demo-setup --scale 100` (100 000 ordinary
// products, 120 000 product rows per store), once with the file embedded
// and once through a private Firebird server on loopback, in the same run.
//
// For each text typed, the search window's search (TFormPesquisa::Pesquisar:
// the words, the statement read in the name index's order, every word in
// the name, the maker or the code, the rows into the list) against
//   - floor: the same statement kept prepared, run in one reading
//     transaction, every row and column read;
//   - scan: what the search would cost without the indexes, a containing
//     search over every product's name and maker (the first word anywhere
//     in them), the 51 first by name.
// The target is 100 ms for the window's search. The sides run in turns
// (the first one moving on every round); the figures are medians.
//
// The data folder is $PRELVANTO_BENCH_DATA, else bench-data/scale-100
// beside the executables' folder; it is only read: KELDANOR's database is
// copied to a temporary folder, and the two search indexes are made on the
// copy when the data folder's databases are older than they are.
//
//   build/bin/prelvanto demo-setup --data build/bench-data/scale-100 --scale 100
//   build/bin/bench_product_search
#include <firebird/Interface.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Places.h"
#include "Rotation.h"
#include "db/Database.h"
#include "db/NamedParams.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "platform/Paths.h"
#include "schema/DemoSetup.h"
#include "stores/ProductFamily.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProductSearch.h"
#include "workspace/TFormPesquisa.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Place;

constexpr int kKeldanor = 1;
constexpr int kRounds = 30;
constexpr double kAlvo = 0.100;  // seconds

// Texts a clerk types: a short prefix, a name, a name in lower case with
// an accent and a second word, a maker, a maker and a word of the name, and
// a prefix nothing has.
const char* const kTexts[] = {"CA", "CAMARA", "câmara 17", "FERRONI", "ferroni corrente", "ZZQ"};

constexpr const char* kVarredura =
    "SELECT FIRST 51 P.CODIGO, P.NOME, P.FABRICANTE, P.ESTOQUE_ATUAL, P.BRAVON2 FROM PRODUTOS P "
    "WHERE P.CODIGO BETWEEN :primeiro AND :ultimo AND (P.NOME COLLATE WIN_PTBR CONTAINING :palavra "
    "OR P.FABRICANTE COLLATE WIN_PTBR CONTAINING :palavra) ORDER BY P.NOME";

fs::path folderOfData() {
  if (const char* env = std::getenv("PRELVANTO_BENCH_DATA"); env && *env) return env;
  return (fs::path(platform::executableFolder()) / ".." / "bench-data" / "scale-100").lexically_normal();
}

std::size_t sink = 0;

void readEverything(db::Query& q) {
  for (q.open(); !q.eof(); q.next())
    for (int i = 0; i < q.fieldCount(); ++i) sink += q.field(i).asString().size();
  q.close();
}

void faixa(db::Query& q) {
  q.param("primeiro").setInt(stores::firstCode(stores::Family::Ordinary));
  q.param("ultimo").setInt(stores::lastCode(stores::Family::Ordinary));
}

// The plan of a statement as the engine chooses it, through the client API.
std::string plan(const std::string& dbName, const std::string& sql) {
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper status(master->getStatus());
  Firebird::IProvider* provider = master->getDispatcher();
  Firebird::IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
  std::string texto;
  try {
    Firebird::IAttachment* att =
        provider->attachDatabase(&status, dbName.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    Firebird::ITransaction* tra = att->startTransaction(&status, 0, nullptr);
    Firebird::IStatement* stmt =
        att->prepare(&status, tra, 0, db::translateNamedParams(sql).sql.c_str(), 3, 0);
    const char* p = stmt->getPlan(&status, false);
    texto = p ? p : "";
    while (!texto.empty() && (texto.front() == '\n' || texto.front() == ' ')) texto.erase(0, 1);
    stmt->free(&status);
    tra->commit(&status);
    att->detach(&status);
  } catch (const Firebird::FbException& e) {
    char buffer[512];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    texto = std::string("(no plan: ") + buffer + ")";
  }
  dpb->dispose();
  provider->release();
  status.dispose();
  return texto;
}

// The two search indexes on the copy, when its schema is older than they are.
void garantirIndices(const std::string& dbName) {
  db::Database d;
  d.setDatabaseName(dbName);
  d.params() = {"user_name=SYSDBA"};
  d.connect();
  const char* const indices[][2] = {
      {"IX_PRODUTOS_NOME", "CREATE INDEX IX_PRODUTOS_NOME ON PRODUTOS COMPUTED BY (NOME COLLATE WIN_PTBR)"},
      {"IX_PRODUTOS_FABRICANTE",
       "CREATE INDEX IX_PRODUTOS_FABRICANTE ON PRODUTOS COMPUTED BY (FABRICANTE COLLATE WIN_PTBR)"}};
  for (const auto& [nome, ddl] : indices) {
    db::Transaction t(d);
    db::Query q(t);
    q.setSql("select count(*) from rdb$indices where rdb$index_name = :n");
    q.param("n").setString(nome);
    q.open();
    const bool existe = q.field(0).asInt() > 0;
    q.close();
    t.commit();
    if (existe) continue;
    std::printf("Making %s on the copy.\n", nome);
    db::Transaction ddlT(d);
    db::Query ddlQ(ddlT);
    ddlQ.setSql(ddl);
    ddlQ.execute();
    ddlT.commit();
  }
}

struct Linha {
  std::string texto;
  std::size_t lines = 0;
  bool mais = false;
  double mainWindow = 0, floor = 0, varredura = 0;
};

std::vector<Linha> measure(const Place& place, const std::string& filePath) {
  db::Database connection;
  connection.setDatabaseName(place.databaseName(filePath));
  connection.params() = place.adminParams();
  connection.connect();
  workspace::TFormPesquisa mainWindow(connection, "KELDANOR");

  // The floor's statements, kept prepared in one reading transaction.
  db::Transaction reading(connection);
  reading.start();
  std::vector<Linha> lines;
  for (const char* texto : kTexts) {
    const std::vector<std::string> palavras = workspace::searchWords(texto);
    db::Query search(reading), varredura(reading);
    search.setSql(workspace::searchStatement(palavras.size(), 51));
    varredura.setSql(kVarredura);
    faixa(search);
    for (std::size_t i = 0; i < palavras.size(); ++i)
      search.param("palavra" + std::to_string(i + 1)).setString(palavras[i]);
    varredura.param("palavra").setString(palavras.front());
    faixa(varredura);

    mainWindow.ePesquisa->setText(texto);  // its change searches once
    benchsupport::Rotation r(3);
    for (int i = 0; i < kRounds; ++i)
      r.run({[&] { mainWindow.Pesquisar(); },
             [&] { readEverything(search); },
             [&] { readEverything(varredura); }});
    Linha l;
    l.texto = texto;
    l.lines = mainWindow.result().rows.size();
    l.mais = mainWindow.result().more;
    l.mainWindow = r.median(0);
    l.floor = r.median(1);
    l.varredura = r.median(2);
    lines.push_back(l);
  }
  reading.commit();
  return lines;
}

}  // namespace

int main() {
  const fs::path dados = folderOfData();
  const fs::path origin = schema::DemoSetup::storeDatabasePath(dados, kKeldanor);
  if (!fs::exists(origin)) {
    std::fprintf(stderr,
                 "bench_product_search: no %s; make the scaled demo first:\n"
                 "  build/bin/prelvanto demo-setup --data %s --scale 100\n",
                 origin.c_str(), dados.c_str());
    return 1;
  }
  const fs::path folderPath = fs::temp_directory_path() / ("pv-bench-search-" + std::to_string(::getpid()));
  fs::create_directories(folderPath);
  const fs::path copy = folderPath / "keldanor.fdb";
  std::printf("Copying %s (%.0f MB) to %s.\n", origin.c_str(), static_cast<double>(fs::file_size(origin)) / 1e6,
              copy.c_str());
  fs::copy_file(origin, copy);

  ui::HeadlessFrontEnd fe;
  ui::setFrontEnd(&fe);
  std::vector<std::pair<const char*, std::vector<Linha>>> colunas;
  try {
    garantirIndices(copy.string());
    std::printf("\nPlans (one word, then two):\n");
    for (std::size_t words : {1u, 2u})
      std::printf("  %s\n", plan(copy.string(), workspace::searchStatement(words, 51)).c_str());
    std::printf("  without the indexes: %s\n", plan(copy.string(), kVarredura).c_str());
    db::Database::closeAllKept();

    colunas.emplace_back("embedded", measure(benchsupport::embedded(), copy.string()));
    db::Database::closeAllKept();
    if (const std::string because = benchsupport::serverUnavailableReason(); !because.empty())
      std::printf("No server column: %s\n", because.c_str());
    else
      colunas.emplace_back("server", measure(benchsupport::server(), copy.string()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_product_search: %s\n", e.what());
  }
  benchsupport::stopServer();
  ui::setFrontEnd(nullptr);
  db::Database::closeAllKept();

  for (const auto& [place, lines] : colunas) {
    std::printf("\n%s (medians of %d rounds; target %.0f ms)\n", place, kRounds, kAlvo * 1e3);
    std::printf("  %-18s %6s %11s %11s %8s %11s %8s %9s\n", "typed", "rows", "window", "floor", "w/floor", "scan",
                "scan/w", "w/target");
    for (const Linha& l : lines)
      std::printf("  %-18s %5zu%s %8.2f ms %8.2f ms %8.2f %8.2f ms %8.2f %9.2f\n", l.texto.c_str(), l.lines,
                  l.mais ? "+" : " ", l.mainWindow * 1e3, l.floor * 1e3, l.mainWindow / l.floor, l.varredura * 1e3,
                  l.varredura / l.mainWindow, l.mainWindow / kAlvo);
  }
  std::error_code ignored;
  fs::remove_all(folderPath, ignored);
  return colunas.empty() || sink == 0 ? 1 : 0;
}
