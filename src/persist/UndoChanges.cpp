/*
 * Turns database fields into ColumnValue copies and compares or prints them. columnValue fills the
 * one member that matches the column type, text() reads that same member, and sameValue falls back
 * on text() for doubles.
 */
#include "persist/UndoChanges.h"

#include <cstdio>

namespace persist {

std::string ColumnValue::text() const {
  if (isNull) return "null";
  switch (type) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: return std::to_string(i);
    case db::Field::Type::Double: {
      char b[64];
      std::snprintf(b, sizeof b, "%.15g", d);
      return b;
    }
    case db::Field::Type::String: return s;
    case db::Field::Type::Date: return t.date.toShortString();
    default: return t.toString();
  }
}

ColumnValue columnValue(const db::Field& f) {
  ColumnValue v;
  v.column = f.name();
  v.type = f.type();
  v.isNull = f.isNull();
  // A null keeps the empty defaults, so two nulls of the same column and type compare equal.
  if (v.isNull) return v;
  switch (f.type()) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: v.i = f.asInt(); break;
    case db::Field::Type::Double: v.d = f.asDouble(); break;
    case db::Field::Type::String: v.s = f.asString(); break;
    case db::Field::Type::Date:
    case db::Field::Type::DateTime:
    case db::Field::Type::Time: v.t = f.asDateTime(); break;
    case db::Field::Type::Other:
      throw UndoError("A coluna " + f.name() + " tem um tipo que o registro de desfazer não guarda");
  }
  return v;
}

const ColumnValue* findColumn(const std::vector<ColumnValue>& row, const std::string& column) {
  for (const ColumnValue& v : row)
    if (v.column == column) return &v;
  return nullptr;
}

bool sameValue(const ColumnValue& a, const ColumnValue& b) {
  if (a == b) return true;
  if (a.type != db::Field::Type::Double || b.type != db::Field::Type::Double || a.isNull || b.isNull) return false;
  // Only non-null doubles get here: 0.1 + 0.2 and 0.3 both print as 0.3, so they count as
  // unchanged.
  return a.text() == b.text();
}

}  // namespace persist
