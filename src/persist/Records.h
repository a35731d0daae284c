#pragma once
// The three writers of a calculation: the product row (Produtos), the
// calculation record (Calculo) and the promotion row (Tabela) of one code.
//
// Each call writes the prices, cost and quantities it is given and takes
// every other value from the save's snapshot (SaveSnapshot.h), so every row
// of one save shares the purchase data, taxes and dollar quotes the window
// showed as the save started; none reads or changes a window. Each is one
// statement with bound parameters in a transaction of its own on the pair
// it is given, committed before the call returns; a database error (lock
// conflict, constraint, lost connection) is passed on with the statement's
// transaction left open, and rows committed by earlier calls stay.
#include <string>

#include "persist/SaveSnapshot.h"

namespace db {
class Query;
class Transaction;
}  // namespace db

namespace persist {

// The transaction and query pair a writer runs its statement on.
struct StatementPair {
  db::Query& query;
  db::Transaction& transaction;
};

// Price table of a code, for its expense percentage (stores::priceTableOf).
std::string TableOfPrice(long long codigo);

// Updates the price, cost and purchase columns of the product row `codigo`
// (Bravon1..6, BravonAnt1..4 from the current prices, Cat, costs, expense
// and commission of the code's price table, quantities, dollar entry
// values, Site). OBS is not written: the window has no field for it. A code
// without a row updates nothing and is not an error. With foraEstadoFeito
// nothing is executed (a fresh transaction is left open for the next use
// of the pair to end). False when nothing was executed (the statement's
// count of changed rows is not asked: it costs a round trip through a
// server).
bool GravarProduto(const StatementPair& pair, const SaveSnapshot& s, long long codigo, const QuantitySet& quant,
                   const PriceSet& prices, double custo);

// Replaces (or inserts) the calculation record of `codigo` with every input
// and result of the calculation, dated and timed as it is written; Loja is
// always the store of records (stores::kStoreOfRecords). Code 0 writes
// nothing. True when the record was written.
bool GravarRegistroCalculo(const StatementPair& pair, const SaveSnapshot& s, long long codigo,
                           const PriceSet& prices, double custo);

// Replaces (or inserts) the Tabela row of the table product `codigo` of the
// table `tabela` ("50000" ...): the first four prices, the quantities, the
// loaded product's class, name and family, and the reference code shown in
// lblCodigo. The counter prices are not written. Throws
// std::invalid_argument when lblCodigo holds no whole number.
void GravarTabelaPromocao(const StatementPair& pair, const SaveSnapshot& s, long long codigo,
                          const QuantitySet& quant, const PriceSet& valores, const std::string& tabela);

}  // namespace persist
