/*
 * Counts the holders of each distinct text and finds its entry through an index of views into the
 * entries' own strings. Those views bind the order of steps: a text is in place before it is
 * indexed, and leaves the index before it is dropped.
 */
#include "dataset/TextPool.h"

namespace dataset {

namespace {
const std::string emptyText;
}

TextPool::TextPool(const TextPool& other) : entries_(other.entries_) {
  // Reserved for every entry, not just the ids free now, because release() must not allocate.
  freeIds_.reserve(entries_.size());
  freeIds_.assign(other.freeIds_.begin(), other.freeIds_.end());
  rebuildIndex();
}

TextPool& TextPool::operator=(const TextPool& other) {
  if (this == &other) return *this;
  // The copy is finished before anything here changes, so a failed allocation leaves this pool as
  // it was.
  TextPool copy(other);
  *this = std::move(copy);
  return *this;
}

// Copied keys would view the other pool's strings, so the index is built anew from these entries.
void TextPool::rebuildIndex() {
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].holders > 0) index_.emplace(entries_[i].text, static_cast<Id>(i + 1));
}

TextPool::Id TextPool::acquire(std::string_view text) {
  if (text.empty()) return kEmpty;
  if (auto found = index_.find(text); found != index_.end()) {
    ++entries_[found->second - 1].holders;
    return found->second;
  }
  const bool reuse = !freeIds_.empty();
  if (!reuse) {
    // Room for every id to be freed later, so that release() never has to
    // allocate.
    if (freeIds_.capacity() < entries_.size() + 1) freeIds_.reserve(2 * (entries_.size() + 1));
    entries_.emplace_back();
  }
  const Id id = reuse ? freeIds_.back() : static_cast<Id>(entries_.size());
  Entry& e = entries_[id - 1];
  try {
    e.text.assign(text);
    index_.emplace(e.text, id);
  } catch (...) {
    e.text = std::string();
    if (!reuse) entries_.pop_back();
    throw;
  }
  // Taken off the list only now, so a failure above leaves the id free for the next call.
  if (reuse) freeIds_.pop_back();
  e.holders = 1;
  return id;
}

void TextPool::release(Id id) noexcept {
  if (id == kEmpty || id > entries_.size()) return;
  Entry& e = entries_[id - 1];
  if (e.holders == 0 || --e.holders > 0) return;
  index_.erase(e.text);
  e.text = std::string();
  freeIds_.push_back(id);  // within the room acquire() reserved
}

const std::string& TextPool::text(Id id) const {
  if (id == kEmpty || id > entries_.size()) return emptyText;
  return entries_[id - 1].text;
}

void TextPool::clear() {
  index_.clear();
  freeIds_.clear();
  entries_.clear();
}

}  // namespace dataset
