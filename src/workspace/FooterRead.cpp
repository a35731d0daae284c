/*
 * Reads a product's sales, last arrival and stock into plain structs, for one store or for many in
 * parallel. The three single-store readers share the caller's query and transaction, so they must
 * run one after another. The parallel reader gives each thread its own connection and result slot,
 * then hands the slots to the callback in list order on the calling thread.
 */
#include "workspace/FooterRead.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "workspace/Footer.h"

namespace workspace {

std::vector<SaleFooter> ReadSalesFooter(db::Query& q, db::Transaction& t, long long reference,
                                         platform::Date today_) {
  db::restartForReading(q, t);
  q.setSql(kSqlSalesFooter);
  q.param("Codigo").setInt(reference);
  // MonthOfChart counts its bars from this same day, so the oldest row falls in bar 0.
  q.param("Desde").setDate(today_.addDays(-kLimitsPeriods[2]));
  q.open();
  std::vector<SaleFooter> vendas;
  for (; !q.eof(); q.next()) {
    auto F = [&q](const char* nome) -> const db::Field& { return q.field(nome); };
    vendas.push_back({F("data").asDate(), F("codigo").asInt(), F("tipo").asString(), F("pag").asInt(),
                      F("quant").asDouble(), F("vendas").asDouble(), F("lucro").asDouble()});
  }
  q.close();
  return vendas;
}

std::optional<ArrivalFooter> ReadArrivalFooter(db::Query& q, db::Transaction& t, long long reference) {
  db::restartForReading(q, t);
  q.setSql(kSqlArrivalFooter);
  q.param("codigo").setInt(reference);
  q.open();
  std::optional<ArrivalFooter> chegada;
  if (!q.eof()) {
    chegada = ArrivalFooter{q.field("data").asDate(), q.field("quant").asString(),
                            q.field("estoque_anterior").asInt(), q.field("obs").asString(),
                            q.field("fornecedor").asString(), std::nullopt};
    // A null cost stays empty rather than becoming 0, so a missing price differs from a price of
    // zero.
    if (const db::Field& custo = q.field("valor_unitario"); !custo.isNull()) chegada->costUnitario = custo.asDouble();
  }
  q.close();
  return chegada;
}

std::optional<long long> ReadStockFooter(db::Query& q, db::Transaction& t, long long reference) {
  db::restartForReading(q, t);
  q.setSql("select Estoque_Atual from Produtos where Codigo = :Codigo");
  q.param("Codigo").setInt(reference);
  q.open();
  std::optional<long long> estoque;
  if (!q.eof()) estoque = q.field("Estoque_Atual").asInt();
  q.close();
  return estoque;
}

void ReadStoresAtSameTime(const std::vector<std::string>& databases, const std::vector<std::string>& params,
                          long long reference, platform::Date today_,
                          const std::function<void(std::size_t, const ReadingOfStore&)>& atRead) {
  // Sized once and never grown, because each thread holds a reference to its own element.
  std::vector<ReadingOfStore> lojas(databases.size());
  std::mutex guarda;
  std::condition_variable lida;
  std::vector<char> pronta(databases.size(), 0);
  auto readStore = [&](std::size_t i) {
    ReadingOfStore& loja = lojas[i];
    try {
      db::Database connection;
      connection.setDatabaseName(databases[i]);
      connection.params() = params;
      connection.setPageBuffers(kChainReaderPageBuffers);
      connection.connect();
      db::Transaction t(connection);
      db::Query q(t);
      loja.reading.vendas = ReadSalesFooter(q, t, reference, today_);
      loja.reading.chegada = ReadArrivalFooter(q, t, reference);
      loja.reading.estoque = ReadStockFooter(q, t, reference);
      q.close();
      t.commit();
    } catch (...) {
      // An exception leaving a thread's function would end the process, so it is kept for the
      // callback.
      loja.failure = std::current_exception();
    }
    {
      // The flag is set under the lock after the slot is filled, so whoever sees it set also sees
      // the complete result.
      std::lock_guard<std::mutex> trava(guarda);
      pronta[i] = 1;
    }
    lida.notify_all();
  };
  // Every reader ends before this returns, whichever way it returns (no
  // thread to be had, or `atRead` throwing).
  std::vector<std::thread> readers;
  // Declared after the data the threads use, so it is destroyed first and joins them while that
  // data still exists.
  struct Juntar {
    std::vector<std::thread>& readers;
    ~Juntar() {
      for (std::thread& reader : readers)
        if (reader.joinable()) reader.join();
    }
  } juntar{readers};
  readers.reserve(databases.size());
  for (std::size_t i = 0; i < databases.size(); ++i) readers.emplace_back(readStore, i);
  for (std::size_t i = 0; i < databases.size(); ++i) {
    {
      std::unique_lock<std::mutex> trava(guarda);
      // If store 2 finishes before store 0, its flag stays set and its later wait returns at once.
      lida.wait(trava, [&] { return pronta[i] != 0; });
    }
    atRead(i, lojas[i]);
    // Frees this store's rows while later stores are still loading, which limits the memory held.
    lojas[i] = ReadingOfStore{};  // added: its rows are needed no more
  }
}

}  // namespace workspace
