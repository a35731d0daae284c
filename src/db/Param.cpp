/*
 * Setters switch the kind and overwrite at most one value member; older values linger, so type()
 * decides which getter applies.
 */
#include "db/Param.h"

namespace db {

void Param::setInt(long long v) { type_ = Type::Int, i_ = v; }
void Param::setDouble(double v) { type_ = Type::Double, d_ = v; }
void Param::setString(const std::string& utf8) { type_ = Type::String, s_ = utf8; }
// Shares t_ with setDateTime, so only type_ tells a date from a midnight timestamp.
void Param::setDate(platform::Date v) { type_ = Type::Date, t_ = platform::DateTime{v}; }
void Param::setDateTime(platform::DateTime v) { type_ = Type::DateTime, t_ = v; }
void Param::setNull() { type_ = Type::Null; }
void Param::setBool(bool v) { type_ = Type::Bool, i_ = v ? 1 : 0; }

}  // namespace db
