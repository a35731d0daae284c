/*
 * Keeps prepared statements by SQL text in a mutex-guarded multimap: take() moves ownership out
 * and giveBack() moves it in again. A process-wide registry holds weak references to the caches,
 * so one call can empty them all without prolonging the life of a closed one.
 */
#include "db/StatementCache.h"

#include <algorithm>
#include <vector>

namespace db {

namespace {

// Every cache of the process, for forgetKeptEverywhere().
struct Registry {
  std::mutex mutex;
  std::vector<std::weak_ptr<StatementCache>> caches;
};

Registry& registry() {
  static Registry* const instance = new Registry;  // outlives every attachment
  return *instance;
}

}  // namespace

std::shared_ptr<StatementCache> StatementCache::create() {
  std::shared_ptr<StatementCache> cache(new StatementCache);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Expired entries are dropped on each create(), so the registry does not grow with attachments
  // long gone.
  r.caches.erase(std::remove_if(r.caches.begin(), r.caches.end(),
                                [](const std::weak_ptr<StatementCache>& c) { return c.expired(); }),
                 r.caches.end());
  r.caches.push_back(cache);
  return cache;
}

StatementCache::~StatementCache() { close(); }

std::unique_ptr<Statement> StatementCache::take(std::string_view sql) {
  std::lock_guard lock(mutex_);
  const auto it = kept_.find(sql);
  if (it == kept_.end()) return nullptr;
  // Moved out before the erase, because the entry's key views the text inside this statement.
  std::unique_ptr<Statement> statement = std::move(it->second.statement);
  kept_.erase(it);
  return statement;
}

void StatementCache::giveBack(std::unique_ptr<Statement> statement) noexcept {
  if (!statement) return;
  std::unique_ptr<Statement> evicted;  // freed outside the lock
  try {
    std::lock_guard lock(mutex_);
    if (closed_) return;  // `statement` is freed on the way out
    if (kept_.size() >= kMaxKept) {
      // The smallest lastUse marks the entry given back longest ago; the linear scan is bounded by
      // kMaxKept.
      const auto oldest = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
      });
      evicted = std::move(oldest->second.statement);
      kept_.erase(oldest);
    }
    // The view points into the heap object, so it stays valid when the pointer moves into the
    // entry.
    const std::string_view sql = statement->sql();
    kept_.emplace(sql, Kept{std::move(statement), ++clock_});
  } catch (...) {
    // Out of memory: the statement is freed instead of kept.
  }
}

void StatementCache::forget() noexcept {
  // Declared before the lock and so destroyed after it: the statements are freed with the mutex
  // released.
  std::unordered_multimap<std::string_view, Kept> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(kept_);
}

void StatementCache::close() noexcept {
  std::unordered_multimap<std::string_view, Kept> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(kept_);
}

std::size_t StatementCache::keptCount() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

void StatementCache::forgetKeptEverywhere() noexcept {
  std::vector<std::shared_ptr<StatementCache>> caches;
  try {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& weak : r.caches)
      if (auto cache = weak.lock()) caches.push_back(std::move(cache));
  } catch (...) {
  }
  // The registry lock is released by now, and the shared pointers keep each cache alive through
  // its forget().
  for (const auto& cache : caches) cache->forget();
}

}  // namespace db
