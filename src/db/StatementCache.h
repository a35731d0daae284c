#pragma once
// Inside db/ only: the statements kept prepared on one attachment, by text,
// so that a text is prepared once per attachment however many queries set
// it and however often (a batch run sets the same dozen texts on every row).
//
// A query takes the statement for its text while it executes or has a cursor
// open (after an execute, until the query is closed, for its count of changed
// rows), and gives it back when it is done with it; two queries with the same
// text at the same time get two statements. The cache ends with its
// attachment: the attachment closes it before it detaches, which frees every
// statement kept; a statement given back after that is freed at once.
// At most kMaxKept statements are kept, the least recently used freed first.
//
// A statement that changes metadata (create, alter, drop) would find the
// objects it changes in use by the statements kept on them; before such a
// statement runs, forgetKeptEverywhere() frees the kept statements of every
// attachment of the process.
//
// Thread-safe: the attachment's own thread takes and gives back, another may
// close the cache (the pool dropping a kept attachment) or forget its
// statements.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/Statement.h"

namespace db {

class StatementCache {
 public:
  static constexpr std::size_t kMaxKept = 128;

  // A new cache, known to forgetKeptEverywhere().
  static std::shared_ptr<StatementCache> create();
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // A kept statement of this text (translated), or nullptr.
  std::unique_ptr<Statement> take(std::string_view sql);
  // Keeps `statement` for the next take of its text. Never throws.
  void giveBack(std::unique_ptr<Statement> statement) noexcept;
  // Frees every kept statement; later ones given back are kept again.
  void forget() noexcept;
  // Frees every kept statement; later ones given back are freed at once.
  void close() noexcept;
  std::size_t keptCount() const;

  // forget() on every cache of the process.
  static void forgetKeptEverywhere() noexcept;

 private:
  StatementCache() = default;

  struct Kept {
    std::unique_ptr<Statement> statement;
    std::uint64_t lastUse;
  };

  mutable std::mutex mutex_;
  bool closed_ = false;
  std::uint64_t clock_ = 0;
  // Keyed by each statement's own text (it lives as long as the entry).
  std::unordered_multimap<std::string_view, Kept> kept_;
};

}  // namespace db
