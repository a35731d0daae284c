#pragma once
// The rows of a table, stored by the kind of each field: one record of fixed
// size per row with a null mark per field, a 32-bit integer, a double, a
// byte for a boolean and, for a text, the id of its text in a pool that holds
// each distinct text once. A null or empty field costs its slot only. A row
// of the batch list takes 238 bytes so, besides the texts it alone holds
// (37 values of 40 bytes took 1 480).
//
// Values go in and out as the table's Values: a row given must hold one
// value per field, each null or of the field's type, a text valid UTF-8
// within its field's width; anything else is refused with DatasetError and
// nothing is stored. Values read are copies (a text is copied out of the
// pool).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dataset/DatasetError.h"
#include "dataset/FieldDef.h"
#include "dataset/TextPool.h"

namespace dataset {

class RowStore {
 public:
  // Rows of `fields` (checked by the table that owns the store).
  explicit RowStore(std::vector<FieldDef> fields);
  RowStore(const RowStore& other);
  RowStore& operator=(const RowStore& other);
  RowStore(RowStore&&) = default;
  RowStore& operator=(RowStore&&) = default;
  ~RowStore() = default;

  const std::vector<FieldDef>& fields() const { return fields_; }
  int size() const { return static_cast<int>(records_.size()); }
  bool empty() const { return records_.empty(); }
  // How many distinct non-empty texts the rows hold (each is kept once).
  std::size_t distinctTexts() const { return texts_.size(); }

  // The value of field `field` of row `row`. Throws DatasetError "Record or
  // field index out of range".
  Value value(int row, int field) const;
  // Every value of row `row`, in field order. Throws like value().
  std::vector<Value> row(int row) const;

  // Stores `values` as a new row before row `at` (at size(): at the end).
  // Throws DatasetError for a row that does not fit (see above) or `at` out
  // of 0..size().
  void insert(int at, const std::vector<Value>& values);
  void append(const std::vector<Value>& values) { insert(size(), values); }
  // Replaces row `at` with `values`. Throws like insert(); the row is then
  // as it was.
  void replace(int at, const std::vector<Value>& values);
  // Removes row `at`. Throws DatasetError out of range.
  void erase(int at);
  // Keeps the first `count` rows; a count at or above size() keeps all.
  void truncate(int count);
  void clear();
  void reserve(int rows) { records_.reserve(static_cast<std::size_t>(rows < 0 ? 0 : rows)); }

  // Same fields and, row by row, the same values.
  friend bool operator==(const RowStore& a, const RowStore& b);

 private:
  friend class Table;
  struct Slot {
    FieldType type;
    std::uint32_t offset;
  };
  using Record = std::unique_ptr<unsigned char[]>;

  void check(const std::vector<Value>& values) const;
  Record encode(const std::vector<Value>& values);
  void releaseTexts(const unsigned char* record) noexcept;
  bool isNullAt(const unsigned char* record, std::size_t field) const {
    return (record[field / 8] >> (field % 8) & 1) != 0;
  }

  std::vector<FieldDef> fields_;
  std::vector<Slot> slots_;
  std::size_t recordSize_ = 0;
  std::vector<Record> records_;
  TextPool texts_;
};

}  // namespace dataset
