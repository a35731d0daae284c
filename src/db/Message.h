#pragma once
// Inside db/ only: the layout of a statement's messages, the binding of
// parameter values into the input message and the reading of the output
// message into fields.
#include <string>
#include <vector>

#include <firebird/Interface.h>

#include "db/Field.h"
#include "db/Handles.h"
#include "db/Param.h"

namespace db {

// A column or parameter as the statement describes it.
struct Column {
  unsigned type = 0;  // SQL_* without the nullable bit
  unsigned length = 0;
  int scale = 0;
  int subType = 0;
  unsigned charset = 0;
  unsigned offset = 0, nullOffset = 0;
  std::string alias;       // output columns only
  std::string upperAlias;  // alias upper-cased, for lookups by name
};

// The columns of a message; names are read only when asked for. Throws
// DbError.
std::vector<Column> describe(Firebird::IMessageMetadata* meta, bool withNames);

// Where blobs are written to and read from: the statement's attachment and
// transaction.
struct BlobPlace {
  Firebird::IAttachment* attachment;
  Firebird::ITransaction* transaction;
};

// The input message of one execution. Each value is sent in a type close to
// its own (an integer as BIGINT, text as VARCHAR of at least the column's
// length) and the engine converts it to the parameter's type; the message's
// layout is rebuilt only when the sent types differ from the last binding.
class InputMessage {
 public:
  // Binds values[i] to the statement's parameter columns[i]. Text and other
  // values for blob parameters are written as blobs first. Throws DbError
  // (invalid date, text too long, the client's errors).
  void bind(const std::vector<const Param*>& values, const std::vector<Column>& columns,
            Firebird::IMessageMetadata* described, BlobPlace blobs);
  Firebird::IMessageMetadata* metadata() const { return built_.get(); }
  unsigned char* data() { return buffer_.data(); }

 private:
  MetadataHandle built_;
  std::string signature_;
  std::vector<unsigned char> buffer_;
};

// Reads one output message into fields named after the columns.
class RowReader {
 public:
  // One field per column, named after its alias, all null.
  static std::vector<Field> emptyFields(const std::vector<Column>& columns);
  // Fills fields[i] from column i of `buffer`; blobs are read in full.
  // Throws DbError.
  static void read(const std::vector<Column>& columns, const unsigned char* buffer,
                   std::vector<Field>& fields, BlobPlace blobs);
};

}  // namespace db
