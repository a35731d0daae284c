#pragma once
// Running SQL against a database file from a test, and reading values back:
// each call attaches (through the db layer's kept attachments), runs the
// statement in a transaction of its own and commits.
//
//   testsupport::execSql(path, "update Produtos set Bravon1 = :v where Codigo = :c",
//                        {{"v", 12.5}, {"c", 1234567}});
//   double p = testsupport::queryDouble(path, "select Bravon1 from Produtos where Codigo = 1234567");
#include <cstddef>
#include <string>
#include <vector>

#include "db/Query.h"
#include "platform/Date.h"

namespace testsupport {

// A value bound to a ":name" parameter.
class SqlValue {
 public:
  SqlValue(std::nullptr_t) {}
  SqlValue(int v) : type_(Type::Int), i_(v) {}
  SqlValue(long long v) : type_(Type::Int), i_(v) {}
  SqlValue(double v) : type_(Type::Double), d_(v) {}
  SqlValue(const char* v) : type_(Type::String), s_(v) {}
  SqlValue(std::string v) : type_(Type::String), s_(std::move(v)) {}
  SqlValue(platform::Date v) : type_(Type::Date), t_{v} {}
  SqlValue(platform::DateTime v) : type_(Type::DateTime), t_(v) {}
  void bindTo(db::Param& param) const;

 private:
  enum class Type { Null, Int, Double, String, Date, DateTime } type_ = Type::Null;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
  platform::DateTime t_;
};

struct SqlParam {
  std::string name;
  SqlValue value;
};
using SqlParams = std::vector<SqlParam>;

// One row read back. Columns are found by name without regard to case and
// convert as db::Field does (a null reads 0, "" or 1900-01-01). An unknown
// column throws std::out_of_range naming it.
class SqlRow {
 public:
  explicit SqlRow(std::vector<db::Field> fields) : fields_(std::move(fields)) {}
  bool has(const std::string& column) const;
  bool isNull(const std::string& column) const;
  long long asInt(const std::string& column) const;
  double asDouble(const std::string& column) const;
  std::string asString(const std::string& column) const;
  platform::Date asDate(const std::string& column) const;
  platform::DateTime asDateTime(const std::string& column) const;
  const std::vector<db::Field>& fields() const { return fields_; }

 private:
  const db::Field& field(const std::string& column) const;
  std::vector<db::Field> fields_;
};

// The parameter lines the helpers connect with ({"user_name=SYSDBA"}).
const std::vector<std::string>& adminParams();

// A statement without result set (insert, update, delete, DDL, execute
// procedure). Returns the rows it changed. Throws db::DbError.
long long execSql(const std::string& databasePath, const std::string& sql,
                  const SqlParams& params = {});
// Every row of a select. Throws db::DbError.
std::vector<SqlRow> querySql(const std::string& databasePath, const std::string& sql,
                             const SqlParams& params = {});
// The first row; throws std::runtime_error (with the SQL) when there is none.
SqlRow queryRow(const std::string& databasePath, const std::string& sql,
                const SqlParams& params = {});
// The first column of the first row; std::runtime_error when there is no row.
long long queryInt(const std::string& databasePath, const std::string& sql,
                   const SqlParams& params = {});
double queryDouble(const std::string& databasePath, const std::string& sql,
                   const SqlParams& params = {});
std::string queryString(const std::string& databasePath, const std::string& sql,
                        const SqlParams& params = {});

// Every row and column of the tables a save or a batch run writes
// (Produtos, Calculo, Tabela, N_Promocao, log_calculo), as text, in key
// order: two equal texts mean the database holds the same.
std::string writtenTablesText(const std::string& databasePath);

}  // namespace testsupport
