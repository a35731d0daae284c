/*
 * Keeps typed rows in a RowStore behind one cursor and one edit buffer. In Browse state reads come
 * from the stored row under the cursor; after append(), insert() or edit() they come from the
 * buffer, which reaches the store only through post(). Field setters convert to the field's type
 * first and then write into that buffer. Moving the cursor settles an open buffer beforehand: a
 * modified one is posted, an untouched one dropped. The cursor is -1 when the table is empty and
 * nothing is being inserted.
 */
#include "dataset/Table.h"

#include "platform/ConversionMessages.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Utf8.h"
#include "platform/AsciiCase.h"

namespace dataset {

namespace {

// Strips spaces and tabs only; a line break stays, so the parsers below refuse "12\n".
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Shortest digits that read back as the same double, with a decimal comma: 12.5 gives "12,5".
std::string floatToString(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Whole number by ties-to-even rounding; throws when it does not fit.
std::int32_t roundToInt32(double v) {
  double r = std::nearbyint(v);
  // The range is tested before the cast because casting an out-of-range double is undefined. NaN
  // passes both comparisons, hence isfinite. 2147483647.4 rounds down and fits; 2147483647.5
  // rounds to 2147483648 and throws.
  if (!std::isfinite(r) || r < std::numeric_limits<std::int32_t>::min() ||
      r > std::numeric_limits<std::int32_t>::max())
    throw DatasetError(platform::notAnInteger(floatToString(v)));
  return static_cast<std::int32_t>(r);
}

bool parseBoolean(std::string_view text) {
  std::string_view t = trim(text);
  if (platform::sameAsciiText(t, "true")) return true;
  if (platform::sameAsciiText(t, "false")) return false;
  throw DatasetError(platform::notABoolean(text));
}

}  // namespace

// The case numbers are the positions of the alternatives in Value, here and in the switches below,
// so reordering that variant breaks them. Null and empty text both give "".
std::string valueToString(const Value& v) {
  switch (v.index()) {
    case 1: return std::to_string(std::get<std::int32_t>(v));
    case 2: return floatToString(std::get<double>(v));
    case 3: return std::get<bool>(v) ? "True" : "False";
    case 4: return std::get<std::string>(v);
    default: return {};
  }
}

// Reads a number with a decimal comma: "12,5" becomes "12.5" for from_chars. Dots are refused, so
// "1.234" throws rather than being taken as either 1234 or 1,234.
double parseFloat(std::string_view text) {
  std::string s(trim(text));
  std::string_view body = s;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  std::string converted(body);
  // The dot test has to come before the loop, which itself turns commas into dots.
  bool ok = !converted.empty() && converted.find('.') == std::string::npos;
  for (char& c : converted) {
    if (c == ',') c = '.';
    else if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == 'e' || c == 'E'))
      ok = false;
  }
  double v = 0;
  if (ok) {
    auto [end, ec] = std::from_chars(converted.data(), converted.data() + converted.size(), v);
    // Requiring the whole text to be consumed refuses "1,2,3": parsing "1.2.3" stops at the second
    // dot.
    ok = ec == std::errc() && end == converted.data() + converted.size() && std::isfinite(v);
  }
  if (!ok) throw DatasetError(platform::notANumber(text));
  return v;
}

std::int32_t parseInteger(std::string_view text) {
  std::string_view t = trim(text);
  // from_chars does not accept a leading plus sign, so it is dropped here.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw DatasetError(platform::notAnInteger(text));
  return v;
}

// ---------------------------------------------------------------- Field

const FieldDef& Field::def() const { return table_->fields_[static_cast<std::size_t>(index_)]; }
Value Field::value() const { return table_->currentValue(index_); }

// Null reads as 0, but an empty text throws. A float 12.5 rounds to 12, while the text "12,5" is
// refused.
std::int32_t Field::asInteger() const {
  const Value v = value();
  switch (v.index()) {
    case 1: return std::get<std::int32_t>(v);
    case 2: return roundToInt32(std::get<double>(v));
    case 3: return std::get<bool>(v) ? 1 : 0;
    case 4: return parseInteger(std::get<std::string>(v));
    default: return 0;
  }
}

double Field::asFloat() const {
  const Value v = value();
  switch (v.index()) {
    case 1: return std::get<std::int32_t>(v);
    case 2: return std::get<double>(v);
    case 3: return std::get<bool>(v) ? 1.0 : 0.0;
    case 4: return parseFloat(std::get<std::string>(v));
    default: return 0.0;
  }
}

bool Field::asBoolean() const {
  const Value v = value();
  switch (v.index()) {
    case 1: return std::get<std::int32_t>(v) != 0;
    case 2: return std::get<double>(v) != 0.0;
    case 3: return std::get<bool>(v);
    case 4: return parseBoolean(std::get<std::string>(v));
    default: return false;
  }
}

std::string Field::asString() const { return valueToString(value()); }

void Field::setInteger(std::int32_t v) { setValue(Value(v)); }
void Field::setFloat(double v) { setValue(Value(v)); }
void Field::setBoolean(bool v) { setValue(Value(v)); }
void Field::setString(std::string_view v) { setValue(Value(std::string(v))); }
void Field::clear() { setValue(Value()); }
// Conversion runs before write(), so a value that does not convert leaves the buffer and the
// modified mark as they were.
void Field::setValue(const Value& v) { table_->write(index_, table_->convert(index_, v)); }

// ---------------------------------------------------------------- Table

Table::Table(std::vector<FieldDef> fields) : fields_(std::move(fields)), rows_(fields_) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldDef& f = fields_[i];
    if (f.name.empty()) throw DatasetError("Field name missing");
    // Names are compared as fieldIndex() compares them, so a lookup can match one field at most.
    for (std::size_t j = 0; j < i; ++j)
      if (platform::sameAsciiText(fields_[j].name, f.name)) throw DatasetError("Duplicate field name '" + f.name + "'");
    if (f.type == FieldType::Text ? (f.width < 1 || f.width > maxTextWidth) : f.width != 0)
      throw DatasetError("Invalid width for field '" + f.name + "'");
  }
}

int Table::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (platform::sameAsciiText(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Field Table::field(std::string_view name) {
  int i = fieldIndex(name);
  if (i < 0) throw DatasetError("Field '" + std::string(name) + "' not found");
  return Field(*this, i);
}

Field Table::field(int index) {
  if (index < 0 || index >= fieldCount()) throw DatasetError("Field index out of range");
  return Field(*this, index);
}

Value Table::currentValue(int index) const {
  if (state_ != State::Browse) return buffer_[static_cast<std::size_t>(index)];
  if (current_ < 0) return Value();
  return rows_.value(current_, index);
}

// Reads stored rows only; an open buffer is not seen here, unlike in currentValue().
Value Table::valueAt(int row, int fieldIndex) const { return rows_.value(row, fieldIndex); }

Value Table::convert(int index, const Value& v) const {
  const FieldDef& f = fields_[static_cast<std::size_t>(index)];
  if (isNull(v)) return v;
  const auto* text = std::get_if<std::string>(&v);
  // Blank text means null for non-text fields. This must precede the switch, whose parsers throw
  // on empty text; a text field keeps its empty string.
  if (text && f.type != FieldType::Text && trim(*text).empty()) return Value();
  switch (f.type) {
    case FieldType::Integer:
      switch (v.index()) {
        case 1: return v;
        case 2: return roundToInt32(std::get<double>(v));
        case 3: return std::int32_t{std::get<bool>(v) ? 1 : 0};
        default: return parseInteger(*text);
      }
    case FieldType::Float:
      switch (v.index()) {
        case 1: return double(std::get<std::int32_t>(v));
        case 2: return v;
        case 3: return std::get<bool>(v) ? 1.0 : 0.0;
        default: return parseFloat(*text);
      }
    case FieldType::Boolean:
      switch (v.index()) {
        case 1: return std::get<std::int32_t>(v) != 0;
        case 2: return std::get<double>(v) != 0.0;
        case 3: return v;
        default: return parseBoolean(*text);
      }
    case FieldType::Text: {
      std::string s = valueToString(v);
      if (!platform::utf8Valid(s)) throw DatasetError("Invalid UTF-8 text for field '" + f.name + "'");
      // Text that is too long is cut, not refused: "Verde" in a field of width 3 is stored as
      // "Ver".
      return std::string(platform::utf8Prefix(s, static_cast<std::size_t>(f.width)));
    }
  }
  return Value();
}

void Table::write(int index, Value v) {
  if (state_ == State::Browse) throw DatasetError("Dataset not in edit or insert mode");
  buffer_[static_cast<std::size_t>(index)] = std::move(v);
  // Set even when the new value equals the old one, so leaving the row then posts it.
  modified_ = true;
}

void Table::checkBrowseMode() {
  if (state_ == State::Browse) return;
  if (modified_) post();
  else cancel();
}

void Table::setPosition(int row) {
  current_ = row;
  bof_ = eof_ = false;
}

void Table::first() {
  checkBrowseMode();
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
}

void Table::last() {
  checkBrowseMode();
  current_ = recordCount() - 1;
  eof_ = true;
  bof_ = rows_.empty();
}

// On the last row the cursor stays and only eof_ is set. With 3 rows, first() and two calls reach
// row 2, and the third call ends a loop that tests for the end.
void Table::next() {
  checkBrowseMode();
  if (current_ + 1 < recordCount()) {
    setPosition(current_ + 1);
  } else {
    eof_ = true;
    if (rows_.empty()) bof_ = true;
  }
}

void Table::prior() {
  checkBrowseMode();
  if (current_ > 0) {
    setPosition(current_ - 1);
  } else {
    bof_ = true;
    if (rows_.empty()) eof_ = true;
  }
}

void Table::moveTo(int row) {
  // Settled before the range check, since posting an insert adds a row and can make the index
  // valid.
  checkBrowseMode();
  if (row < 0 || row >= recordCount()) throw DatasetError("Record index out of range");
  setPosition(row);
}

// Finds the first match from the top, whatever the cursor's position. Without a match the cursor
// stays, though an open buffer has already been settled.
bool Table::locate(std::string_view name, const Value& value) {
  int index = fieldIndex(name);
  if (index < 0) throw DatasetError("Field '" + std::string(name) + "' not found");
  checkBrowseMode();
  auto number = [](const Value& v, double& out) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return out = *i, true;
    if (auto* d = std::get_if<double>(&v)) return out = *d, true;
    return false;
  };
  for (int row = 0; row < recordCount(); ++row) {
    const Value cell = rows_.value(row, index);
    double a, b;
    // Integers and floats compare by value, so 5 finds 5.0. Other kinds must be equal in type and
    // content; null finds null.
    bool match = number(cell, a) && number(value, b) ? a == b : cell == value;
    if (match) {
      setPosition(row);
      return true;
    }
  }
  return false;
}

void Table::append() {
  checkBrowseMode();
  buffer_.assign(fields_.size(), Value());
  state_ = State::Insert;
  modified_ = false;
  // One past the last stored row, where post() will insert the buffer.
  setPosition(recordCount());
}

void Table::insert() {
  checkBrowseMode();
  buffer_.assign(fields_.size(), Value());
  state_ = State::Insert;
  modified_ = false;
  setPosition(current_ < 0 ? 0 : current_);
}

void Table::edit() {
  if (state_ != State::Browse) return;
  if (rows_.empty()) {
    // An empty table has no row to copy, so editing starts a new one.
    append();
    return;
  }
  buffer_ = rows_.row(current_);
  state_ = State::Edit;
  modified_ = false;
}

void Table::post() {
  if (state_ == State::Browse) throw DatasetError("Dataset not in edit or insert mode");
  // The store is changed first: if it refuses the row, the buffer and state survive and the edit
  // can continue.
  if (state_ == State::Insert)
    rows_.insert(current_, buffer_);
  else
    rows_.replace(current_, buffer_);
  buffer_.clear();
  state_ = State::Browse;
  modified_ = false;
  // Called last, in Browse state with the cursor on the posted row, so the handler can read or
  // move the table.
  if (afterPost) afterPost();
}

void Table::cancel() {
  if (state_ == State::Insert) {
    // A cancelled append pointed past the end: with 3 rows the cursor goes from 3 back to 2, and
    // with none to -1.
    if (current_ >= recordCount()) current_ = recordCount() - 1;
    bof_ = eof_ = rows_.empty();
  }
  buffer_.clear();
  state_ = State::Browse;
  modified_ = false;
}

// During an insert this only drops the new row, without calling afterDelete. During an edit the
// changes are discarded and the stored row is deleted.
void Table::remove() {
  if (state_ == State::Insert) {
    cancel();
    return;
  }
  cancel();
  if (rows_.empty()) throw DatasetError("Não é possível fazer esta operação numa lista vazia");
  rows_.erase(current_);
  // The following row moves into the cursor's place; only deleting the last row steps back.
  if (current_ >= recordCount()) current_ = recordCount() - 1;
  bof_ = eof_ = rows_.empty();
  if (afterDelete) afterDelete();
}

void Table::clear() {
  cancel();
  rows_.clear();
  current_ = -1;
  bof_ = eof_ = true;
}

RowStore Table::takeRows() {
  cancel();
  RowStore out(fields_);
  // Swapping in an empty store keeps rows_ usable; moving it out would take its field list along.
  std::swap(out, rows_);
  clear();
  return out;
}

void Table::replaceRows(const std::vector<std::vector<Value>>& rows) {
  // Built aside, so a row that does not fit throws before the table changes.
  RowStore stored(fields_);
  stored.reserve(static_cast<int>(rows.size()));
  for (const auto& row : rows) stored.append(row);
  replaceRows(std::move(stored));
}

void Table::replaceRows(RowStore rows) {
  const auto& theirs = rows.fields();
  bool same = theirs.size() == fields_.size();
  for (std::size_t i = 0; same && i < fields_.size(); ++i)
    same = theirs[i].type == fields_[i].type && theirs[i].width == fields_[i].width;
  if (!same) throw DatasetError("Row does not match the table's fields");
  // Only types and widths had to match, in order; the rows take on this table's field names.
  rows.fields_ = fields_;
  // Drops an open buffer, which first() would otherwise post into the new rows if modified.
  cancel();
  rows_ = std::move(rows);
  first();
}

}  // namespace dataset
