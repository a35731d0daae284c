/*
 * Writes the client calls as a binary sequence of records to a file named by an environment
 * variable. Each function passes a lambda to write(), which holds the lock for the whole record,
 * so records from different threads do not mix. A record is a kind byte followed by ids and data,
 * with no total length, so a reader has to know each kind's layout.
 */
#include "db/CallRecord.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "db/Client.h"

namespace db::record {

namespace {

// The record file, opened at the first call when the variable names one.
class Recorder {
 public:
  Recorder() {
    const char* path = std::getenv("PRELVANTO_CALL_RECORD");
    // Unset, empty or impossible to open: file_ stays null and nothing is recorded for the life of
    // the process.
    if (!path || !*path) return;
    file_ = std::fopen(path, "wb");
    if (!file_) return;
    // With a buffer of 1 MiB, the last records are lost if the process ends without exit().
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
    std::fwrite("PVCALLS1", 1, 8, file_);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  bool on() const { return file_ != nullptr; }
  std::mutex& mutex() { return mutex_; }

  void kind(char k) { std::fputc(k, file_); }
  // An id is the object's address, which may be used again after the object is released; it
  // identifies the object only until its end is recorded.
  void id(const void* p) { u64(reinterpret_cast<std::uintptr_t>(p)); }
  // Numbers go out in the machine's own byte order.
  void u64(std::uint64_t v) { std::fwrite(&v, sizeof v, 1, file_); }
  void u32(std::uint32_t v) { std::fwrite(&v, sizeof v, 1, file_); }
  // The length comes first: "abc" takes 4 + 3 bytes, an empty text just the 4 bytes of a zero.
  void bytes(const void* data, std::uint32_t length) {
    u32(length);
    if (length) std::fwrite(data, 1, length, file_);
  }
  void text(const std::string& s) { bytes(s.data(), static_cast<std::uint32_t>(s.size())); }
  // The layout of a message and its bytes.
  void message(Firebird::IMessageMetadata* meta, const unsigned char* data) {
    // Without a layout, a zero column count and a zero length keep the record's shape.
    if (!meta) {
      u32(0);
      bytes(nullptr, 0);
      return;
    }
    client::Status st;
    const unsigned count = meta->getCount(&st);
    u32(count);
    for (unsigned i = 0; i < count; ++i) {
      // The client's type codes are even, so the low bit is free for nullability: 448 is written
      // as 449 for a nullable column.
      u32(meta->getType(&st, i) | (meta->isNullable(&st, i) ? 1u : 0u));
      u32(static_cast<std::uint32_t>(meta->getSubType(&st, i)));
      u32(meta->getLength(&st, i));
      u32(static_cast<std::uint32_t>(meta->getScale(&st, i)));
      u32(meta->getCharSet(&st, i));
    }
    // Null data still records the layout, followed by a length of 0.
    bytes(data, data ? meta->getMessageLength(&st) : 0);
  }

 private:
  std::FILE* file_ = nullptr;
  std::mutex mutex_;
};

// Never destroyed: attachments kept until the process ends detach after
// every static object is gone, and exit() writes the file out after them.
Recorder& recorder() {
  static Recorder* r = new Recorder;
  return *r;
}

// Runs `write` on the recorder under its lock when recording is on.
template <class Write>
void write(Write w) {
  Recorder& r = recorder();
  // file_ does not change after construction, so it is tested before the lock is taken and a
  // process without recording never waits here.
  if (!r.on()) return;
  std::lock_guard lock(r.mutex());
  w(r);
}

}  // namespace

bool on() noexcept { return recorder().on(); }

void attach(const void* attachment, const std::string& database, const std::string& user) {
  write([&](Recorder& r) {
    r.kind('A');
    r.id(attachment);
    r.text(database);
    r.text(user);
  });
}

void detach(const void* attachment) {
  write([&](Recorder& r) {
    r.kind('D');
    r.id(attachment);
  });
}

void prepare(const void* statement, const void* attachment, const void* transaction, const std::string& sql) {
  write([&](Recorder& r) {
    r.kind('P');
    r.id(statement);
    r.id(attachment);
    r.id(transaction);
    r.text(sql);
  });
}

void free(const void* statement) {
  write([&](Recorder& r) {
    r.kind('F');
    r.id(statement);
  });
}

void start(const void* transaction, const void* attachment, const unsigned char* tpb, unsigned length) {
  write([&](Recorder& r) {
    r.kind('S');
    r.id(transaction);
    r.id(attachment);
    r.bytes(tpb, length);
  });
}

// `how` becomes the record's kind byte; the attachment's destructor passes 'C' before it commits.
void end(const void* transaction, char how) {
  write([&](Recorder& r) {
    r.kind(how);
    r.id(transaction);
  });
}

void execute(const void* statement, const void* transaction, Firebird::IMessageMetadata* input,
             const unsigned char* data, bool output) {
  write([&](Recorder& r) {
    r.kind('X');
    r.id(statement);
    r.id(transaction);
    // Written as the raw byte 1 or 0, not as a digit.
    r.kind(output ? 1 : 0);
    r.message(input, data);
  });
}

void open(const void* cursor, const void* statement, const void* transaction, Firebird::IMessageMetadata* input,
          const unsigned char* data) {
  write([&](Recorder& r) {
    r.kind('O');
    r.id(cursor);
    r.id(statement);
    r.id(transaction);
    r.message(input, data);
  });
}

void fetch(const void* cursor) {
  write([&](Recorder& r) {
    r.kind('N');
    r.id(cursor);
  });
}

void close(const void* cursor) {
  write([&](Recorder& r) {
    r.kind('Z');
    r.id(cursor);
  });
}

// For calls that need only a kind and one id, such as the 'I' written before a ping.
void note(char kind, const void* id) {
  write([&](Recorder& r) {
    r.kind(kind);
    r.id(id);
  });
}

}  // namespace db::record
