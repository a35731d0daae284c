#pragma once
// What the sales footer reads from one store's database, apart from how it
// is shown: the sales rows of the last 366 days, the last arrival and, for
// the chain's total, the current stock. Reading needs no window, so the
// chain's total reads its thirteen stores at the same time, each on a
// connection of its own, and adds them into the cells one store after the
// other in registry order as they come in, exactly as if they had been read
// one by one.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Date.h"

namespace db {
class Query;
class Transaction;
}  // namespace db

namespace workspace {

// One row of the sales statement.
struct SaleFooter {
  platform::Date data;
  long long codigo = 0;
  std::string tipo;
  long long pag = 0;
  double quant = 0, vendas = 0, lucro = 0;
};

// The first row of the arrival statement.
struct ArrivalFooter {
  platform::Date data;
  std::string quant;  // as the column's text
  long long stockPrevious = 0;
  std::string obs, fornecedor;
  std::optional<double> costUnitario;  // the unit cost paid; none when not recorded
};

struct ReadingFooter {
  std::vector<SaleFooter> vendas;
  std::optional<ArrivalFooter> chegada;  // none recorded
  std::optional<long long> estoque;      // read for the chain's total only; none without a product row
};

// The statements of the footer for the reference code, each seeing what was
// committed before it (the pair restarted for reading). Throws db::DbError.
std::vector<SaleFooter> ReadSalesFooter(db::Query& q, db::Transaction& t, long long reference,
                                         platform::Date today_);
std::optional<ArrivalFooter> ReadArrivalFooter(db::Query& q, db::Transaction& t, long long reference);
std::optional<long long> ReadStockFooter(db::Query& q, db::Transaction& t, long long reference);

// The page cache of each chain reader's attachment to an embedded store
// database; 0 keeps the engine's own (256 pages). A cache that holds what the
// sales statement reads for a product sold every day (about 12 000 pages of
// order lines and orders at the demo's scale 100, 16 384 pages) lets the next
// display find it in memory and cut the total's CPU by about a third, but it
// takes up to 128 MB per store, 1.6 GB for the chain, inside the host's
// process, which has other work to do; the host's memory comes first.
inline constexpr int kChainReaderPageBuffers = 0;

// One store's part of the chain's total, or why it could not be read.
struct ReadingOfStore {
  ReadingFooter reading;
  std::exception_ptr failure;  // set when the store could not be read
};

// Reads the footer of `referencia` (sales, arrival, stock) from every
// database of `bancos` at the same time: one thread and one connection per
// database (a kept attachment when the process has one, with `params` as
// its user lines and the page cache kChainReaderPageBuffers when it is set), each with a
// transaction of its own, so no attachment or
// transaction is shared between threads. `atRead` is called on the calling
// thread for every database in the order of `bancos`, each as soon as it
// and the ones before it are read, while the later ones are still being
// read; a database that fails is passed with its failure and leaves the
// others' results whole. A database that has not been read when the read
// limit (db::limits().readSeconds, counted from the call) runs out is passed
// with NoAnswerText, and its reader is cut (db::Database::cutter: its call
// fails, it attaches no more); a reader that has still not ended a second
// later is given up on and joined once it has, at the latest when the
// program ends or the library is unloaded. Returns when every reader has
// ended or been given up on: one store that does not answer keeps the
// others waiting no longer than the limit and a second.
// The failure of a store given up on.
std::string NoAnswerText(const std::string& database, int seconds);

void ReadStoresAtSameTime(const std::vector<std::string>& databases, const std::vector<std::string>& params,
                          long long reference, platform::Date today_,
                          const std::function<void(std::size_t, const ReadingOfStore&)>& atRead);

}  // namespace workspace
