#pragma once
// Inside db/ only: one statement prepared on an attachment, with the layout
// of its messages. Its text has positional "?" parameters (see
// NamedParams.h). A statement may be executed in any transaction of its
// attachment, one execution or open cursor at a time.
#include <string>
#include <vector>

#include <firebird/Interface.h>

#include "db/Handles.h"
#include "db/Message.h"

namespace db {

class Attachment;

class Statement {
 public:
  // Prepares `sql` on `attachment` within `transaction`. Throws DbError with
  // the client's message (syntax, unknown table or column).
  Statement(Attachment& attachment, Firebird::ITransaction* transaction, std::string sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const std::string& sql() const { return sql_; }
  Firebird::IStatement* handle() const { return stmt_.get(); }
  bool hasCursor() const { return hasCursor_; }
  // A statement that changes the database's metadata (create, alter, drop).
  bool isDdl() const { return ddl_; }

  const std::vector<Column>& inputs() const { return inputs_; }
  const std::vector<Column>& outputs() const { return outputs_; }
  Firebird::IMessageMetadata* inputMetadata() const { return inMeta_.get(); }
  Firebird::IMessageMetadata* outputMetadata() const { return outMeta_.get(); }

  // The input message of the next execution; its layout is kept from one
  // execution to the next.
  InputMessage& input() { return input_; }
  // Room for one output message.
  unsigned char* outputBuffer() { return outBuffer_.data(); }

 private:
  std::string sql_;
  StatementHandle stmt_;
  MetadataHandle inMeta_, outMeta_;
  bool hasCursor_ = false;
  bool ddl_ = false;
  std::vector<Column> inputs_, outputs_;
  InputMessage input_;
  std::vector<unsigned char> outBuffer_;
};

}  // namespace db
