// Replays a call record (CallReplay.h) with a bare loop over the Firebird
// client: the same attachments, transactions (with the same parameter
// blocks), statements prepared where the run prepared them, each execution
// with the same input message, each cursor fetched as often, in the same
// order. What it leaves out is what the recorded program did besides its
// calls; pings and row counts, round trips without database work, are
// counted and not sent. This is the replay floor of a run, on a copy of the
// databases it ran on.
//
//   call_replay RECORD [--password USER=PASSWORD]...
//   call_replay --bare-updates N --database NAME --user USER [--password USER=PASSWORD]
//   call_replay --measure OUT PROGRAM ARGS...
//   call_replay --texts RECORD
//
// The second form is the bare-update floor: N transactions, each one update
// of one ordinary product's row (Bravon1 set to itself, the products taken
// in code order, again from the first after the last) and its commit, with
// the write transactions' parameter block of the program, the statement
// prepared once. Prints one line of counts; exits 1 when a call failed.
//
// The third form runs PROGRAM with its arguments and writes to OUT the write
// calls it made (the kernel's I/O accounting), its peak resident memory in
// KiB and the CPU it used (user and system, in ms), and exits with its
// status. A process's peak counts the memory of
// the process it was started from as its own (the kernel carries it over
// the exec), so a benchmark holding some memory starts its programs through
// this small one to see their own peaks.
//
// The fourth form prints, for each statement text of the record, how often
// it was prepared, executed and opened and how many rows were fetched, the
// most frequent first, and the other calls' counts.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <firebird/Interface.h>

#include "CallReplay.h"

namespace {

using Firebird::CheckStatusWrapper;

Firebird::IMaster* master() {
  static Firebird::IMaster* m = Firebird::fb_get_master_interface();
  return m;
}

class Status : public CheckStatusWrapper {
 public:
  Status() : CheckStatusWrapper(master()->getStatus()) {}
  ~Status() { dispose(); }
  bool failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
  std::string text() const {
    char buffer[1024];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, const_cast<Status*>(this));
    return buffer;
  }
};

struct Counts {
  long long attaches = 0, prepares = 0, starts = 0, commits = 0, rollbacks = 0, executes = 0, opens = 0,
            fetches = 0, pings = 0, rowCounts = 0, errors = 0;
};

class Replay {
 public:
  explicit Replay(std::map<std::string, std::string> passwords) : passwords_(std::move(passwords)) {}

  Firebird::IAttachment* attach(const std::string& database, const std::string& user) {
    Status st;
    Firebird::IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    if (!user.empty()) dpb->insertString(&st, isc_dpb_user_name, user.c_str());
    if (const auto it = passwords_.find(user); it != passwords_.end())
      dpb->insertString(&st, isc_dpb_password, it->second.c_str());
    Firebird::IAttachment* a = master()->getDispatcher()->attachDatabase(&st, database.c_str(), dpb->getBufferLength(&st),
                                                                        dpb->getBuffer(&st));
    dpb->dispose();
    ++counts_.attaches;
    return check(st, "attach " + database) ? a : nullptr;
  }

  int run(const std::string& path) {
    benchsupport::CallRecordReader in(path);
    for (char kind = in.kind(); kind; kind = in.kind()) {
      switch (kind) {
        case 'A': {
          const std::uint64_t id = in.id();
          const std::string database = in.text();
          const std::string user = in.text();
          attachments_[id] = attach(database, user);
          break;
        }
        case 'D': {
          if (Firebird::IAttachment* a = take(attachments_, in.id())) {
            Status st;
            a->detach(&st);
            check(st, "detach");
          }
          break;
        }
        case 'P': {
          const std::uint64_t id = in.id();
          Firebird::IAttachment* a = find(attachments_, in.id());
          Firebird::ITransaction* t = find(transactions_, in.id());
          const std::string sql = in.text();
          statements_.erase(id);
          if (!a) break;
          Status st;
          Firebird::IStatement* s =
              a->prepare(&st, t, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
          ++counts_.prepares;
          if (!check(st, "prepare " + sql)) break;
          Prepared& p = statements_[id];
          p.statement = s;
          p.output = s->getOutputMetadata(&st);
          p.buffer.assign(p.output ? p.output->getMessageLength(&st) : 0, 0);
          break;
        }
        case 'F': {
          const auto it = statements_.find(in.id());
          if (it == statements_.end()) break;
          Status st;
          if (it->second.output) it->second.output->release();
          it->second.statement->free(&st);
          check(st, "free");
          statements_.erase(it);
          break;
        }
        case 'S': {
          const std::uint64_t id = in.id();
          Firebird::IAttachment* a = find(attachments_, in.id());
          const std::string tpb = in.text();
          if (!a) break;
          Status st;
          Firebird::ITransaction* t =
              a->startTransaction(&st, static_cast<unsigned>(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.data()));
          ++counts_.starts;
          if (check(st, "start")) transactions_[id] = t;
          break;
        }
        case 'C':
        case 'R':
        case 'K': {
          const std::uint64_t id = in.id();
          Firebird::ITransaction* t = kind == 'K' ? find(transactions_, id) : take(transactions_, id);
          if (!t) break;
          Status st;
          if (kind == 'C') {
            t->commit(&st);
            ++counts_.commits;
          } else if (kind == 'R') {
            t->rollback(&st);
            ++counts_.rollbacks;
          } else {
            t->commitRetaining(&st);
            ++counts_.commits;
          }
          check(st, "end of a transaction");
          break;
        }
        case 'X': {
          Prepared* s = findStatement(in.id());
          Firebird::ITransaction* t = find(transactions_, in.id());
          const bool output = in.byte() != 0;
          benchsupport::RecordedMessage m = in.message();
          if (!s) break;
          Status st;
          Firebird::IMessageMetadata* meta = layout(m);
          s->statement->execute(&st, t, meta, meta ? m.data.data() : nullptr,
                                output ? s->output : nullptr, output ? s->buffer.data() : nullptr);
          ++counts_.executes;
          check(st, "execute");
          break;
        }
        case 'O': {
          const std::uint64_t id = in.id();
          Prepared* s = findStatement(in.id());
          Firebird::ITransaction* t = find(transactions_, in.id());
          benchsupport::RecordedMessage m = in.message();
          if (!s) break;
          Status st;
          Firebird::IMessageMetadata* meta = layout(m);
          Firebird::IResultSet* c = s->statement->openCursor(
              &st, t, meta, meta ? m.data.data() : nullptr, s->output, 0);
          ++counts_.opens;
          if (check(st, "open")) cursors_[id] = {c, s->buffer.data()};
          break;
        }
        case 'N': {
          const auto it = cursors_.find(in.id());
          if (it == cursors_.end()) break;
          Status st;
          it->second.cursor->fetchNext(&st, it->second.buffer);
          ++counts_.fetches;
          check(st, "fetch");
          break;
        }
        case 'Z': {
          const auto it = cursors_.find(in.id());
          if (it == cursors_.end()) break;
          Status st;
          it->second.cursor->close(&st);
          check(st, "close");
          cursors_.erase(it);
          break;
        }
        case 'I':
          in.id();
          ++counts_.pings;
          break;
        case 'G':
          in.id();
          ++counts_.rowCounts;
          break;
        default:
          std::fprintf(stderr, "call_replay: unknown event '%c'\n", kind);
          return 2;
      }
    }
    return finish();
  }

  int bareUpdates(long long count, const std::string& database, const std::string& user) {
    Firebird::IAttachment* a = attach(database, user);
    if (!a) return finish();
    Status st;
    // The write transactions' parameter block of the program (db::Transaction).
    Firebird::IXpbBuilder* tpb = master()->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_wait);
    tpb->insertInt(&st, isc_tpb_lock_timeout, 10);
    // The codes read and the update prepared in one transaction first.
    std::vector<std::int32_t> codes;
    Firebird::ITransaction* first = a->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    const std::string sql =
        "select first " + std::to_string(count) + " Codigo from Produtos where Codigo < 5000000 order by Codigo";
    Firebird::IResultSet* c = a->openCursor(&st, first, 0, sql.c_str(), 3, nullptr, nullptr, intMessage(), nullptr, 0);
    std::int32_t row[2] = {0, 0};
    while (check(st, "select") && c->fetchNext(&st, row) == Firebird::IStatus::RESULT_OK) codes.push_back(row[0]);
    c->close(&st);
    Firebird::IStatement* s =
        a->prepare(&st, first, 0, "update Produtos set Bravon1 = Bravon1 where Codigo = ?", 3, 0);
    first->commit(&st);
    if (!check(st, "reading the codes and preparing the update") || codes.empty()) return finish();
    for (long long i = 0; i < count; ++i) {
      std::int32_t in[2] = {codes[static_cast<std::size_t>(i) % codes.size()], 0};
      Firebird::ITransaction* t = a->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
      ++counts_.starts;
      s->execute(&st, t, intMessage(), reinterpret_cast<unsigned char*>(in), nullptr, nullptr);
      ++counts_.executes;
      t->commit(&st);
      ++counts_.commits;
      if (!check(st, "update")) break;
    }
    s->free(&st);
    tpb->dispose();
    a->detach(&st);
    return finish();
  }

 private:
  struct Prepared {
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* output = nullptr;
    std::vector<unsigned char> buffer;
  };
  struct Cursor {
    Firebird::IResultSet* cursor;
    unsigned char* buffer;
  };

  template <class T>
  static T* find(const std::map<std::uint64_t, T*>& m, std::uint64_t id) {
    const auto it = m.find(id);
    return it == m.end() ? nullptr : it->second;
  }
  template <class T>
  static T* take(std::map<std::uint64_t, T*>& m, std::uint64_t id) {
    const auto it = m.find(id);
    if (it == m.end()) return nullptr;
    T* p = it->second;
    m.erase(it);
    return p;
  }
  Prepared* findStatement(std::uint64_t id) {
    const auto it = statements_.find(id);
    return it == statements_.end() ? nullptr : &it->second;
  }

  // One INTEGER, not null: the update's parameter and the codes' column.
  static Firebird::IMessageMetadata* intMessage() {
    static Firebird::IMessageMetadata* meta = [] {
      Status st;
      Firebird::IMetadataBuilder* b = master()->getMetadataBuilder(&st, 1);
      b->setType(&st, 0, SQL_LONG);
      b->setLength(&st, 0, sizeof(std::int32_t));
      Firebird::IMessageMetadata* m = b->getMetadata(&st);
      b->release();
      return m;
    }();
    return meta;
  }

  // The built metadata of a recorded message's layout (built once).
  Firebird::IMessageMetadata* layout(const benchsupport::RecordedMessage& m) {
    if (m.fields.empty()) return nullptr;
    const std::string key = m.layout();
    if (const auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    Status st;
    Firebird::IMetadataBuilder* b = master()->getMetadataBuilder(&st, static_cast<unsigned>(m.fields.size()));
    for (unsigned i = 0; i < m.fields.size(); ++i) {
      const benchsupport::RecordedField& f = m.fields[i];
      b->setType(&st, i, f.type);
      b->setSubType(&st, i, static_cast<int>(f.subType));
      b->setLength(&st, i, f.length);
      b->setScale(&st, i, static_cast<int>(f.scale));
      b->setCharSet(&st, i, f.charset);
    }
    Firebird::IMessageMetadata* meta = b->getMetadata(&st);
    b->release();
    if (!check(st, "message layout")) return nullptr;
    layouts_[key] = meta;
    return meta;
  }

  bool check(const Status& st, const std::string& what) {
    if (!st.failed()) return true;
    if (++counts_.errors <= 5) std::fprintf(stderr, "call_replay: %s: %s\n", what.substr(0, 200).c_str(), st.text().c_str());
    return false;
  }

  int finish() const {
    const Counts& c = counts_;
    std::printf(
        "attaches %lld prepares %lld starts %lld commits %lld rollbacks %lld executes %lld opens %lld fetches %lld "
        "pings-left-out %lld row-counts-left-out %lld errors %lld\n",
        c.attaches, c.prepares, c.starts, c.commits, c.rollbacks, c.executes, c.opens, c.fetches, c.pings,
        c.rowCounts, c.errors);
    return c.errors ? 1 : 0;
  }

  std::map<std::string, std::string> passwords_;
  std::map<std::uint64_t, Firebird::IAttachment*> attachments_;
  std::map<std::uint64_t, Firebird::ITransaction*> transactions_;
  std::map<std::uint64_t, Prepared> statements_;
  std::map<std::uint64_t, Cursor> cursors_;
  std::map<std::string, Firebird::IMessageMetadata*> layouts_;
  Counts counts_;
};

extern "C" char** environ;

int texts(const std::string& path) {
  struct Uses {
    long long prepares = 0, executes = 0, opens = 0, fetches = 0;
  };
  std::map<std::string, Uses> uses;
  std::map<std::uint64_t, std::string> statementText, cursorText;
  std::map<char, long long> others;
  benchsupport::CallRecordReader in(path);
  for (char kind = in.kind(); kind; kind = in.kind()) {
    switch (kind) {
      case 'A': in.id(); in.text(); in.text(); break;
      case 'P': {
        const std::uint64_t id = in.id();
        in.id();
        in.id();
        const std::string sql = in.text();
        statementText[id] = sql;
        ++uses[sql].prepares;
        break;
      }
      case 'S': in.id(); in.id(); in.text(); ++others[kind]; break;
      case 'X': {
        const std::string& sql = statementText[in.id()];
        in.id();
        in.byte();
        in.message();
        ++uses[sql].executes;
        break;
      }
      case 'O': {
        const std::uint64_t cursor = in.id();
        const std::string& sql = statementText[in.id()];
        in.id();
        in.message();
        cursorText[cursor] = sql;
        ++uses[sql].opens;
        break;
      }
      case 'N': ++uses[cursorText[in.id()]].fetches; break;
      default: in.id(); ++others[kind]; break;
    }
  }
  std::vector<std::pair<std::string, Uses>> sorted(uses.begin(), uses.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second.executes + a.second.opens > b.second.executes + b.second.opens;
  });
  std::printf("prepares executes opens fetches  text\n");
  for (const auto& [sql, u] : sorted)
    std::printf("%8lld %8lld %5lld %7lld  %s\n", u.prepares, u.executes, u.opens, u.fetches, sql.substr(0, 160).c_str());
  std::printf("others:");
  for (const auto& [kind, n] : others) std::printf(" %c %lld", kind, n);
  std::printf("  (S start, C commit, R rollback, K retaining, Z close, F free, D detach, I ping, G row count)\n");
  return 0;
}

int measure(const char* out, char** argv) {
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "call_replay: cannot start %s\n", argv[0]);
    return 127;
  }
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  long long writes = 0;
  if (std::FILE* io = std::fopen(("/proc/" + std::to_string(pid) + "/io").c_str(), "r")) {
    char key[64];
    long long value = 0;
    while (std::fscanf(io, "%63s %lld", key, &value) == 2)
      if (std::string(key) == "syscw:") writes = value;
    std::fclose(io);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (std::FILE* f = std::fopen(out, "w")) {
    const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    std::fprintf(f, "%lld %ld %ld\n", writes, usage.ru_maxrss, cpuMs);
    std::fclose(f);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--measure") return measure(argv[2], argv + 3);
  if (argc == 3 && std::string(argv[1]) == "--texts") return texts(argv[2]);
  std::map<std::string, std::string> passwords;
  std::string record, database, user;
  long long bare = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--password" && more) {
      const std::string v = argv[++i];
      const auto eq = v.find('=');
      if (eq != std::string::npos) passwords[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--bare-updates" && more) {
      bare = std::atoll(argv[++i]);
    } else if (a == "--database" && more) {
      database = argv[++i];
    } else if (a == "--user" && more) {
      user = argv[++i];
    } else if (record.empty() && a.rfind("--", 0) != 0) {
      record = a;
    } else {
      std::fprintf(stderr, "usage: call_replay RECORD [--password USER=PASSWORD]...\n"
                           "       call_replay --bare-updates N --database NAME --user USER [--password USER=PASSWORD]\n");
      return 2;
    }
  }
  try {
    Replay replay(passwords);
    if (bare >= 0) return replay.bareUpdates(bare, database, user);
    if (record.empty()) {
      std::fprintf(stderr, "call_replay: no record given\n");
      return 2;
    }
    return replay.run(record);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "call_replay: %s\n", e.what());
    return 2;
  }
}
