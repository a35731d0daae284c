#pragma once
// A statement with ":name" parameters on a Transaction.
//
//   Query q(tra);
//   q.setSql("select Nome from Produtos where Codigo = :codigo");
//   q.param("codigo").setInt(1234567);
//   q.open();
//   while (!q.eof()) { use(q.field("NOME").asString()); q.next(); }
//
// Parameter names are case-insensitive and may repeat (each occurrence gets
// the same value). ":name" inside string literals, quoted identifiers and
// comments is left alone. Fields are found by name without regard to case.
// open() starts the transaction when it is not active. Errors are DbError.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/Transaction.h"
#include "platform/Date.h"

namespace db {

// The result of translating ":name" parameters to positional "?".
struct TranslatedSql {
  std::string sql;                  // with "?" in place of each parameter
  std::vector<std::string> names;   // upper-cased name for each "?", in order
};
TranslatedSql translateNamedParams(const std::string& sql);

class Param {
 public:
  void setInt(long long v);
  void setDouble(double v);
  void setString(const std::string& utf8);
  void setDate(platform::Date d);
  void setDateTime(platform::DateTime t);
  void setNull();
  // What was bound, for the query's own use.
  enum class Type { Unset, Null, Int, Double, String, Date, DateTime };
  Type type() const { return type_; }
  long long i = 0;
  double d = 0;
  std::string s;
  platform::DateTime t;

 private:
  Type type_ = Type::Unset;
};

class Field {
 public:
  bool isNull() const { return null_; }
  // Conversions as the original components give them: numbers from text and
  // text from numbers; a null reads 0, "" or 1900-01-01.
  long long asInt() const;
  double asDouble() const;
  std::string asString() const;
  platform::Date asDate() const;
  platform::DateTime asDateTime() const;
  const std::string& name() const { return name_; }

  // Filled by Query.
  std::string name_;
  bool null_ = true;
  enum class Type { Int, Double, String, Date, DateTime, Other } type_ = Type::Other;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
  platform::DateTime t_;
};

class Query {
 public:
  explicit Query(Transaction& tra);
  ~Query();  // closes; never throws
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Transaction& transaction() const { return tra_; }
  void setSql(const std::string& sql);  // closes and clears the parameters
  const std::string& sql() const { return sql_; }
  // Throws DbError when the SQL has no such parameter (after setSql).
  Param& param(const std::string& name);
  bool hasParam(const std::string& name) const;

  void execute();  // a statement without result set (or execute procedure)
  void open();     // a select; positions on the first row
  void close();    // never throws
  bool active() const;
  bool eof() const;
  void next();
  int fieldCount() const;
  // Throws DbError("Field 'X' not found") when absent.
  const Field& field(const std::string& name) const;
  const Field* findField(const std::string& name) const;
  const Field& field(int index) const;
  // Rows changed by the last execute().
  long long rowsAffected() const;

 private:
  struct Impl;
  Transaction& tra_;
  std::string sql_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace db
