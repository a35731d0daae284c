/*
 * Prepares one SQL text on an attachment and reads from it everything later executions need: its
 * kind, its column layouts and a buffer for one output row.
 */
#include "db/Statement.h"

#include "db/Attachment.h"
#include "db/CallRecord.h"
#include "db/Client.h"

namespace db {

Statement::Statement(Attachment& attachment, Firebird::ITransaction* transaction, std::string sql)
    : sql_(std::move(sql)) {
  client::Status st;
  // Length 0 makes the client read the text up to its terminating zero; 3 is the SQL dialect.
  stmt_.reset(attachment.handle()->prepare(&st, transaction, 0, sql_.c_str(), 3,
                                           Firebird::IStatement::PREPARE_PREFETCH_METADATA));
  record::prepare(stmt_.get(), attachment.handle(), transaction, sql_);
  hasCursor_ = (stmt_->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
  ddl_ = stmt_->getType(&st) == isc_info_sql_stmt_ddl;
  inMeta_.reset(stmt_->getInputMetadata(&st));
  outMeta_.reset(stmt_->getOutputMetadata(&st));
  inputs_ = describe(inMeta_.get(), false);
  outputs_ = describe(outMeta_.get(), true);
  outBuffer_.assign(outMeta_ ? outMeta_->getMessageLength(&st) : 0, 0);
}

}  // namespace db
