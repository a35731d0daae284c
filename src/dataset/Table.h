#pragma once
// The in-memory table: a list of field definitions and rows of nullable
// values, with a current row and the edit states of a client dataset.
//
// Lifecycle of a change:
//   append() / insert()   state Insert: a new, all-null row buffer; append
//                         places it after the last row, insert before the
//                         current row.
//   edit()                state Edit: a copy of the current row. On an
//                         empty table edit() appends.
//   field(..).setX(..)    writes into the buffer (only in Insert or Edit).
//   post()                stores the buffer; back to Browse; runs afterPost.
//   cancel()              drops the buffer; back to Browse.
// Moving (first, next, prior, last, moveTo, locate) and append()/insert()
// while a buffer is open post it first when a field was written, and drop
// it otherwise.
//
// The rows are kept compactly (RowStore: fields by kind, texts pooled);
// values are read as copies.
//
// Text is UTF-8. A text longer than its field's width (counted in
// characters) is cut to the width, as a fixed-width text field keeps it; text
// that is not valid UTF-8 is refused.
//
// Navigation follows the client dataset: after first() bof() is true;
// next() on the last row sets eof() and stays there; prior() on the first
// row sets bof(). On an empty table both are true. The usual loop is
//   t.first(); while (!t.eof()) { ...; t.next(); }
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/DatasetError.h"
#include "dataset/FieldDef.h"
#include "dataset/RowStore.h"

namespace dataset {

class Table;

// A field of the table's current row (the open buffer in Insert and Edit).
// Reading a field of an empty table gives null. Cheap to copy; valid as long
// as its table.
class Field {
 public:
  const FieldDef& def() const;
  const std::string& name() const { return def().name; }
  FieldType type() const { return def().type; }
  int index() const { return index_; }

  Value value() const;
  bool isNull() const { return dataset::isNull(value()); }
  // Conversions from the stored type. Null reads 0, 0.0, false and "".
  // asInteger of a float rounds ties to even; of a text parses it (throws
  // DatasetError when it is not a whole number). asFloat of a text parses a
  // decimal comma. asBoolean of a number is "not zero"; of a text "True"
  // or "False". asString writes numbers in the system's form (decimal
  // comma, shortest text that reads back the same double: 45.5 -> "45,5")
  // and booleans as "True"/"False".
  std::int32_t asInteger() const;
  double asFloat() const;
  bool asBoolean() const;
  std::string asString() const;

  // Writes convert to the field's type with the rules above; an empty text
  // written to a number or boolean field makes it null. Throws DatasetError
  // when the table is not in Insert or Edit state, or the value does not
  // convert.
  void setInteger(std::int32_t v);
  void setFloat(double v);
  void setBoolean(bool v);
  void setString(std::string_view v);
  void setValue(const Value& v);
  void clear();  // makes the field null

 private:
  friend class Table;
  Field(Table& table, int index) : table_(&table), index_(index) {}
  Table* table_;
  int index_;
};

class Table {
 public:
  enum class State { Browse, Edit, Insert };

  // Throws DatasetError on an empty or repeated name (names compare without
  // regard to case), a text width outside 1..maxTextWidth or a width on a
  // non-text field.
  explicit Table(std::vector<FieldDef> fields);

  const std::vector<FieldDef>& fields() const { return fields_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  // Index of the field named `name` without regard to case; -1 if none.
  int fieldIndex(std::string_view name) const;
  // Throws DatasetError "Field 'X' not found" for an unknown name.
  Field field(std::string_view name);
  Field field(int index);

  State state() const { return state_; }
  int recordCount() const { return rows_.size(); }
  bool isEmpty() const { return rows_.empty(); }
  // Index of the current row, 0-based; -1 on an empty table. While a new
  // row is open (Insert), the index it will take.
  int currentRow() const { return current_; }
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }

  void first();
  void last();
  void next();
  void prior();
  // Makes `row` current; throws DatasetError when it is out of range.
  void moveTo(int row);
  // Makes the first row whose field `name` equals `value` current and
  // returns true; returns false and stays put when no row matches (not an
  // error). A null value matches null fields; numbers compare by value
  // (an integer 5 matches a float 5.0); text compares exactly.
  bool locate(std::string_view name, const Value& value);

  void append();
  void insert();
  void edit();
  // Throws DatasetError "Dataset not in edit or insert mode" in Browse.
  void post();
  void cancel();  // not an error in Browse: nothing happens
  // Deletes the current row (an open buffer is dropped first); the next row
  // becomes current, or the new last one. Throws DatasetError "Não é
  // possível fazer esta operação numa lista vazia" on an empty table.
  void remove();
  // Removes every row; fields stay. Not an error on an empty table.
  void clear();

  // Reads any stored row without moving; throws DatasetError out of range.
  Value valueAt(int row, int fieldIndex) const;
  // Replaces every row at once (a loaded list file). Each row must hold one
  // value per field, null or of the field's type, texts within width;
  // throws DatasetError otherwise and keeps the old rows. Back to Browse
  // on the first row. Runs neither afterPost nor afterDelete.
  void replaceRows(const std::vector<std::vector<Value>>& rows);
  // The same with rows already stored, taken without copying. Their fields
  // must have the table's types and widths, in its order (names may
  // differ); throws DatasetError otherwise and keeps the old rows.
  void replaceRows(RowStore rows);
  // The posted rows (an open buffer is not among them).
  const RowStore& rows() const { return rows_; }
  // Hands every row over to the caller without copying them (an open
  // buffer is dropped first); the table is left empty.
  RowStore takeRows();

  // Run after every successful post() and remove(). A copy of the table
  // copies them too.
  std::function<void()> afterPost;
  std::function<void()> afterDelete;

 private:
  friend class Field;
  Value currentValue(int index) const;
  void write(int index, Value v);
  Value convert(int index, const Value& v) const;
  void checkBrowseMode();
  void setPosition(int row);

  std::vector<FieldDef> fields_;
  RowStore rows_;
  std::vector<Value> buffer_;
  State state_ = State::Browse;
  bool modified_ = false;
  int current_ = -1;
  bool bof_ = true;
  bool eof_ = true;
};

// Text and number conversions the table uses, for callers that show or read
// values the same way (the grid).
std::string valueToString(const Value& v);
// Parses a number with a decimal comma ("45,5", "-3", "1,5E3"); surrounding
// blanks are ignored; the dot is not a decimal separator. Throws
// DatasetError "'x' não é um número válido" (platform/ConversionMessages.h).
double parseFloat(std::string_view text);
// Throws DatasetError "'x' não é um número inteiro válido".
std::int32_t parseInteger(std::string_view text);

}  // namespace dataset
