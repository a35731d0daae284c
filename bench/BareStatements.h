#pragma once
// The bare side of the save and batch benchmarks: statements on a connection
// of their own, either as the window issues them (each on a query and
// transaction pair, a read after its pair is restarted for reading, a write
// in a transaction restarted before it and committed at once) or only their
// work (every statement kept prepared, one query per text, all in one
// transaction, no commit).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"

namespace benchsupport {

class BareStatements {
 public:
  enum class Mode { AsTheWindow, WorkOnly };
  BareStatements(const std::string& database, const std::vector<std::string>& params, Mode mode) : mode_(mode) {
    db_.params() = params;
    db_.setDatabaseName(database);
    db_.connect();
  }

 protected:
  struct Pair {
    explicit Pair(db::Database& d) : t(d), q(t) {}
    db::Transaction t;
    db::Query q;
  };
  // The query for the next statement of a pair (a read, or a write).
  db::Query& next(Pair& pair, const std::string& sql, bool reading = false) {
    if (mode_ == Mode::AsTheWindow) {
      if (reading)
        db::restartForReading(pair.q, pair.t);
      else
        db::restart(pair.q, pair.t);
      pair.q.setSql(sql);
      return pair.q;
    }
    std::unique_ptr<db::Query>& q = kept_[sql];
    if (!q) {
      q = std::make_unique<db::Query>(work_);
      q->setSql(sql);
    }
    return *q;
  }
  // A write's commit, counted; made only as the window makes it.
  void commit(Pair& pair) {
    ++commits_;
    if (mode_ == Mode::AsTheWindow) pair.t.commit();
  }

  Mode mode_;
  db::Database db_;
  db::Transaction work_{db_};
  std::map<std::string, std::unique_ptr<db::Query>> kept_;
  long commits_ = 0;
};

}  // namespace benchsupport
