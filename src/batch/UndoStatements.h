#pragma once
// The reads that keep a batch run's rows in its undo file (UndoFile.cpp,
// keepRows), in one place so that the batch benchmark runs exactly what the
// run runs.
#include <string>
#include <string_view>

namespace batch {

// The reference of a listed code, by :codigo.
inline constexpr const char* kReferenceOfCode = "SELECT CODIGO_REFERENCIA FROM PRODUTOS WHERE CODIGO = :codigo";
// The products of a reference (the product and its table products), by
// :referencia.
inline constexpr const char* kProductsOfReference =
    "SELECT * FROM PRODUTOS WHERE CODIGO_REFERENCIA = :referencia ORDER BY CODIGO";
// The rows the run's purge of table 90000 may delete.
inline constexpr const char* kPurgedTableRows =
    "SELECT * FROM TABELA WHERE PROMOCAO IN ('90000', 'NULO') ORDER BY CODIGO";

// The rows of `tabela` whose column `chave` is :chave ("SELECT * FROM
// CALCULO WHERE CODIGO = :chave"). Both names come from the program's own
// list of kept tables, never from outside input.
inline std::string rowsByKey(std::string_view table, std::string_view key) {
  return "SELECT * FROM " + std::string(table) + " WHERE " + std::string(key) + " = :chave";
}

}  // namespace batch
