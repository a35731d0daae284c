#pragma once
// The undo file of a batch run: for every product the run is about to
// change, its rows as they were before the run, and putting them back.
//
// What a run may change, and so what is kept: for each listed code, the
// Produtos rows of its reference product and of every product that refers
// to it (the save run re-prices the table products), and for those codes
// their Tabela rows, Calculo records and n_promocao rows; and the Tabela
// rows of the promotions '90000' and 'NULO' (the save run purges them
// everywhere). Every column is kept, nulls included, doubles exactly.
//
// Putting back, in one transaction (all or nothing): each kept Produtos row
// gets every kept column back (products are never made or removed by a
// run); for Tabela, Calculo and n_promocao every row of a kept key is
// deleted and the kept rows are inserted again, so rows the run made go and
// rows it deleted come back. The ERP's trigger on Calculo logs the
// re-inserted records in LOG_CALCULO, as it logs every write.
//
// The file is UTF-8 text, one line per item, tab-separated, values escaped
// (\\ \t \n \r); it ends with a line "FIM". Reading refuses, with a clear
// message, a file that is not one (foreign, truncated, damaged) and any
// table or column that is not of these tables in the database at hand, so
// nothing from the file goes into a statement but checked names and bound
// values.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Query.h"
#include "platform/Date.h"

namespace db {
class Database;
}

namespace batch {

class UndoFileError : public std::runtime_error {
 public:
  explicit UndoFileError(const std::string& message) : std::runtime_error(message) {}
  static constexpr const char* className = "EInOutError";
};

// One column's value as read.
struct ValorColuna {
  std::string coluna;  // upper case, as the database names it
  db::Field::Type tipo = db::Field::Type::Other;
  bool nulo = true;
  long long i = 0;
  double d = 0;
  std::string s;
  platform::DateTime t;
  friend bool operator==(const ValorColuna&, const ValorColuna&) = default;
  // For messages and the dry run's report: "12.5", "texto", "null".
  std::string texto() const;
};

struct LinhaGuardada {
  long long chave = 0;
  std::vector<ValorColuna> colunas;
};

// The kept rows of one table.
struct TabelaGuardada {
  std::string tabela;  // PRODUTOS, TABELA, CALCULO, N_PROMOCAO
  std::string chave;   // CODIGO, CODIGO, CODIGO, PRODUTO
  std::vector<long long> chaves;  // every key looked at, with or without a row
  std::vector<LinhaGuardada> linhas;
};

struct Desfazer {
  std::string loja;
  std::string banco;
  platform::DateTime quando;
  std::vector<TabelaGuardada> tabelas;
};

// Reads, on the connection's database, everything a run over `codigos` may
// change (see above). Throws db::DbError.
Desfazer Guardar(db::Database& banco, const std::vector<long long>& codigos);
// The same keys read again (the state after a run), for comparing.
Desfazer GuardarDeNovo(db::Database& banco, const Desfazer& antes);

// Writes the file atomically (temporary file, then renamed). Throws
// UndoFileError with the system's reason.
void GravarDesfazer(const std::filesystem::path& arquivo, const Desfazer& d);
// Throws UndoFileError for a file that is not a complete undo file.
Desfazer LerDesfazer(const std::filesystem::path& arquivo);
// Puts the kept rows back (see above). Throws UndoFileError for a table or
// column the database does not have, db::DbError from the database; either
// way nothing is changed.
void Restaurar(db::Database& banco, const Desfazer& d);

// One value that differs between two readings of the same keys.
struct Mudanca {
  std::string tabela;
  long long chave = 0;
  std::string coluna;
  std::string antes, depois;  // ValorColuna::texto(); "(sem linha)" for a missing row
};
std::vector<Mudanca> Comparar(const Desfazer& antes, const Desfazer& depois);

// A new file name for the undo file of a run at `loja`, in the list folder:
// "Desfazer-LOJA-aaaammdd-hhmmss.txt" (a suffix "-2", "-3" ... when taken).
std::string NovoArquivoDesfazer(const std::string& loja);

}  // namespace batch
