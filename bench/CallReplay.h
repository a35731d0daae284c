#pragma once
// The layout of a call record (PRELVANTO_CALL_RECORD, src/db/CallRecord.h),
// read by the replay program (call_replay.cpp).
//
// The file begins with the 8 bytes "PVCALLS1"; then one event after another,
// each a kind byte and its fields, in the host's byte order. An id is the
// 8-byte address of the client's object in the recording process (unique
// while the object lives; a later object may reuse it after the end of the
// earlier one). A text or byte string is a 4-byte length and its bytes. A
// message is a 4-byte field count, five 4-byte numbers per field (type with
// the nullable bit, subtype, length, scale, character set), and its bytes.
//
//   A attachment, database, user        attach
//   D attachment                        detach
//   P statement, attachment, transaction, sql   prepare
//   F statement                         free
//   S transaction, attachment, tpb      start
//   C / R / K transaction               commit / rollback / commit retaining
//   X statement, transaction, output (1 byte), message   execute
//   O cursor, statement, transaction, message            open a cursor
//   N cursor                            fetch the next row
//   Z cursor                            close
//   I attachment                        ping (a round trip, no database work)
//   G statement                         the count of changed rows (likewise)
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchsupport {

struct RecordedField {
  std::uint32_t type, subType, length, scale, charset;
};

struct RecordedMessage {
  std::vector<RecordedField> fields;
  std::string data;
  // The fields' layout as one text (for a map of built layouts).
  std::string layout() const {
    return std::string(reinterpret_cast<const char*>(fields.data()), fields.size() * sizeof(RecordedField));
  }
};

// Reads a call record event by event.
class CallRecordReader {
 public:
  explicit CallRecordReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) throw std::runtime_error("cannot open " + path);
    char magic[8];
    if (std::fread(magic, 1, 8, file_) != 8 || std::string(magic, 8) != "PVCALLS1")
      throw std::runtime_error(path + " is not a call record");
  }
  ~CallRecordReader() { std::fclose(file_); }
  CallRecordReader(const CallRecordReader&) = delete;
  CallRecordReader& operator=(const CallRecordReader&) = delete;

  // The next event's kind, or 0 at the end.
  char kind() {
    const int c = std::fgetc(file_);
    return c == EOF ? 0 : static_cast<char>(c);
  }
  std::uint8_t byte() {
    const int c = std::fgetc(file_);
    if (c == EOF) throw std::runtime_error("the call record ends in an event");
    return static_cast<std::uint8_t>(c);
  }
  std::uint64_t id() { return read<std::uint64_t>(); }
  std::uint32_t u32() { return read<std::uint32_t>(); }
  std::string text() {
    std::string s(u32(), '\0');
    if (!s.empty() && std::fread(s.data(), 1, s.size(), file_) != s.size())
      throw std::runtime_error("the call record ends in a text");
    return s;
  }
  RecordedMessage message() {
    RecordedMessage m;
    m.fields.resize(u32());
    for (RecordedField& f : m.fields) f = {u32(), u32(), u32(), u32(), u32()};
    m.data = text();
    return m;
  }

 private:
  template <class T>
  T read() {
    T v{};
    if (std::fread(&v, sizeof v, 1, file_) != 1) throw std::runtime_error("the call record ends in an event");
    return v;
  }
  std::FILE* file_;
};

}  // namespace benchsupport
