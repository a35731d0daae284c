#pragma once
// Inside db/ only: a record of every call this process makes to its
// databases (attachments, transactions with their parameter blocks,
// statement texts, each execution's input message, cursor fetches), in the
// order they were made, for replaying the same calls with a bare client loop
// on a copy of the same databases (the benchmarks' replay floor, see
// bench/CallReplay.h for the file's layout).
//
// Off unless the environment variable PRELVANTO_CALL_RECORD names a file
// when the first call is made; then every call is appended to that file,
// which is written out when the process ends. Passwords are never written:
// an attachment is recorded with its database name and user name only.
// When off, each hook costs one test of a flag. Thread-safe.
#include <string>

#include <firebird/Interface.h>

namespace db::record {

bool on() noexcept;

void attach(const void* attachment, const std::string& database, const std::string& user);
void detach(const void* attachment);
void prepare(const void* statement, const void* attachment, const void* transaction, const std::string& sql);
void free(const void* statement);
void start(const void* transaction, const void* attachment, const unsigned char* tpb, unsigned length);
// how: 'C' commit, 'R' rollback.
void end(const void* transaction, char how);
// An execution without cursor; `output`: the statement's output message was asked for.
void execute(const void* statement, const void* transaction, Firebird::IMessageMetadata* input,
             const unsigned char* data, bool output);
void open(const void* cursor, const void* statement, const void* transaction, Firebird::IMessageMetadata* input,
          const unsigned char* data);
void fetch(const void* cursor);
void close(const void* cursor);
// Calls that are round trips of their own but no database work: 'I' a
// ping of an attachment, 'G' the count of rows a statement changed.
void note(char kind, const void* id);

}  // namespace db::record
