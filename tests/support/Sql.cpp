/*
 * Runs test SQL through one path: withQuery connects, binds the parameters, hands the query to a
 * callback and commits. execSql and querySql supply the callbacks, and the single-row and
 * single-value helpers build on querySql. Because each call is its own transaction, a sequence of
 * calls is not atomic, and a later call sees what earlier ones committed.
 */
#include "support/Sql.h"

#include <strings.h>

#include <stdexcept>

#include "db/Database.h"
#include "db/Transaction.h"

namespace testsupport {

void SqlValue::bindTo(db::Param& param) const {
  switch (type_) {
    case Type::Null: param.setNull(); break;
    case Type::Int: param.setInt(i_); break;
    case Type::Double: param.setDouble(d_); break;
    case Type::String: param.setString(s_); break;
    // The constructor stored a Date as the date part of t_; only that part is bound, so the
    // parameter is a date and not a timestamp.
    case Type::Date: param.setDate(t_.date); break;
    case Type::DateTime: param.setDateTime(t_); break;
  }
}

bool SqlRow::has(const std::string& column) const {
  for (const db::Field& f : fields_)
    if (strcasecmp(f.name().c_str(), column.c_str()) == 0) return true;
  return false;
}

// When a join yields two columns of the same name, the first one wins. Ignoring case lets a test
// write Bravon1 although Firebird reports unquoted names in upper case.
const db::Field& SqlRow::field(const std::string& column) const {
  for (const db::Field& f : fields_)
    if (strcasecmp(f.name().c_str(), column.c_str()) == 0) return f;
  throw std::out_of_range("no column " + column + " in the row");
}

bool SqlRow::isNull(const std::string& column) const { return field(column).isNull(); }
long long SqlRow::asInt(const std::string& column) const { return field(column).asInt(); }
double SqlRow::asDouble(const std::string& column) const { return field(column).asDouble(); }
std::string SqlRow::asString(const std::string& column) const {
  return field(column).asString();
}
platform::Date SqlRow::asDate(const std::string& column) const { return field(column).asDate(); }
platform::DateTime SqlRow::asDateTime(const std::string& column) const {
  return field(column).asDateTime();
}

const std::vector<std::string>& adminParams() {
  static const std::vector<std::string> params{"user_name=SYSDBA"};
  return params;
}

namespace {

// One connection, one transaction, one statement; committed when the work
// returns, rolled back (by the transaction's destructor) when it throws.
template <class Work>
auto withQuery(const std::string& databasePath, const std::string& sql, const SqlParams& params,
               Work work) {
  // Declaration order matters: destruction runs backwards, so after a throw the query goes first,
  // then the transaction rolls back while its database object still exists.
  db::Database database;
  database.setDatabaseName(databasePath);
  database.params() = adminParams();
  database.connect();
  db::Transaction transaction(database);
  transaction.start();
  db::Query query(transaction);
  query.setSql(sql);
  for (const SqlParam& p : params) p.value.bindTo(query.param(p.name));
  // The result must own its data, because the query is closed and the transaction committed before
  // the caller gets it.
  auto result = work(query);
  query.close();
  transaction.commit();
  return result;
}

}  // namespace

long long execSql(const std::string& databasePath, const std::string& sql,
                  const SqlParams& params) {
  return withQuery(databasePath, sql, params, [](db::Query& q) {
    q.execute();
    return q.rowsAffected();
  });
}

std::string writtenTablesText(const std::string& databasePath) {
  std::string text;
  for (const char* table : {"Produtos", "Calculo", "Tabela", "N_Promocao", "log_calculo"}) {
    text += std::string("[") + table + "]\n";
    for (const SqlRow& row : querySql(databasePath, std::string("select * from ") + table + " order by 1")) {
      // A null is written as a word to keep it apart from an empty string: a row of 7, null and
      // empty text becomes "7|null||".
      for (const db::Field& f : row.fields()) text += (f.isNull() ? std::string("null") : f.asString()) + "|";
      text += "\n";
    }
  }
  return text;
}

std::vector<SqlRow> querySql(const std::string& databasePath, const std::string& sql,
                             const SqlParams& params) {
  return withQuery(databasePath, sql, params, [](db::Query& q) {
    std::vector<SqlRow> rows;
    for (q.open(); !q.eof(); q.next()) {
      std::vector<db::Field> fields;
      for (int i = 0; i < q.fieldCount(); ++i) fields.push_back(q.field(i));
      rows.emplace_back(std::move(fields));
    }
    return rows;
  });
}

SqlRow queryRow(const std::string& databasePath, const std::string& sql,
                const SqlParams& params) {
  std::vector<SqlRow> rows = querySql(databasePath, sql, params);
  // All rows have been fetched by now, so a select without a restriction reads the whole table to
  // return one row.
  if (rows.empty()) throw std::runtime_error("no row from: " + sql);
  return rows.front();
}

long long queryInt(const std::string& databasePath, const std::string& sql,
                   const SqlParams& params) {
  // Taken by position, so an unnamed expression works too. Only a missing row throws: max() over
  // an empty table still gives one row, whose null reads as 0.
  return queryRow(databasePath, sql, params).fields().at(0).asInt();
}

double queryDouble(const std::string& databasePath, const std::string& sql,
                   const SqlParams& params) {
  return queryRow(databasePath, sql, params).fields().at(0).asDouble();
}

std::string queryString(const std::string& databasePath, const std::string& sql,
                        const SqlParams& params) {
  return queryRow(databasePath, sql, params).fields().at(0).asString();
}

}  // namespace testsupport
