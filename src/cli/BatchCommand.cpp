// prelvanto batch: a batch run (or its undoing) from the command line. The
// plug-in is opened as the host opens it, the store picked, "Automático"
// clicked, and every window of the run driven as a person drives it.
#include "cli/BatchCommand.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <system_error>

#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "persist/UndoFile.h"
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
#include "workspace/TFormPrincipal.h"

namespace cli {

const char* const kBatchUsage =
    "prelvanto batch --store STORE (--list FILE | --sheet FILE) [--nao-calcular] [--lucro-negativo] "
    "[--dry-run] [--user USER]\n"
    "  prelvanto batch --undo FILE [--store STORE] [--user USER] [--dry-run]";

const char* const kBatchDetails =
    "A batch run: opens the plug-in as `script` does, picks STORE, clicks \"Automático\"\n"
    "and in the list window opens the list file (--list; then the insert box is opened\n"
    "and closed with Esc, which marks the list for calculation) or imports the\n"
    "spreadsheet through the column map of \"config_columns.ini\" as it stands (--sheet),\n"
    "ticks the boxes asked for, clicks \"Executar\", answers \"Yes\" and reads the review\n"
    "window. Prints one JSON line per processed row (Codigo, CodRef, Produto,\n"
    "Calculado, Lucro, CustoSaida, the list's Preco1..6 and NovoPreco1..6, and the\n"
    "product's Bravon1..6 after the run), then a summary line with the undo file.\n"
    "Every box shown goes to standard error as one JSON line.\n"
    "  --nao-calcular    price-setting mode (\"Não calcular\"; --sheet only: the box is\n"
    "                    enabled by an import whose column map has price columns)\n"
    "  --lucro-negativo  \"Permitir Lucro Negavito\"\n"
    "  --dry-run         runs every row against a copy of the store's database (a local\n"
    "                    file) and prints, per changed table row and column, the value\n"
    "                    before and after; the real database and list folder are untouched\n"
    "  --undo FILE       puts back, in one transaction, the values the run of that undo\n"
    "                    file wrote, where the rows still hold them; a value changed\n"
    "                    since is left and printed as a \"conflict\" line (exit code 3).\n"
    "                    Refused, with nothing written: a file of another store or\n"
    "                    database than \"dbconfig.ini\" names today, a user without the\n"
    "                    rights a save of those rows needs, a changed or damaged file.\n"
    "                    With --dry-run: prints what it would put back, writes nothing\n"
    "The undo file of every run that writes goes beside the list files (the folder of\n"
    "PRELVANTO_LISTAS, default ~/ListaCalculo). Exit code 1 when the run did not happen\n"
    "or an error reached the plug-in's error handler.";

namespace {

std::string numero(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.15g", v);
  return b;
}


// What the review window shows of each row, with the product's Bravon1..6
// after the run, one JSON line a row, written as the rows are read (a long
// list is not held twice). Returns the row count.
long long escreverRevisao(batch::TFrmLote& revisao, const std::string& banco, const std::vector<std::string>& params,
                          std::ostream& out, std::ostream& err) {
  db::Database d;
  std::optional<db::Transaction> t;
  std::optional<db::Query> q;
  try {
    d.setDatabaseName(banco);
    d.params() = params;
    d.connect();
    t.emplace(d);
    q.emplace(*t);
    q->setSql("SELECT BRAVON1, BRAVON2, BRAVON3, BRAVON4, BRAVON5, BRAVON6 FROM PRODUTOS WHERE CODIGO = :codigo");
  } catch (const std::exception& e) {
    err << "prelvanto batch: the prices after the run could not be read: " << e.what() << "\n";
    q.reset();
  }
  long long linhas = 0;
  auto& tab = revisao.csDados;
  for (tab.first(); !tab.eof(); tab.next()) {
    std::string l = "{\"Codigo\":" + std::to_string(tab.field("Codigo").asInteger());
    l += ",\"CodRef\":" + (tab.field("CodRef").isNull() ? std::string("null") : std::to_string(tab.field("CodRef").asInteger()));
    l += ",\"Produto\":" + Json::quote(tab.field("Produto").asString());
    l += ",\"Calculado\":" + Json::quote(tab.field("Calculado").asString());
    for (const char* f : {"Lucro", "CustoSaida"})
      l += std::string(",\"") + f + "\":" + (tab.field(f).isNull() ? "null" : numero(tab.field(f).asFloat()));
    for (const char* prefixo : {"Preco", "NovoPreco"})
      for (int i = 1; i <= 6; ++i) {
        const std::string n = prefixo + std::to_string(i);
        l += ",\"" + n + "\":" + (tab.field(n).isNull() ? "null" : numero(tab.field(n).asFloat()));
      }
    if (q) {
      try {
        q->param("codigo").setInt(tab.field("Codigo").asInteger());
        q->open();
        for (int i = 1; i <= 6; ++i)
          l += ",\"Bravon" + std::to_string(i) + "\":" +
               (q->eof() ? std::string("null") : numero(q->field("BRAVON" + std::to_string(i)).asDouble()));
        q->close();
      } catch (const std::exception& e) {
        err << "prelvanto batch: the prices after the run could not be read: " << e.what() << "\n";
        q.reset();
      }
    }
    out << l << "}\n";
    ++linhas;
  }
  if (t) t->abandon();
  return linhas;
}

std::vector<std::string> parametros(const std::string& usuario) {
  const char* senha = std::getenv("PRELVANTO_PASSWORD");
  return {"user_name=" + usuario, "password=" + std::string(senha ? senha : "")};
}

void printUndo(const persist::UndoOutcome& o, std::ostream& out) {
  for (const persist::PutBack& p : o.putBack) {
    Json j;
    j.beginObject().key("putBack").value(p.table).key("key").value(p.key).key("column").value(p.column)
        .key("now").value(p.now).key("before").value(p.before).endObject();
    out << j.str() << "\n";
  }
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
int desfazer(const ParsedArgs& a, std::ostream& out, std::ostream& err) {
  const std::string arquivo = a.value("undo");
  const std::string usuario = a.value("user", "DEMO");
  std::optional<persist::UndoFileReader> leitor;
  try {
    leitor.emplace(arquivo);
  } catch (const std::exception& e) {
    err << "prelvanto batch: " << e.what() << "\n";
    return 1;
  }
  const persist::UndoHeader cabecalho = leitor->header();
  if (a.has("store") && a.value("store") != cabecalho.store) {
    err << "prelvanto batch: the undo file is of store " << cabecalho.store << ", not " << a.value("store") << "\n";
    return 2;
  }
  const int indice = stores::storeIndex(cabecalho.store);
  if (indice < 0) {
    err << "prelvanto batch: the undo file names an unknown store '" << cabecalho.store << "'\n";
    return 1;
  }
  if (!platform::fileExists(stores::dbConfigFile())) {
    err << "prelvanto batch: no dbconfig.ini in " << platform::executableFolder() << "\n";
    return 2;
  }
  const std::string banco = stores::configuredStorePath(indice);
  try {
    persist::checkUndoTarget(cabecalho, cabecalho.store, banco);
  } catch (const std::exception& e) {
    err << "prelvanto batch: " << e.what() << "\n";
    return 1;
  }

  // An undo is a save of the same rows: it needs the rights such a save
  // needs, read through the plug-in's window as every activation reads them.
  try {
    const bool precisa50000 = persist::undoTouches50000(*leitor);
    PluginSession session(usuario);
    session.frontEnd().scripted().setLenient(true);
    if (!session.open() || !session.window()) {
      err << "prelvanto batch: the plug-in's window did not open; nothing was put back\n";
      return 1;
    }
    workspace::TFormPrincipal& w = *session.window();
    std::string falta;
    ui::runEvent([&] {
      if (!w.VerificarPermissaoCalculo())
        falta = "PERMISSAO_CALCULO";
      else if (precisa50000 && !w.VerificarPermissao50000())
        falta = "PERMISSAO_CALCULO_50000";
    });
    if (!falta.empty()) {
      err << "prelvanto batch: the user " << usuario << " has not the right " << falta
          << " that saving these rows needs; nothing was put back\n";
      return 1;
    }
  } catch (const std::exception& e) {
    err << "prelvanto batch: the rights could not be read: " << e.what() << "; nothing was put back\n";
    return 1;
  }

  persist::UndoOutcome resultado;
  try {
    db::Database d;
    d.setDatabaseName(banco);
    d.params() = parametros(usuario);
    d.connect();
    resultado = persist::undoRun(d, *leitor, a.has("dry-run") ? persist::UndoMode::DryRun : persist::UndoMode::Write);
    d.disconnect();
  } catch (const std::exception& e) {
    err << "prelvanto batch: nothing was put back: " << e.what() << "\n";
    db::Database::closeAllKept();
    return 1;
  }
  db::Database::closeAllKept();
  printUndo(resultado, out);
  Json j;
  j.beginObject().key("undone").value(arquivo).key("store").value(cabecalho.store).key("dryRun")
      .value(a.has("dry-run")).key("putBack").value(static_cast<long long>(resultado.putBack.size()))
      .key("conflicts").value(static_cast<long long>(resultado.conflicts.size())).endObject();
  out << j.str() << "\n";
  if (!resultado.conflicts.empty()) {
    err << "prelvanto batch: " << resultado.conflicts.size()
        << " values were changed since the run and were left as they are (see the \"conflict\" lines)"
        << (a.has("dry-run") ? "" : "; the rest was put back") << "\n";
    return 3;
  }
  return 0;
}

// The environment of a dry run: a folder of its own taken as the
// executables' folder, with a "dbconfig.ini" whose store (and main store)
// databases are copies, its own list folder and column map.
class Ensaio {
 public:
  Ensaio() = default;
  ~Ensaio() {
    if (pasta_.empty()) return;
    db::Database::closeAllKept();
    platform::setExecutableFolderForTests(exeAnterior_);
    if (listasAnterior_) ::setenv("PRELVANTO_LISTAS", listasAnterior_->c_str(), 1); else ::unsetenv("PRELVANTO_LISTAS");
    std::error_code ec;
    std::filesystem::remove_all(pasta_, ec);
  }
  // Throws std::runtime_error when a database is not a local file.
  void preparar(int store) {
    namespace fs = std::filesystem;
    const std::string real = platform::executableFolder();
    std::mt19937_64 aleatorio(std::random_device{}());
    pasta_ = fs::temp_directory_path() / ("prelvanto-ensaio-" + std::to_string(aleatorio() % 1000000000));
    fs::create_directories(pasta_ / "data");
    fs::copy_file(real + "dbconfig.ini", pasta_ / "dbconfig.ini");
    if (fs::exists(real + "config_columns.ini")) fs::copy_file(real + "config_columns.ini", pasta_ / "config_columns.ini");
    if (!std::getenv("FIREBIRD") && fs::exists(real + "firebird/firebird.conf"))
      ::setenv("FIREBIRD", (real + "firebird").c_str(), 1);
    db::Database::closeAllKept();
    for (int i : {stores::kMainStore, store}) {
      const std::string banco = stores::configuredStorePath(i);
      if (!fs::is_regular_file(banco))
        throw std::runtime_error("--dry-run copies the store's database, which must be a local file: " + banco);
      const fs::path copia = pasta_ / "data" / (std::to_string(i) + ".fdb");
      if (!fs::exists(copia)) fs::copy_file(banco, copia);
      stores::setConfiguredStorePath((pasta_ / "dbconfig.ini").string(), i, copia.string());
    }
    // The executables' folder is taken over (the override that tests use
    // too, since it comes before PRELVANTO_EXE_DIR), and checked: a dry run
    // that could reach the real "dbconfig.ini" must not start.
    exeAnterior_ = real;
    if (const char* e = std::getenv("PRELVANTO_LISTAS")) listasAnterior_ = e;
    platform::setExecutableFolderForTests(pasta_.string());
    ::setenv("PRELVANTO_LISTAS", (pasta_ / "ListaCalculo").c_str(), 1);
    if (platform::executableFolder() != platform::folderOf((pasta_ / "x").string()))
      throw std::runtime_error("the dry run could not take its own folder");
  }

 private:
  std::filesystem::path pasta_;
  std::string exeAnterior_;
  std::optional<std::string> listasAnterior_;
};

}  // namespace

int batchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs a =
      parseArgs(args, {"store", "list", "sheet", "undo", "user"}, {"nao-calcular", "lucro-negativo", "dry-run"});
  auto uso = [&](const std::string& m) {
    err << "prelvanto batch: " << m << "\n" << kBatchUsage << "\n";
    return 2;
  };
  if (!a.error.empty()) return uso(a.error);
  if (!a.positional.empty()) return uso("unexpected argument '" + a.positional[0] + "'");
  if (a.has("undo")) {
    if (a.has("list") || a.has("sheet") || a.has("nao-calcular") || a.has("lucro-negativo"))
      return uso("--undo takes no run options");
    return desfazer(a, out, err);
  }
  const std::string loja = a.value("store");
  const int indice = stores::storeIndex(loja);
  if (indice < 0) return uso(loja.empty() ? "--store is needed" : "unknown store '" + loja + "'");
  if (a.has("list") == a.has("sheet")) return uso("give one of --list and --sheet");
  if (a.has("list") && a.has("nao-calcular"))
    return uso("--nao-calcular needs --sheet: \"Não calcular\" is enabled only by an import with price columns");
  const std::string arquivo = std::filesystem::absolute(a.value(a.has("list") ? "list" : "sheet")).string();
  if (!platform::fileExists(arquivo)) {
    err << "prelvanto batch: cannot read " << arquivo << "\n";
    return 2;
  }
  if (!platform::fileExists(stores::dbConfigFile())) {
    err << "prelvanto batch: no dbconfig.ini in " << platform::executableFolder() << " (run prelvanto demo-setup first)\n";
    return 2;
  }

  Ensaio ensaio;
  if (a.has("dry-run")) {
    try {
      ensaio.preparar(indice);
    } catch (const std::exception& e) {
      err << "prelvanto batch: " << e.what() << "\n";
      return 1;
    }
  }

  long long linhas = 0;
  std::string problema;
  std::string desfazerArquivo;
  std::string banco;
  {
    PluginSession session(a.value("user", "DEMO"));
    auto& dialogos = session.frontEnd().scripted();
    dialogos.setLenient(true);
    dialogos.onShown = [&err](const ui::ShownDialog& d) {
      Json j;
      j.beginObject().key("dialog").value(ui::dialogKindName(d.kind)).key("caption").value(d.caption)
          .key("text").value(d.text).key("answer").value(d.answer).endObject();
      err << j.str() << "\n";
    };
    const std::uint64_t errosAntes = plugin::ErrosRelatados();
    if (!session.open() || !session.window()) {
      err << "prelvanto batch: the plug-in's window did not open\n";
      return 1;
    }
    workspace::TFormPrincipal& w = *session.window();
    ui::runEvent([&] { w.eLojas->selectText(loja); });
    if (w.eLojas->text() != loja) {
      err << "prelvanto batch: store " << loja << " could not be picked\n";
      return 1;
    }
    banco = w.AIBVOQ.databaseName();

    int listas = 0;
    session.frontEnd().setModalPump([&](ui::Form& f) {
      if (f.name() == "FormConfig") {
        ui::runEvent([&] { f.get<ui::Button>("btOk").click(); });
        return;
      }
      auto* lote = dynamic_cast<batch::TFrmLote*>(&f);
      if (!lote) return;
      auto clicar = [&](ui::Control& c) {
        ui::runEvent([&] {
          c.setFocus();
          if (auto* b = dynamic_cast<ui::Button*>(&c)) b->click();
          if (auto* x = dynamic_cast<ui::CheckBox*>(&c)) x->click();
        });
      };
      if (++listas > 1) {
        linhas = escreverRevisao(*lote, banco, parametros(a.value("user", "DEMO")), out, err);
        clicar(*lote->btFechar);
        return;
      }
      dialogos.queue(ui::Reply::ofText(arquivo));
      if (a.has("list")) {
        clicar(*lote->Button4);
        clicar(*lote->Button8);
        ui::runEvent([&] { lote->pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
      } else {
        const std::size_t antes = dialogos.shown().size();
        clicar(*lote->Button1);
        // An import that stopped at an error keeps the rows read before it
        // (and "Executar" as it was): the list is partial, not empty, and
        // is not run.
        for (std::size_t i = antes; i < dialogos.shown().size(); ++i) {
          const std::string& texto = dialogos.shown()[i].text;
          if (texto.rfind("Erro: ", 0) != 0) continue;
          const int lidas = lote->csDados.recordCount();
          problema = lidas == 0 ? "the import stopped at an error before any row was read; nothing was run: " + texto
                                : "the import stopped at an error; the list holds " +
                                      (lidas == 1 ? std::string("the row") : "the " + std::to_string(lidas) + " rows") +
                                      " read before it, which " + (lidas == 1 ? "was" : "were") + " not run: " + texto;
          clicar(*lote->btFechar);
          return;
        }
      }
      if (a.has("nao-calcular")) {
        if (!lote->eNaoCalcular->enabled()) {
          problema = "\"Não calcular\" is disabled: the column map has no price columns";
          clicar(*lote->btFechar);
          return;
        }
        clicar(*lote->eNaoCalcular);
      }
      if (a.has("lucro-negativo")) clicar(*lote->eLucroNegativo);
      if (!lote->btCalcular->enabled()) {
        problema = "the list is empty: nothing to run";
        clicar(*lote->btFechar);
        return;
      }
      dialogos.queue(ui::MsgButton::Yes);
      clicar(*lote->btCalcular);
    });
    ui::runEvent([&] {
      w.Button5->setFocus();
      w.Button5->click();
    });
    session.frontEnd().setModalPump({});
    desfazerArquivo = batch::lastUndoFile();
    if (problema.empty() && plugin::ErrosRelatados() != errosAntes)
      problema = "an error reached the plug-in's error handler: " + plugin::UltimoErroRelatado();
    if (problema.empty() && listas < 2) problema = "the run did not happen (see the boxes shown)";
  }


  if (a.has("dry-run") && !desfazerArquivo.empty()) {
    try {
      // The run's undo file holds, row by row, every value it changed with
      // the value before; it is read a block at a time.
      persist::UndoFileReader leitor(desfazerArquivo);
      auto linha = [&](const std::string& tabela, long long chave, const std::string& coluna, const std::string& antes,
                       const std::string& depois) {
        Json j;
        j.beginObject().key("table").value(tabela).key("key").value(chave).key("column").value(coluna)
            .key("before").value(antes).key("after").value(depois).endObject();
        out << j.str() << "\n";
      };
      for (std::size_t i = 0; i < leitor.blockCount(); ++i)
        for (const persist::RowChange& c : leitor.block(i).changes) {
          if (c.kind == persist::ChangeKind::Changed)
            for (std::size_t k = 0; k < c.before.size(); ++k)
              linha(c.table, c.key, c.before[k].column, c.before[k].text(), c.after[k].text());
          else if (c.kind == persist::ChangeKind::Made)
            for (const persist::ColumnValue& v : c.after) linha(c.table, c.key, v.column, "(sem linha)", v.text());
          else
            for (const persist::ColumnValue& v : c.before) linha(c.table, c.key, v.column, v.text(), "(sem linha)");
        }
    } catch (const std::exception& e) {
      err << "prelvanto batch: the changes could not be read: " << e.what() << "\n";
      if (problema.empty()) problema = "the dry run's comparison failed";
    }
  }

  Json resumo;
  resumo.beginObject().key("store").value(loja).key("rows").value(linhas);
  resumo.key("dryRun").value(a.has("dry-run"));
  resumo.key("undoFile");
  if (a.has("dry-run") || desfazerArquivo.empty())
    resumo.null();
  else
    resumo.value(desfazerArquivo);
  resumo.endObject();
  out << resumo.str() << "\n";
  if (!problema.empty()) {
    err << "prelvanto batch: " << problema << "\n";
    return 1;
  }
  return 0;
}

}  // namespace cli
