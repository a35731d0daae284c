/*
 * Packs rows of typed values into fixed-size byte records and unpacks them again. The constructor
 * lays out a null mask and one slot per field; insert and replace check a row against the fields,
 * then encode it, taking its texts from the pool, and value decodes a single slot. Records and
 * pool must stay in step: a record's texts are released before its bytes are freed, unless the
 * whole pool is emptied with it.
 */
#include "dataset/RowStore.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/Utf8.h"

namespace dataset {

namespace {

std::uint32_t slotSize(FieldType type) {
  switch (type) {
    case FieldType::Integer: return sizeof(std::int32_t);
    case FieldType::Float: return sizeof(double);
    case FieldType::Boolean: return 1;
    case FieldType::Text: return sizeof(TextPool::Id);
  }
  return 0;
}

// Slots are packed without padding: they are read and written with memcpy.
template <class T>
T load(const unsigned char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

template <class T>
void store(unsigned char* at, T v) {
  std::memcpy(at, &v, sizeof v);
}

void outOfRange() { throw DatasetError("Record or field index out of range"); }

}  // namespace

RowStore::RowStore(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
  // The null mask comes first, rounded up to whole bytes, then the slots in field order. For
  // Integer, Float, Boolean the mask takes 1 byte, the offsets are 1, 5 and 13, and the record
  // size is 14.
  std::uint32_t offset = static_cast<std::uint32_t>((fields_.size() + 7) / 8);
  for (const FieldDef& f : fields_) {
    slots_.push_back({f.type, offset});
    offset += slotSize(f.type);
  }
  recordSize_ = offset;
}

// Record bytes are copied with the pool ids inside them, so the copied pool must give the same
// text for the same id.
RowStore::RowStore(const RowStore& other)
    : fields_(other.fields_), slots_(other.slots_), recordSize_(other.recordSize_), texts_(other.texts_) {
  records_.reserve(other.records_.size());
  for (const Record& r : other.records_) {
    Record copy(new unsigned char[recordSize_]);
    std::memcpy(copy.get(), r.get(), recordSize_);
    records_.push_back(std::move(copy));
  }
}

RowStore& RowStore::operator=(const RowStore& other) {
  if (this == &other) return *this;
  // Copying into a temporary first means that a failed allocation leaves this store as it was.
  RowStore copy(other);
  *this = std::move(copy);
  return *this;
}

// Runs before encode, whose std::get calls rely on the types being right. Nothing is converted
// here: an int32 given for a Float field is refused, so callers convert beforehand.
void RowStore::check(const std::vector<Value>& values) const {
  if (values.size() != fields_.size()) throw DatasetError("Row does not match the table's fields");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    if (isNull(v)) continue;
    const FieldDef& f = fields_[i];
    bool ok = false;
    switch (f.type) {
      case FieldType::Integer: ok = std::holds_alternative<std::int32_t>(v); break;
      case FieldType::Float: ok = std::holds_alternative<double>(v); break;
      case FieldType::Boolean: ok = std::holds_alternative<bool>(v); break;
      case FieldType::Text: {
        const auto* s = std::get_if<std::string>(&v);
        ok = s && platform::utf8Valid(*s) && platform::utf8Length(*s) <= static_cast<std::size_t>(f.width);
        break;
      }
    }
    if (!ok) throw DatasetError("Invalid value for field '" + f.name + "'");
  }
}

// A record of checked values; their texts are then held by the pool.
RowStore::Record RowStore::encode(const std::vector<Value>& values) {
  // The trailing () zeroes the record, so the null bits start clear and only those of null fields
  // need setting.
  Record record(new unsigned char[recordSize_]());
  // Counts the fields finished so far. If acquire throws, the field at this index took nothing,
  // and the handler gives back the texts of those before it.
  std::size_t acquired = 0;
  try {
    for (; acquired < values.size(); ++acquired) {
      const Value& v = values[acquired];
      unsigned char* at = record.get() + slots_[acquired].offset;
      if (isNull(v)) {
        // Field 10, for example, sets bit 2 of byte 1. Its slot stays zero and must not be read as
        // a text id.
        record[acquired / 8] = static_cast<unsigned char>(record[acquired / 8] | 1u << (acquired % 8));
        continue;
      }
      switch (slots_[acquired].type) {
        case FieldType::Integer: store(at, std::get<std::int32_t>(v)); break;
        case FieldType::Float: store(at, std::get<double>(v)); break;
        case FieldType::Boolean: *at = std::get<bool>(v) ? 1 : 0; break;
        case FieldType::Text: store(at, texts_.acquire(std::get<std::string>(v))); break;
      }
    }
  } catch (...) {
    // Only the pool can fail (out of memory): give back what was taken.
    for (std::size_t i = 0; i < acquired; ++i)
      if (slots_[i].type == FieldType::Text && !isNullAt(record.get(), i))
        texts_.release(load<TextPool::Id>(record.get() + slots_[i].offset));
    throw;
  }
  return record;
}

// Freeing a record frees only its bytes, so this must run once for each record dropped. Null texts
// are skipped because their slots hold no id.
void RowStore::releaseTexts(const unsigned char* record) noexcept {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].type == FieldType::Text && !isNullAt(record, i))
      texts_.release(load<TextPool::Id>(record + slots_[i].offset));
}

Value RowStore::value(int row, int field) const {
  if (row < 0 || row >= size() || field < 0 || static_cast<std::size_t>(field) >= fields_.size()) outOfRange();
  const unsigned char* record = records_[static_cast<std::size_t>(row)].get();
  const auto i = static_cast<std::size_t>(field);
  if (isNullAt(record, i)) return Value();
  const unsigned char* at = record + slots_[i].offset;
  switch (slots_[i].type) {
    case FieldType::Integer: return load<std::int32_t>(at);
    case FieldType::Float: return load<double>(at);
    case FieldType::Boolean: return *at != 0;
    case FieldType::Text: return texts_.text(load<TextPool::Id>(at));
  }
  return Value();
}

std::vector<Value> RowStore::row(int row) const {
  // Needed although value() checks too: with no fields the loop would not run and a bad row number
  // would pass.
  if (row < 0 || row >= size()) outOfRange();
  std::vector<Value> out;
  out.reserve(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) out.push_back(value(row, static_cast<int>(i)));
  return out;
}

void RowStore::insert(int at, const std::vector<Value>& values) {
  if (at < 0 || at > size()) outOfRange();
  check(values);
  // Room is made before encode takes any text: if the vector had to grow afterwards and failed,
  // the record would be lost with its texts still held. Without an earlier reserve, capacity goes
  // 16, 32, 64.
  if (records_.size() == records_.capacity()) records_.reserve(records_.empty() ? 16 : 2 * records_.size());
  Record record = encode(values);
  records_.insert(records_.begin() + at, std::move(record));
}

void RowStore::replace(int at, const std::vector<Value>& values) {
  if (at < 0 || at >= size()) outOfRange();
  check(values);
  // The new texts are taken before the old are given back, so that a text
  // the row keeps stays in the pool.
  Record record = encode(values);
  // After the swap the local record is the old row, so its texts are released and its bytes freed
  // on return.
  std::swap(records_[static_cast<std::size_t>(at)], record);
  releaseTexts(record.get());
}

void RowStore::erase(int at) {
  if (at < 0 || at >= size()) outOfRange();
  releaseTexts(records_[static_cast<std::size_t>(at)].get());
  records_.erase(records_.begin() + at);
}

void RowStore::truncate(int count) {
  if (count < 0) count = 0;
  if (count >= size()) return;
  // The ids must be read out of the dropped records before resize destroys them.
  for (std::size_t i = static_cast<std::size_t>(count); i < records_.size(); ++i) releaseTexts(records_[i].get());
  records_.resize(static_cast<std::size_t>(count));
}

void RowStore::clear() {
  // The records go without releasing their texts one by one, since the pool is emptied as a whole
  // below.
  records_.clear();
  records_.shrink_to_fit();
  texts_.clear();
}

// Compares decoded values, not record bytes, because two pools may hold the same text under
// different ids. A NaN makes the stores unequal, even when one is a copy of the other.
bool operator==(const RowStore& a, const RowStore& b) {
  if (a.fields_ != b.fields_ || a.size() != b.size()) return false;
  for (int r = 0; r < a.size(); ++r)
    for (int f = 0; f < static_cast<int>(a.fields_.size()); ++f)
      if (a.value(r, f) != b.value(r, f)) return false;
  return true;
}

}  // namespace dataset
