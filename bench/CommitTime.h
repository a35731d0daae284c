#pragma once
// The cost of one commit the database work must make, for the floors of the
// save and batch benchmarks: a bare update of one product row (its price 1
// set to itself) and its commit, on a connection of its own, the mean of
// `times` over the given product codes in turn, after one untimed.
#include <chrono>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace benchsupport {

inline double commitSeconds(const std::string& database, const std::vector<std::string>& params,
                            const std::vector<long long>& codes, int times) {
  db::Database d;
  d.params() = params;
  d.setDatabaseName(database);
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("update Produtos set Bravon1 = Bravon1 where Codigo = :Codigo");
  // Once untimed: the statement prepared, the attachment's first use behind.
  t.start();
  q.param("Codigo").setInt(codes.front());
  q.execute();
  t.commit();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) {
    t.start();
    q.param("Codigo").setInt(codes[static_cast<std::size_t>(i) % codes.size()]);
    q.execute();
    t.commit();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / times;
}

}  // namespace benchsupport
