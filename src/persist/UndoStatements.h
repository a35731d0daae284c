#pragma once
// What a batch run or a save run may write, in one place: the tables their
// undo records keep, their keys, the columns the runs' statements write,
// and the reads that keep a row's state before and after the run writes it
// (UndoRecorder.cpp), so that the batch benchmark runs exactly what the run
// runs.
#include <span>
#include <string>
#include <string_view>

namespace persist {

struct UndoTable {
  const char* table;
  const char* key;
  // The columns a run writes; empty: the run writes whole rows (upserts),
  // so every column of the table.
  std::span<const char* const> writtenColumns;
  bool rowsMade;     // the run may make rows of this table
  bool rowsRemoved;  // the run may delete rows of this table
  bool savesWrite;   // a save run (not only a batch run) writes this table
  bool onlySaves;    // only a save of a calculation writes this table (a batch row that saves none does not)
};

// Produtos: the price, cost and purchase columns of the save run's product
// update, the six prices of the price-setting mode and the quantities.
inline constexpr const char* kProductsWrittenColumns[] = {
    "BRAVON1",    "BRAVON2",    "BRAVON3",    "BRAVON4",      "BRAVON5",      "BRAVON6",
    "BRAVONANT1", "BRAVONANT2", "BRAVONANT3", "BRAVONANT4",   "CAT",          "CUSTO_FILIAL",
    "CUSTO_SAIDA", "DESPESA",   "PRECO_FABRICA", "DESCONTO",  "QUANT1",       "QUANT2",
    "QUANT3",     "QUANT4",     "COMISSAO",   "DOLAR_ENTRADA", "DOLAR_ENTRADA_CALCULADO", "SITE"};

inline constexpr UndoTable kUndoTables[] = {
    {"PRODUTOS", "CODIGO", kProductsWrittenColumns, false, false, true, false},
    {"TABELA", "CODIGO", {}, true, true, true, false},
    {"CALCULO", "CODIGO", {}, true, false, true, true},
    {"N_PROMOCAO", "PRODUTO", {}, true, false, false, false},
};

// The table of that name, or nullptr.
inline const UndoTable* undoTable(std::string_view name) {
  for (const UndoTable& t : kUndoTables)
    if (name == t.table) return &t;
  return nullptr;
}

// Whether the run writes `column` of `t` (the key column never changes).
inline bool runWritesColumn(const UndoTable& t, std::string_view column) {
  if (column == t.key) return false;
  if (t.writtenColumns.size() == 0) return true;
  for (const char* c : t.writtenColumns)
    if (column == c) return true;
  return false;
}

// The reference of a listed code, by :codigo.
inline constexpr const char* kReferenceOfCode = "SELECT CODIGO_REFERENCIA FROM PRODUTOS WHERE CODIGO = :codigo";
// The codes of a reference's products (the product and its table
// products), by :referencia.
inline constexpr const char* kCodesOfReference =
    "SELECT CODIGO FROM PRODUTOS WHERE CODIGO_REFERENCIA = :referencia ORDER BY CODIGO";
// The rows the save run's purge of table 90000 deletes wherever they are.
inline constexpr const char* kPurgedTableRows =
    "SELECT * FROM TABELA WHERE PROMOCAO IN ('90000', 'NULO') ORDER BY CODIGO";
inline bool purgedPromotion(std::string_view promocao) { return promocao == "90000" || promocao == "NULO"; }

// The Produtos rows of a listed code and of its reference's products (the
// product and its table products), by :codigo, in one read: the keys of a
// unit of work and their product rows.
inline constexpr const char* kProductRowsOfCode =
    "SELECT * FROM PRODUTOS WHERE CODIGO = :codigo OR CODIGO_REFERENCIA = "
    "(SELECT CODIGO_REFERENCIA FROM PRODUTOS WHERE CODIGO = :codigo)";

// The keys one read of rowsByKeys takes (:k1 .. :k8; an unused one is null
// and matches nothing): a product, its reference and one table product per
// family fit in one read.
inline constexpr int kKeysPerRead = 8;

// The rows of `t` whose key is one of :k1 .. :k8, and with `purged` also
// the Tabela rows the save run's purge deletes wherever they are.
inline std::string rowsByKeys(const UndoTable& t, bool purged = false) {
  std::string sql = "SELECT * FROM " + std::string(t.table) + " WHERE " + std::string(t.key) + " IN (";
  for (int i = 1; i <= kKeysPerRead; ++i) sql += (i > 1 ? ", :k" : ":k") + std::to_string(i);
  sql += ")";
  if (purged) sql += " OR PROMOCAO IN ('90000', 'NULO')";
  return sql;
}

// The row of `t` whose key is :chave ("SELECT * FROM CALCULO WHERE CODIGO =
// :chave"), optionally locked for the undo's write. The names come from the
// program's own list above, never from outside input.
inline std::string rowByKey(const UndoTable& t, bool lock = false) {
  return "SELECT * FROM " + std::string(t.table) + " WHERE " + std::string(t.key) + " = :chave" +
         (lock ? " WITH LOCK" : "");
}

}  // namespace persist
