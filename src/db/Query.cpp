#include "db/Query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "db/Attachment.h"
#include "db/Client.h"
#include "platform/Utf8.h"

namespace db {

using Firebird::IMessageMetadata;
using Firebird::IResultSet;
using Firebird::IStatement;
using Firebird::ITransaction;

// ---------------------------------------------------------------- Param

void Param::setInt(long long v) { type_ = Type::Int, i = v; }
void Param::setDouble(double v) { type_ = Type::Double, d = v; }
void Param::setString(const std::string& utf8) { type_ = Type::String, s = utf8; }
void Param::setDate(platform::Date v) { type_ = Type::Date, t = platform::DateTime{v}; }
void Param::setDateTime(platform::DateTime v) { type_ = Type::DateTime, t = v; }
void Param::setNull() { type_ = Type::Null; }
void Param::setBool(bool v) { type_ = Type::Bool, i = v ? 1 : 0; }

// ---------------------------------------------------------------- text and numbers

namespace {

constexpr unsigned kCharsetUtf8 = 4;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Up to 15 significant digits, shortest form, '.' as decimal point, the
// exponent written as "E-5" / "E20" (independent of the C locale).
std::string formatDouble(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "E" + (negative ? "-" : "") + exponent;
}

// The exact decimal text of a scaled integer (digits 1250, scale -2 gives
// "12.5"), without trailing zeros.
std::string formatScaled(long long digits, int scale) {
  if (scale >= 0) {
    std::string s = std::to_string(digits);
    if (digits != 0) s.append(static_cast<size_t>(scale), '0');
    return s;
  }
  const bool negative = digits < 0;
  // Through unsigned to survive the most negative value.
  unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(digits) : static_cast<unsigned long long>(digits);
  std::string s = std::to_string(magnitude);
  const size_t decimals = static_cast<size_t>(-scale);
  if (s.size() <= decimals) s.insert(0, decimals - s.size() + 1, '0');
  s.insert(s.size() - decimals, ".");
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return negative && s != "0" ? "-" + s : s;
}

// Number text with '.' as decimal point: "12,5" and "12.5" read 12.5; with
// both separators the last one is the decimal point ("1.234,56").
std::string normalizeNumber(std::string_view text) {
  std::string s(trim(text));
  const size_t dot = s.rfind('.'), comma = s.rfind(',');
  if (dot != std::string::npos && comma != std::string::npos) {
    const char thousands = dot > comma ? ',' : '.';
    s.erase(std::remove(s.begin(), s.end(), thousands), s.end());
    std::replace(s.begin(), s.end(), ',', '.');
  } else if (comma != std::string::npos && s.find(',') == comma) {
    s[comma] = '.';
  }
  return s;
}

bool parseDouble(std::string_view text, double& out) {
  const std::string s = normalizeNumber(text);
  if (s.empty()) return false;
  const char* first = s.data();
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInteger(std::string_view text, long long& out) {
  const std::string_view s = trim(text);
  if (s.empty()) return false;
  const char* first = s.data();
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool readDigits(std::string_view s, size_t& pos, size_t maxDigits, int& value) {
  size_t n = 0;
  value = 0;
  while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos++] - '0');
    ++n;
  }
  return n > 0;
}

// "hh:mm[:ss[.zzz]]"
bool parseTime(std::string_view text, platform::DateTime& out) {
  const std::string_view s = trim(text);
  size_t pos = 0;
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!readDigits(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':' ||
      !readDigits(s, pos, 2, m))
    return false;
  if (pos < s.size() && s[pos] == ':') {
    ++pos;
    if (!readDigits(s, pos, 2, sec)) return false;
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
      ++pos;
      const size_t start = pos;
      if (!readDigits(s, pos, 3, ms)) return false;
      for (size_t n = pos - start; n < 3; ++n) ms *= 10;
    }
  }
  if (pos != s.size() || h > 23 || m > 59 || sec > 59) return false;
  out.hour = h, out.minute = m, out.second = sec, out.millisecond = ms;
  return true;
}

// "dd/mm/yyyy[ hh:mm[:ss[.zzz]]]"
bool parseDateTime(std::string_view text, platform::DateTime& out) {
  const std::string_view s = trim(text);
  const size_t space = s.find(' ');
  platform::DateTime result;
  try {
    result.date = platform::Date::parseShort(std::string(s.substr(0, space)));
  } catch (const std::invalid_argument&) {
    return false;
  }
  if (space != std::string_view::npos && !parseTime(s.substr(space + 1), result)) return false;
  out = result;
  return true;
}

bool parseBool(std::string_view text, bool& out) {
  const std::string s = upper(std::string(trim(text)));
  if (s == "TRUE" || s == "T" || s == "1" || s == "Y" || s == "YES") return out = true, true;
  if (s == "FALSE" || s == "F" || s == "0" || s == "N" || s == "NO") return out = false, true;
  return false;
}

std::string dateTimeText(const platform::DateTime& t) {
  if (t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0)
    return t.date.toShortString();
  return t.toString();
}

std::string timeText(const platform::DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

[[noreturn]] void conversionFailed(const std::string& text, const char* what) {
  throw ConversionError("'" + text + "' is not a valid " + what);
}

}  // namespace

// ---------------------------------------------------------------- Field

long long Field::asInt() const {
  if (null_) return 0;
  switch (type_) {
    case Type::Int:
    case Type::Bool: return i_;
    case Type::Double: {
      const double rounded = std::nearbyint(d_);
      // Outside the 64-bit range (and NaN) there is no integer to give.
      if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18))
        conversionFailed(formatDouble(d_), "integer value");
      return static_cast<long long>(rounded);
    }
    case Type::String: {
      long long v = 0;
      if (parseInteger(s_, v)) return v;
      conversionFailed(s_, "integer value");
    }
    default: throw ConversionError("Field '" + name_ + "' cannot be read as an integer");
  }
}

double Field::asDouble() const {
  if (null_) return 0;
  switch (type_) {
    case Type::Int:
    case Type::Bool: return static_cast<double>(i_);
    case Type::Double: return d_;
    case Type::String: {
      double v = 0;
      if (parseDouble(s_, v)) return v;
      conversionFailed(s_, "floating point value");
    }
    default: throw ConversionError("Field '" + name_ + "' cannot be read as a number");
  }
}

std::string Field::asString() const {
  if (null_) return {};
  switch (type_) {
    case Type::Int: return std::to_string(i_);
    case Type::Double: return scale_ < 0 ? formatScaled(i_, scale_) : formatDouble(d_);
    case Type::String: return s_;
    case Type::Date: return t_.date.toShortString();
    case Type::DateTime: return dateTimeText(t_);
    case Type::Time: return timeText(t_);
    case Type::Bool: return i_ ? "True" : "False";
    case Type::Other: return s_;
  }
  return s_;
}

platform::Date Field::asDate() const { return asDateTime().date; }

platform::DateTime Field::asDateTime() const {
  if (null_) return {};
  switch (type_) {
    case Type::Date:
    case Type::DateTime:
    case Type::Time: return t_;
    case Type::String: {
      platform::DateTime t;
      if (parseDateTime(s_, t)) return t;
      conversionFailed(s_, "date and time");
    }
    default: throw ConversionError("Field '" + name_ + "' cannot be read as a date");
  }
}

bool Field::asBool() const {
  if (null_) return false;
  if (type_ == Type::String) {
    bool b = false;
    if (parseBool(s_, b)) return b;
    conversionFailed(s_, "boolean value");
  }
  return asDouble() != 0;
}

// ---------------------------------------------------------------- Query

namespace {

// A column or parameter as the statement describes it.
struct Column {
  unsigned type = 0;  // SQL_* without the nullable bit
  unsigned length = 0;
  int scale = 0;
  int subType = 0;
  unsigned charset = 0;
  unsigned offset = 0, nullOffset = 0;
  std::string alias;
};

std::vector<Column> describe(IMessageMetadata* meta, bool withNames) {
  std::vector<Column> columns;
  if (!meta) return columns;
  client::Status st;
  const unsigned count = meta->getCount(&st);
  columns.resize(count);
  for (unsigned i = 0; i < count; ++i) {
    Column& c = columns[i];
    c.type = meta->getType(&st, i) & ~1u;
    c.length = meta->getLength(&st, i);
    c.scale = meta->getScale(&st, i);
    c.subType = meta->getSubType(&st, i);
    c.charset = meta->getCharSet(&st, i);
    c.offset = meta->getOffset(&st, i);
    c.nullOffset = meta->getNullOffset(&st, i);
    if (withNames) c.alias = meta->getAlias(&st, i);
  }
  return columns;
}

bool isText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }
bool isExactOrFloat(unsigned type) {
  return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64 || type == SQL_FLOAT ||
         type == SQL_DOUBLE || type == SQL_D_FLOAT;
}

template <typename T>
std::string bytesOf(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T readAt(const unsigned char* buffer, unsigned offset) {
  T v;
  std::memcpy(&v, buffer + offset, sizeof v);
  return v;
}

// The value of one parameter in the form it is sent: its own type, and the
// bytes of the data in the message.
struct Bound {
  unsigned type = 0;
  unsigned length = 0;
  int scale = 0;
  int subType = 0;
  unsigned charset = 0;
  bool null = false;
  std::string data;
};

void checkValid(const platform::DateTime& t) {
  if (!t.date.valid() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
      t.second < 0 || t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    throw DbError("Invalid date or time value");
}

ISC_DATE encodeDate(const platform::Date& d) {
  return client::util()->encodeDate(static_cast<unsigned>(d.year), static_cast<unsigned>(d.month),
                                    static_cast<unsigned>(d.day));
}

ISC_TIME encodeTime(const platform::DateTime& t) {
  return client::util()->encodeTime(static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                                    static_cast<unsigned>(t.second),
                                    static_cast<unsigned>(t.millisecond) * 10);
}

platform::Date decodeDate(ISC_DATE v) {
  unsigned y = 0, m = 0, d = 0;
  client::util()->decodeDate(v, &y, &m, &d);
  return platform::Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

void decodeTime(ISC_TIME v, platform::DateTime& t) {
  unsigned h = 0, m = 0, s = 0, f = 0;
  client::util()->decodeTime(v, &h, &m, &s, &f);
  t.hour = static_cast<int>(h), t.minute = static_cast<int>(m), t.second = static_cast<int>(s);
  t.millisecond = static_cast<int>(f / 10);
}

}  // namespace

struct Query::Impl {
  TranslatedSql translated;
  std::vector<std::string> names;  // each parameter once, upper case
  std::vector<Param> params;       // by index in names
  std::vector<size_t> positions;   // for each '?', its index in names

  IStatement* stmt = nullptr;
  std::uint64_t stmtAttachment = 0;
  std::string preparedSql;
  bool hasCursor = false;
  IMessageMetadata* inMeta = nullptr;
  IMessageMetadata* outMeta = nullptr;
  std::vector<Column> inColumns, outColumns;

  IMessageMetadata* boundMeta = nullptr;
  std::string boundSignature;
  std::vector<unsigned char> inBuffer, outBuffer;

  IResultSet* cursor = nullptr;
  bool active = false;
  bool eof = true;
  std::vector<Field> fields;
  long long rows = 0;
  bool transactionGone = false;

  ~Impl() { releaseStatement(); }

  void prepare(Transaction& tra);
  void bind(Transaction& tra);
  Bound bindOne(const Param& p, const Column& target, Transaction& tra);
  std::string writeBlob(const std::string& bytes, Transaction& tra);
  std::string readBlob(const ISC_QUAD& id, Transaction& tra);
  void readRow(Transaction& tra);
  void makeFields();

  void closeCursor() noexcept {
    if (!cursor) return;
    try {
      client::QuietStatus st;
      cursor->close(&st);
      if (st.failed()) cursor->release();
    } catch (...) {
    }
    cursor = nullptr;
  }

  void releaseStatement() noexcept {
    closeCursor();
    try {
      if (boundMeta) boundMeta->release();
      if (inMeta) inMeta->release();
      if (outMeta) outMeta->release();
      if (stmt) {
        client::QuietStatus st;
        stmt->free(&st);
        if (st.failed()) stmt->release();
      }
    } catch (...) {
    }
    boundMeta = inMeta = outMeta = nullptr;
    stmt = nullptr;
    boundSignature.clear();
    stmtAttachment = 0;
  }
};

Query::Query(Transaction& tra) : tra_(tra), impl_(std::make_unique<Impl>()) {
  tra_.registerQuery(this);
}

Query::~Query() {
  close();
  if (!impl_->transactionGone) tra_.unregisterQuery(this);
}

void Query::transactionEnded() noexcept {
  close();
  impl_->transactionGone = true;
}

void Query::setSql(const std::string& sql) {
  close();
  sql_ = sql;
  Impl& m = *impl_;
  m.translated = translateNamedParams(sql);
  m.names.clear();
  m.positions.clear();
  for (const std::string& name : m.translated.names) {
    const auto it = std::find(m.names.begin(), m.names.end(), name);
    m.positions.push_back(static_cast<size_t>(it - m.names.begin()));
    if (it == m.names.end()) m.names.push_back(name);
  }
  m.params.assign(m.names.size(), Param{});
  // The prepared statement stays when the text is the same (loops that set
  // the same SQL for every row do not prepare it again).
  if (m.translated.sql != m.preparedSql) m.releaseStatement();
}

Param& Query::param(const std::string& name) {
  const std::string key = upper(name);
  for (size_t i = 0; i < impl_->names.size(); ++i)
    if (impl_->names[i] == key) return impl_->params[i];
  throw DbError("Parameter '" + name + "' not found");
}

bool Query::hasParam(const std::string& name) const {
  const std::string key = upper(name);
  return std::find(impl_->names.begin(), impl_->names.end(), key) != impl_->names.end();
}

std::vector<std::string> Query::paramNames() const { return impl_->names; }


// ---------------------------------------------------------------- preparing and binding

namespace {

Firebird::IAttachment* attachmentOf(Transaction& tra) {
  return tra.database().attachment().handle();
}

ITransaction* handleOf(Transaction& tra) { return static_cast<ITransaction*>(tra.handle()); }

}  // namespace

void Query::Impl::prepare(Transaction& tra) {
  const std::uint64_t serial = tra.database().attachment().serial();
  if (stmt && stmtAttachment == serial && preparedSql == translated.sql) return;
  releaseStatement();
  client::Status st;
  stmt = attachmentOf(tra)->prepare(&st, handleOf(tra), 0, translated.sql.c_str(), 3,
                                    IStatement::PREPARE_PREFETCH_METADATA);
  stmtAttachment = serial;
  preparedSql = translated.sql;
  hasCursor = (stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
  inMeta = stmt->getInputMetadata(&st);
  outMeta = stmt->getOutputMetadata(&st);
  inColumns = describe(inMeta, false);
  outColumns = describe(outMeta, true);
  outBuffer.assign(outMeta ? outMeta->getMessageLength(&st) : 0, 0);
  if (inColumns.size() != positions.size())
    throw DbError("The statement has " + std::to_string(inColumns.size()) +
                  " parameters, but its text names " + std::to_string(positions.size()) +
                  " (write every parameter as :name)");
}

std::string Query::Impl::writeBlob(const std::string& bytes, Transaction& tra) {
  client::Status st;
  ISC_QUAD id{};
  Firebird::IBlob* blob = attachmentOf(tra)->createBlob(&st, handleOf(tra), &id, 0, nullptr);
  try {
    constexpr size_t kSegment = 32768;
    for (size_t pos = 0; pos < bytes.size(); pos += kSegment) {
      const size_t n = std::min(kSegment, bytes.size() - pos);
      blob->putSegment(&st, static_cast<unsigned>(n), bytes.data() + pos);
    }
    blob->close(&st);
  } catch (...) {
    client::QuietStatus quiet;
    blob->cancel(&quiet);
    if (quiet.failed()) blob->release();
    throw;
  }
  return bytesOf(id);
}

std::string Query::Impl::readBlob(const ISC_QUAD& id, Transaction& tra) {
  client::Status st;
  ISC_QUAD blobId = id;
  Firebird::IBlob* blob = attachmentOf(tra)->openBlob(&st, handleOf(tra), &blobId, 0, nullptr);
  std::string bytes;
  try {
    char buffer[32768];
    for (;;) {
      unsigned got = 0;
      const int result = blob->getSegment(&st, sizeof buffer, buffer, &got);
      if (result == Firebird::IStatus::RESULT_NO_DATA) break;
      bytes.append(buffer, got);
    }
    blob->close(&st);
  } catch (...) {
    client::QuietStatus quiet;
    blob->close(&quiet);
    if (quiet.failed()) blob->release();
    throw;
  }
  return bytes;
}

Bound Query::Impl::bindOne(const Param& p, const Column& target, Transaction& tra) {
  const unsigned t = target.type;
  Bound b;
  const auto asTarget = [&] {
    b.type = t, b.length = target.length, b.scale = target.scale;
    b.subType = target.subType, b.charset = target.charset;
  };
  const auto text = [&](const std::string& s) {
    // At least the column's own length, so that most values keep the same
    // message format and the built one is reused.
    if (s.size() > 32765) throw DbError("arithmetic exception, numeric overflow, or string truncation\nstring right truncation");
    b.type = SQL_VARYING;
    b.length = std::max<unsigned>({static_cast<unsigned>(s.size()), isText(t) ? target.length : 0u, 1u});
    b.charset = isText(t) ? target.charset : kCharsetUtf8;
    b.data = bytesOf(static_cast<unsigned short>(s.size())) + s;
  };
  const auto blob = [&](const std::string& s) {
    asTarget();
    b.data = writeBlob(s, tra);
  };
  const auto int64 = [&](long long v) {
    b.type = SQL_INT64, b.length = 8;
    b.data = bytesOf(static_cast<ISC_INT64>(v));
  };
  const auto dbl = [&](double v) {
    b.type = SQL_DOUBLE, b.length = 8;
    b.data = bytesOf(v);
  };
  const auto boolean = [&](bool v) {
    b.type = SQL_BOOLEAN, b.length = 1;
    b.data = bytesOf(static_cast<FB_BOOLEAN>(v ? FB_TRUE : FB_FALSE));
  };
  const auto date = [&](const platform::DateTime& v) {
    checkValid(v);
    b.type = SQL_TYPE_DATE, b.length = sizeof(ISC_DATE);
    b.data = bytesOf(encodeDate(v.date));
  };
  const auto timestamp = [&](const platform::DateTime& v) {
    checkValid(v);
    ISC_TIMESTAMP ts{encodeDate(v.date), encodeTime(v)};
    b.type = SQL_TIMESTAMP, b.length = sizeof ts;
    b.data = bytesOf(ts);
  };
  const auto time = [&](const platform::DateTime& v) {
    checkValid(v);
    b.type = SQL_TYPE_TIME, b.length = sizeof(ISC_TIME);
    b.data = bytesOf(encodeTime(v));
  };
  const auto textOrBlob = [&](const std::string& s) {
    if (t == SQL_BLOB)
      blob(s);
    else
      text(s);
  };

  switch (p.type()) {
    case Param::Type::Unset:
    case Param::Type::Null:
      asTarget();
      b.null = true;
      break;
    case Param::Type::Int:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(std::to_string(p.i));
      else if (t == SQL_BOOLEAN)
        boolean(p.i != 0);
      else
        int64(p.i);
      break;
    case Param::Type::Double:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(formatDouble(p.d));
      else if (t == SQL_BOOLEAN)
        boolean(p.d != 0);
      else
        dbl(p.d);
      break;
    case Param::Type::String: {
      platform::DateTime parsed;
      bool flag = false;
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(p.s);
      else if (t == SQL_TYPE_DATE && parseDateTime(p.s, parsed))
        date(parsed);
      else if (t == SQL_TIMESTAMP && parseDateTime(p.s, parsed))
        timestamp(parsed);
      else if (t == SQL_TYPE_TIME && (parseTime(p.s, parsed) || parseDateTime(p.s, parsed)))
        time(parsed);
      else if (t == SQL_BOOLEAN && parseBool(p.s, flag))
        boolean(flag);
      else if (isExactOrFloat(t))
        text(normalizeNumber(p.s));
      else
        text(p.s);
      break;
    }
    case Param::Type::Date:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(p.t.date.toShortString());
      else if (t == SQL_TIMESTAMP)
        timestamp(platform::DateTime{p.t.date});
      else
        date(p.t);
      break;
    case Param::Type::DateTime:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(dateTimeText(p.t));
      else if (t == SQL_TYPE_TIME)
        time(p.t);
      else
        timestamp(p.t);
      break;
    case Param::Type::Bool:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(p.i ? "True" : "False");
      else if (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64)
        int64(p.i);
      else
        boolean(p.i != 0);
      break;
  }
  return b;
}

void Query::Impl::bind(Transaction& tra) {
  std::vector<Bound> values;
  values.reserve(positions.size());
  std::string signature;
  for (size_t i = 0; i < positions.size(); ++i) {
    values.push_back(bindOne(params[positions[i]], inColumns[i], tra));
    const Bound& b = values.back();
    signature += std::to_string(b.type) + ',' + std::to_string(b.length) + ',' +
                 std::to_string(b.scale) + ',' + std::to_string(b.subType) + ',' +
                 std::to_string(b.charset) + ';';
  }
  client::Status st;
  if (!boundMeta || signature != boundSignature) {
    if (boundMeta) boundMeta->release();
    boundMeta = nullptr;
    Firebird::IMetadataBuilder* builder = inMeta->getBuilder(&st);
    try {
      for (unsigned i = 0; i < values.size(); ++i) {
        const Bound& b = values[i];
        const Column& c = inColumns[i];
        if (b.type == c.type && b.length == c.length && b.scale == c.scale &&
            b.subType == c.subType && b.charset == c.charset)
          continue;
        builder->setType(&st, i, b.type);
        builder->setLength(&st, i, b.length);
        builder->setScale(&st, i, b.scale);
        builder->setSubType(&st, i, b.subType);
        builder->setCharSet(&st, i, b.charset);
      }
      boundMeta = builder->getMetadata(&st);
    } catch (...) {
      builder->release();
      throw;
    }
    builder->release();
    boundSignature = signature;
  }
  inBuffer.assign(boundMeta->getMessageLength(&st), 0);
  for (unsigned i = 0; i < values.size(); ++i) {
    const Bound& b = values[i];
    const short nullFlag = b.null ? -1 : 0;
    std::memcpy(inBuffer.data() + boundMeta->getNullOffset(&st, i), &nullFlag, sizeof nullFlag);
    if (!b.null)
      std::memcpy(inBuffer.data() + boundMeta->getOffset(&st, i), b.data.data(), b.data.size());
  }
}

void Query::Impl::makeFields() {
  fields.assign(outColumns.size(), Field{});
  for (size_t i = 0; i < outColumns.size(); ++i) fields[i].name_ = outColumns[i].alias;
}

void Query::Impl::readRow(Transaction& tra) {
  const unsigned char* buf = outBuffer.data();
  for (size_t i = 0; i < outColumns.size(); ++i) {
    const Column& c = outColumns[i];
    Field& f = fields[i];
    f.null_ = readAt<short>(buf, c.nullOffset) != 0;
    f.i_ = 0, f.d_ = 0, f.s_.clear(), f.t_ = {}, f.scale_ = 0;
    switch (c.type) {
      case SQL_SHORT:
      case SQL_LONG:
      case SQL_INT64: {
        const long long v = c.type == SQL_SHORT  ? readAt<short>(buf, c.offset)
                            : c.type == SQL_LONG ? readAt<ISC_LONG>(buf, c.offset)
                                                 : readAt<ISC_INT64>(buf, c.offset);
        f.i_ = v;
        if (c.scale < 0) {
          f.type_ = Field::Type::Double;
          f.scale_ = c.scale;
          f.d_ = static_cast<double>(v) / std::pow(10.0, -c.scale);
        } else {
          f.type_ = Field::Type::Int;
        }
        break;
      }
      case SQL_FLOAT:
        f.type_ = Field::Type::Double;
        f.d_ = readAt<float>(buf, c.offset);
        break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        f.type_ = Field::Type::Double;
        f.d_ = readAt<double>(buf, c.offset);
        break;
      case SQL_TEXT: {
        f.type_ = Field::Type::String;
        if (f.null_) break;
        std::string s(reinterpret_cast<const char*>(buf + c.offset), c.length);
        if (c.charset == kCharsetUtf8) {
          // The engine pads a UTF8 CHAR(n) to 4n bytes: keep n characters.
          size_t pos = 0, chars = 0;
          while (pos < s.size() && chars < c.length / 4) {
            platform::decodeUtf8(s, pos);
            ++chars;
          }
          s.resize(pos);
        }
        f.s_ = std::move(s);
        break;
      }
      case SQL_VARYING: {
        f.type_ = Field::Type::String;
        if (f.null_) break;
        const auto n = std::min<unsigned>(readAt<unsigned short>(buf, c.offset), c.length);
        f.s_.assign(reinterpret_cast<const char*>(buf + c.offset + 2), n);
        break;
      }
      case SQL_TYPE_DATE:
        f.type_ = Field::Type::Date;
        if (!f.null_) f.t_.date = decodeDate(readAt<ISC_DATE>(buf, c.offset));
        break;
      case SQL_TIMESTAMP:
        f.type_ = Field::Type::DateTime;
        if (!f.null_) {
          const auto ts = readAt<ISC_TIMESTAMP>(buf, c.offset);
          f.t_.date = decodeDate(ts.timestamp_date);
          decodeTime(ts.timestamp_time, f.t_);
        }
        break;
      case SQL_TYPE_TIME:
        f.type_ = Field::Type::Time;
        if (!f.null_) decodeTime(readAt<ISC_TIME>(buf, c.offset), f.t_);
        break;
      case SQL_BOOLEAN:
        f.type_ = Field::Type::Bool;
        if (!f.null_) f.i_ = readAt<FB_BOOLEAN>(buf, c.offset) ? 1 : 0;
        break;
      case SQL_BLOB:
        f.type_ = Field::Type::String;
        if (!f.null_) f.s_ = readBlob(readAt<ISC_QUAD>(buf, c.offset), tra);
        break;
      default:
        f.type_ = Field::Type::Other;
        break;
    }
    if (f.null_) f.i_ = 0, f.d_ = 0, f.s_.clear(), f.t_ = {};
  }
}

// ---------------------------------------------------------------- running

void Query::execute() {
  close();
  Impl& m = *impl_;
  m.rows = 0;
  tra_.start();
  m.prepare(tra_);
  m.bind(tra_);
  m.makeFields();
  client::Status st;
  if (m.hasCursor) {
    // A select run as a statement: its first row becomes the fields.
    IResultSet* rs = m.stmt->openCursor(&st, handleOf(tra_), m.boundMeta, m.inBuffer.data(),
                                        m.outMeta, 0);
    m.cursor = rs;
    if (rs->fetchNext(&st, m.outBuffer.data()) == Firebird::IStatus::RESULT_OK) m.readRow(tra_);
    m.closeCursor();
  } else {
    const bool output = !m.outColumns.empty();
    m.stmt->execute(&st, handleOf(tra_), m.boundMeta, m.inBuffer.data(),
                    output ? m.outMeta : nullptr, output ? m.outBuffer.data() : nullptr);
    if (output) m.readRow(tra_);
  }
  m.rows = static_cast<long long>(m.stmt->getAffectedRecords(&st));
}

void Query::open() {
  close();
  Impl& m = *impl_;
  tra_.start();
  m.prepare(tra_);
  m.bind(tra_);
  m.makeFields();
  client::Status st;
  if (!m.hasCursor) {
    if (m.outColumns.empty()) throw DbError("The statement does not return a result set");
    // An execute procedure (or "returning") gives its one row.
    m.stmt->execute(&st, handleOf(tra_), m.boundMeta, m.inBuffer.data(), m.outMeta,
                    m.outBuffer.data());
    m.readRow(tra_);
    m.active = true;
    m.eof = false;
    return;
  }
  m.cursor = m.stmt->openCursor(&st, handleOf(tra_), m.boundMeta, m.inBuffer.data(), m.outMeta, 0);
  m.active = true;
  m.eof = true;
  next();
}

void Query::next() {
  Impl& m = *impl_;
  if (!m.active) return;
  if (!m.cursor) {
    m.eof = true;
    return;
  }
  client::Status st;
  if (m.cursor->fetchNext(&st, m.outBuffer.data()) == Firebird::IStatus::RESULT_OK) {
    m.readRow(tra_);
    m.eof = false;
  } else {
    // The last row's values stay readable after the end, as before.
    m.eof = true;
    m.closeCursor();
  }
}

void Query::close() {
  Impl& m = *impl_;
  m.closeCursor();
  m.active = false;
  m.eof = true;
  m.fields.clear();
}

bool Query::active() const { return impl_->active; }
bool Query::eof() const { return impl_->eof; }
int Query::fieldCount() const { return static_cast<int>(impl_->fields.size()); }

const Field* Query::findField(const std::string& name) const {
  const std::string key = upper(name);
  for (const Field& f : impl_->fields)
    if (upper(f.name_) == key) return &f;
  return nullptr;
}

const Field& Query::field(const std::string& name) const {
  if (const Field* f = findField(name)) return *f;
  throw DbError("Field '" + name + "' not found");
}

const Field& Query::field(int index) const {
  if (index < 0 || index >= fieldCount())
    throw DbError("Field index " + std::to_string(index) + " out of range");
  return impl_->fields[static_cast<size_t>(index)];
}

long long Query::rowsAffected() const { return impl_->rows; }

}  // namespace db
