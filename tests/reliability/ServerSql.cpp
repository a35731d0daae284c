/*
 * Runs one SQL statement on an attachment of its own, with the server's own connection parameters,
 * and commits before returning. Both entry points pass a callback to one shared template, which
 * binds the integers by name and hands back what the callback made of the query.
 */
#include "ServerSql.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace reliabilitytest {

namespace {

template <class Use>
auto asSysdba(const dbtest::LocalServer& server, const std::string& database, const std::string& sql,
              const IntParams& ints, Use use) {
  db::Database d;
  d.setDatabaseName(database);
  d.params() = server.params();
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql(sql);
  for (const auto& [name, value] : ints) q.param(name).setInt(value);
  auto result = use(q);
  q.close();
  t.commit();
  return result;
}

}  // namespace

void execAsSysdba(const dbtest::LocalServer& server, const std::string& database, const std::string& sql,
                  const IntParams& ints) {
  // The template stores the callback's result in a variable, so a statement without one returns a
  // dummy 0 instead of void.
  asSysdba(server, database, sql, ints, [](db::Query& q) {
    q.execute();
    return 0;
  });
}

double numberAsSysdba(const dbtest::LocalServer& server, const std::string& database, const std::string& sql,
                      const IntParams& ints) {
  return asSysdba(server, database, sql, ints, [](db::Query& q) {
    q.open();
    return q.eof() ? -1.0 : q.field(0).asDouble();
  });
}

}  // namespace reliabilitytest
