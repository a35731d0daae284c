/*
 * Translates between the program's values and the raw messages that Firebird statements exchange.
 * describe() reads a message's layout into columns. InputMessage::bind() turns each parameter into
 * a type and bytes chosen by its target column, builds a matching metadata when the layout
 * changed, and fills the buffer by that metadata's offsets. RowReader::read() goes the other way,
 * from an output buffer into fields. Blobs travel apart from the message, which carries only their
 * ids, so both directions need the attachment and the transaction.
 */
#include "db/Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "db/Client.h"
#include "db/ValueText.h"
#include "platform/Utf8.h"

namespace db {

namespace {

constexpr unsigned kCharsetUtf8 = 4;
constexpr size_t kBlobSegment = 32768;

bool isText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }
bool isExactOrFloat(unsigned type) {
  return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64 || type == SQL_FLOAT ||
         type == SQL_DOUBLE || type == SQL_D_FLOAT;
}

// Copies the value's memory as it is, in the machine's own byte order; for plain data types only.
template <typename T>
std::string bytesOf(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T readAt(const unsigned char* buffer, unsigned offset) {
  T v;
  // Copied rather than read through a cast pointer, so the offset need not be aligned for T.
  std::memcpy(&v, buffer + offset, sizeof v);
  return v;
}

// ---------------------------------------------------------------- dates

void checkValid(const platform::DateTime& t) {
  // Checked before encoding, where the casts to unsigned would turn a negative part into a huge
  // number.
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
  // The reverse of encodeTime: a fraction of 2507 gives 250 ms, the last digit being dropped.
  t.millisecond = static_cast<int>(f / 10);
}

// ---------------------------------------------------------------- blobs

// The blob id of `bytes` written as a new blob.
std::string writeBlob(const std::string& bytes, BlobPlace place) {
  client::Status st;
  ISC_QUAD id{};
  // Should a segment fail with an exception, the handle cancels the half-written blob.
  NewBlobHandle blob(place.attachment->createBlob(&st, place.transaction, &id, 0, nullptr));
  // 70000 bytes go as segments of 32768, 32768 and 4464. Empty text writes none, but still creates
  // a blob, which is not the same as null.
  for (size_t pos = 0; pos < bytes.size(); pos += kBlobSegment) {
    const size_t n = std::min(kBlobSegment, bytes.size() - pos);
    blob->putSegment(&st, static_cast<unsigned>(n), bytes.data() + pos);
  }
  blob->close(&st);
  // The close ended the blob; without this the handle would cancel it again.
  blob.dismiss();
  return bytesOf(id);
}

std::string readBlob(const ISC_QUAD& id, BlobPlace place) {
  client::Status st;
  // The client takes a pointer to a changeable id, so it gets a copy.
  ISC_QUAD blobId = id;
  OpenBlobHandle blob(place.attachment->openBlob(&st, place.transaction, &blobId, 0, nullptr));
  std::string bytes;
  char buffer[kBlobSegment];
  for (;;) {
    unsigned got = 0;
    const int result = blob->getSegment(&st, sizeof buffer, buffer, &got);
    // Only the end of the blob stops the loop. A segment longer than the buffer arrives in several
    // pieces, which are appended in turn.
    if (result == Firebird::IStatus::RESULT_NO_DATA) break;
    bytes.append(buffer, got);
  }
  blob->close(&st);
  blob.dismiss();
  return bytes;
}

// ---------------------------------------------------------------- binding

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

  // Tells bind() that the described metadata already fits this parameter and needs no change.
  bool sameLayout(const Column& c) const {
    return type == c.type && length == c.length && scale == c.scale && subType == c.subType &&
           charset == c.charset;
  }
};

// The value's type picks the case, the column's type the form within it. Text and blob columns get
// text; for others the value is sent in its own type where possible, and the engine converts it to
// the column's. Blob content is written to the database here, before the statement runs.
Bound bindOne(const Param& p, const Column& target, BlobPlace blobs) {
  const unsigned t = target.type;
  Bound b;
  const auto asTarget = [&] {
    b.type = t, b.length = target.length, b.scale = target.scale;
    b.subType = target.subType, b.charset = target.charset;
  };
  const auto textValue = [&](const std::string& s) {
    // The longest VARCHAR the engine takes is 32765 bytes. Text for a blob column does not come
    // this way and has no such limit.
    if (s.size() > 32765)
      throw DbError("arithmetic exception, numeric overflow, or string truncation\nstring right truncation");
    // At least the column's own length, so that most values keep the same
    // message layout and the built one is reused.
    b.type = SQL_VARYING;
    // For a column of 80 bytes, "abc" is declared as 80 and a text of 100 bytes as 100, which
    // leaves the engine to judge the excess. Empty text for a number column gets 1, as the length
    // must not be 0.
    b.length = std::max<unsigned>({static_cast<unsigned>(s.size()), isText(t) ? target.length : 0u, 1u});
    b.charset = isText(t) ? target.charset : kCharsetUtf8;
    // A VARYING starts with its length in two bytes; the limit above keeps that from overflowing.
    b.data = bytesOf(static_cast<unsigned short>(s.size())) + s;
  };
  const auto blob = [&](const std::string& s) {
    asTarget();
    // The message holds the new blob's id in the column's own layout, not the content.
    b.data = writeBlob(s, blobs);
  };
  const auto int64 = [&](long long v) {
    // The scale stays 0: a 5 for a column with two decimals is sent as 5, and the engine scales
    // it.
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
      textValue(s);
  };

  switch (p.type()) {
    case Param::Type::Unset:
    case Param::Type::Null:
      // A null takes the column's own layout, so it needs no change to the described metadata. Its
      // data stays empty and is not copied.
      asTarget();
      b.null = true;
      break;
    case Param::Type::Int:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(std::to_string(p.intValue()));
      else if (t == SQL_BOOLEAN)
        boolean(p.intValue() != 0);
      else
        int64(p.intValue());
      break;
    case Param::Type::Double:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(text::formatDouble(p.doubleValue()));
      else if (t == SQL_BOOLEAN)
        boolean(p.doubleValue() != 0);
      else
        dbl(p.doubleValue());
      break;
    case Param::Type::String: {
      const std::string& s = p.text();
      platform::DateTime parsed;
      bool flag = false;
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(s);
      else if (t == SQL_TYPE_DATE && text::parseDateTime(s, parsed))
        date(parsed);
      else if (t == SQL_TIMESTAMP && text::parseDateTime(s, parsed))
        timestamp(parsed);
      else if (t == SQL_TYPE_TIME && (text::parseTime(s, parsed) || text::parseDateTime(s, parsed)))
        time(parsed);
      else if (t == SQL_BOOLEAN && text::parseBool(s, flag))
        boolean(flag);
      else if (isExactOrFloat(t))
        textValue(text::normalizeNumber(s));
      else
        textValue(s);
      break;
    }
    case Param::Type::Date:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(p.dateTime().date.toShortString());
      else if (t == SQL_TIMESTAMP)
        timestamp(platform::DateTime{p.dateTime().date});
      else
        date(p.dateTime());
      break;
    case Param::Type::DateTime:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(text::dateTimeText(p.dateTime()));
      else if (t == SQL_TYPE_TIME)
        time(p.dateTime());
      else
        timestamp(p.dateTime());
      break;
    case Param::Type::Bool:
      if (isText(t) || t == SQL_BLOB)
        textOrBlob(p.intValue() ? "True" : "False");
      else if (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64)
        int64(p.intValue());
      else
        boolean(p.intValue() != 0);
      break;
  }
  return b;
}

}  // namespace

std::vector<Column> describe(Firebird::IMessageMetadata* meta, bool withNames) {
  std::vector<Column> columns;
  if (!meta) return columns;
  client::Status st;
  const unsigned count = meta->getCount(&st);
  columns.resize(count);
  for (unsigned i = 0; i < count; ++i) {
    Column& c = columns[i];
    // The lowest bit of an SQL type number only says that the column may be null: 497 becomes 496,
    // SQL_LONG. Cleared here, it lets every later comparison use the plain constants.
    c.type = meta->getType(&st, i) & ~1u;
    c.length = meta->getLength(&st, i);
    c.scale = meta->getScale(&st, i);
    c.subType = meta->getSubType(&st, i);
    c.charset = meta->getCharSet(&st, i);
    c.offset = meta->getOffset(&st, i);
    c.nullOffset = meta->getNullOffset(&st, i);
    if (withNames) {
      c.alias = meta->getAlias(&st, i);
      c.upperAlias = text::upper(c.alias);
    }
  }
  return columns;
}

// Needs a column for each value and no null pointer among the values. The buffer is filled anew on
// each call, while the metadata in built_ is kept as long as the signature stays the same.
void InputMessage::bind(const std::vector<const Param*>& values, const std::vector<Column>& columns,
                        Firebird::IMessageMetadata* described, BlobPlace blobs) {
  std::vector<Bound> bound;
  bound.reserve(values.size());
  std::string signature;
  for (size_t i = 0; i < values.size(); ++i) {
    bound.push_back(bindOne(*values[i], columns[i], blobs));
    const Bound& b = bound.back();
    // One entry per parameter; a BIGINT adds "580,8,0,0,0;". Nullness and data are left out,
    // because they do not affect the layout.
    signature += std::to_string(b.type) + ',' + std::to_string(b.length) + ',' +
                 std::to_string(b.scale) + ',' + std::to_string(b.subType) + ',' +
                 std::to_string(b.charset) + ';';
  }
  client::Status st;
  if (!built_ || signature != signature_) {
    // Both are cleared before building, so that a build that throws leaves nothing for a later
    // bind to take as ready.
    built_.reset();
    signature_.clear();
    // The builder starts from the described layout, so only parameters that differ from it are
    // set.
    MetadataBuilderHandle builder(described->getBuilder(&st));
    for (unsigned i = 0; i < bound.size(); ++i) {
      const Bound& b = bound[i];
      if (b.sameLayout(columns[i])) continue;
      builder->setType(&st, i, b.type);
      builder->setLength(&st, i, b.length);
      builder->setScale(&st, i, b.scale);
      builder->setSubType(&st, i, b.subType);
      builder->setCharSet(&st, i, b.charset);
    }
    built_.reset(builder->getMetadata(&st));
    signature_ = std::move(signature);
  }
  // Length and offsets come from built_, not from the columns: one changed type or length can
  // shift everything behind it.
  buffer_.assign(built_->getMessageLength(&st), 0);
  for (unsigned i = 0; i < bound.size(); ++i) {
    const Bound& b = bound[i];
    // The client reads -1 as null and 0 as a value present.
    const short nullFlag = b.null ? -1 : 0;
    std::memcpy(buffer_.data() + built_->getNullOffset(&st, i), &nullFlag, sizeof nullFlag);
    if (!b.null) std::memcpy(buffer_.data() + built_->getOffset(&st, i), b.data.data(), b.data.size());
  }
}

std::vector<Field> RowReader::emptyFields(const std::vector<Column>& columns) {
  std::vector<Field> fields;
  fields.reserve(columns.size());
  // Until the first read() these fields are null and of type Other; they carry just the column's
  // alias.
  for (const Column& c : columns) fields.emplace_back(c.alias);
  return fields;
}

// Expects one field per column, as emptyFields() makes them, and reuses them for each row. Blobs
// are read in full at once, so the fields do not depend on the transaction afterwards.
void RowReader::read(const std::vector<Column>& columns, const unsigned char* buf,
                     std::vector<Field>& fields, BlobPlace blobs) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    Field& f = fields[i];
    f.null_ = readAt<short>(buf, c.nullOffset) != 0;
    // Each case sets only its own members; without this, values of the previous row would remain
    // in the others.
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
          // 1250 with scale -2 gives 12.5 here, while i_ keeps 1250 for the exact text.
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
        // The type is set before this exit, so a null still tells its column's type.
        if (f.null_) break;
        std::string s(reinterpret_cast<const char*>(buf + c.offset), c.length);
        if (c.charset == kCharsetUtf8) {
          // The engine pads a UTF8 CHAR(n) to 4n bytes: keep n characters.
          size_t pos = 0, chars = 0;
          // A UTF8 CHAR(3) is 12 bytes long, so 3 characters are kept: "a", a two-byte letter and
          // one blank end at byte 4, and the other 8 go. In other character sets the full length
          // stays.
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
        // The stored length is capped by the column's, so the copy stays within the column's part
        // of the buffer.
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
        // Only the time is filled; the date keeps the default set above.
        if (!f.null_) decodeTime(readAt<ISC_TIME>(buf, c.offset), f.t_);
        break;
      case SQL_BOOLEAN:
        f.type_ = Field::Type::Bool;
        if (!f.null_) f.i_ = readAt<FB_BOOLEAN>(buf, c.offset) ? 1 : 0;
        break;
      case SQL_BLOB:
        f.type_ = Field::Type::String;
        if (!f.null_) f.s_ = readBlob(readAt<ISC_QUAD>(buf, c.offset), blobs);
        break;
      default:
        // A type not handled here keeps its null flag but no value: asString() gives "" and,
        // unless null, the other conversions throw.
        f.type_ = Field::Type::Other;
        break;
    }
    // The number cases read the buffer without looking at the null flag, so whatever stood there
    // is cleared again.
    if (f.null_) f.i_ = 0, f.d_ = 0, f.s_.clear(), f.t_ = {};
  }
}

}  // namespace db
