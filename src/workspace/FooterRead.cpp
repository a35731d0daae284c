#include "workspace/FooterRead.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Limits.h"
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

namespace {

// What the readers and the caller share. Held by every reader: a reader
// that is still blocked when the caller gives up on it ends on its own
// later, on this state, after the caller has returned.
struct ChainReading {
  std::vector<std::string> databases;
  std::vector<std::string> params;
  long long reference = 0;
  platform::Date today;
  std::mutex mutex;
  std::condition_variable read;
  std::vector<ReadingOfStore> stores;
  std::vector<char> done;   // its part is there, read or given up on
  std::vector<char> ended;  // its reader has nothing more to do
  std::vector<std::function<void()>> cutters;  // of the readers not done
};

// The readers given up on, joined when they have ended: at the next give-up,
// and at the latest when the program ends or the library holding this code
// is unloaded, so that no reader runs on after its code is gone. A reader
// given up on has been cut (its connection attaches no more, its calls are
// bounded by the database layer's limits), so it ends soon.
class GivenUpReaders {
 public:
  ~GivenUpReaders() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Reader& r : readers_) r.thread.join();
  }
  void add(std::thread thread, std::shared_ptr<ChainReading> state, std::size_t index) {
    std::vector<Reader> ended;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = readers_.begin(); it != readers_.end();) {
        if (it->ended()) {
          ended.push_back(std::move(*it));
          it = readers_.erase(it);
        } else {
          ++it;
        }
      }
      readers_.push_back({std::move(thread), std::move(state), index});
    }
    for (Reader& r : ended) r.thread.join();
  }

 private:
  struct Reader {
    std::thread thread;
    std::shared_ptr<ChainReading> state;
    std::size_t index;
    bool ended() const {
      std::lock_guard<std::mutex> lock(state->mutex);
      return state->ended[index] != 0;
    }
  };
  std::mutex mutex_;
  std::vector<Reader> readers_;
};

GivenUpReaders& givenUpReaders() {
  static GivenUpReaders instance;
  return instance;
}

void readStore(const std::shared_ptr<ChainReading>& state, std::size_t i) {
  ReadingOfStore reading;
  try {
    db::Database connection;
    connection.setDatabaseName(state->databases[i]);
    connection.params() = state->params;
    connection.setPageBuffers(kChainReaderPageBuffers);
    // Taken before the attach: a reader given up on while attaching stops
    // as soon as the attachment is made.
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->cutters[i] = connection.cutter();
    }
    struct Forget {
      ChainReading& state;
      std::size_t i;
      ~Forget() {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.cutters[i] = nullptr;
      }
    } forget{*state, i};
    connection.connect();
    db::Transaction t(connection);
    db::Query q(t);
    reading.reading.vendas = ReadSalesFooter(q, t, state->reference, state->today);
    reading.reading.chegada = ReadArrivalFooter(q, t, state->reference);
    reading.reading.estoque = ReadStockFooter(q, t, state->reference);
    q.close();
    t.commit();
  } catch (...) {
    reading.failure = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->done[i]) {
      state->stores[i] = std::move(reading);
      state->done[i] = 1;
    }
    state->ended[i] = 1;
  }
  state->read.notify_all();
}

}  // namespace

std::string NoAnswerText(const std::string& database, int seconds) {
  return "O banco de dados " + database + " não respondeu em " + std::to_string(seconds) + " segundos.";
}

void ReadStoresAtSameTime(const std::vector<std::string>& databases, const std::vector<std::string>& params,
                          long long reference, platform::Date today_,
                          const std::function<void(std::size_t, const ReadingOfStore&)>& atRead) {
  auto state = std::make_shared<ChainReading>();
  state->databases = databases;
  state->params = params;
  state->reference = reference;
  state->today = today_;
  state->stores.resize(databases.size());
  state->done.assign(databases.size(), 0);
  state->ended.assign(databases.size(), 0);
  state->cutters.resize(databases.size());
  const int limitSeconds = db::limits().readSeconds;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  // A cut reader fails at once; one that does not (an attach still in the
  // making) is given up after this much more.
  constexpr auto kAfterCut = std::chrono::seconds(1);

  // Every reader is joined before this returns, whichever way it returns (no
  // thread to be had, or `atRead` throwing), except one given up on: that
  // one ends later on its own.
  std::vector<std::thread> readers;
  struct Join {
    std::vector<std::thread>& readers;
    ~Join() {
      for (std::thread& reader : readers)
        if (reader.joinable()) reader.join();
    }
  } join{readers};
  readers.reserve(databases.size());
  for (std::size_t i = 0; i < databases.size(); ++i) readers.emplace_back(readStore, state, i);
  for (std::size_t i = 0; i < databases.size(); ++i) {
    ReadingOfStore reading;
    {
      std::unique_lock<std::mutex> lock(state->mutex);
      if (!state->read.wait_until(lock, deadline, [&] { return state->done[i] != 0; })) {
        // Cut: what it read in the meantime is not taken, the store did not
        // answer within the limit.
        state->done[i] = 1;
        state->stores[i] = ReadingOfStore{};
        state->stores[i].failure = std::make_exception_ptr(db::DbError(NoAnswerText(databases[i], limitSeconds)));
        if (state->cutters[i]) state->cutters[i]();
        if (!state->read.wait_for(lock, kAfterCut, [&] { return state->ended[i] != 0; })) {
          lock.unlock();
          givenUpReaders().add(std::move(readers[i]), state, i);
          lock.lock();
        }
      }
      reading = std::move(state->stores[i]);
      state->stores[i] = ReadingOfStore{};  // added: its rows are needed no more
    }
    atRead(i, reading);
  }
}

}  // namespace workspace
