#pragma once
// The distinct texts of a row store, each held once however many cells hold
// it, with a count of those cells. A long list repeats its store, marks and
// flags on every row; pooled, each costs one id per cell.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dataset {

class TextPool {
 public:
  using Id = std::uint32_t;
  // The empty text: it takes no entry and is never counted.
  static constexpr Id kEmpty = 0;

  TextPool() = default;
  // A copy keeps the ids of the original.
  TextPool(const TextPool& other);
  TextPool& operator=(const TextPool& other);
  TextPool(TextPool&&) = default;
  TextPool& operator=(TextPool&&) = default;
  ~TextPool() = default;

  // The id of `text`, held once more: the id of the entry that holds it
  // already, else a new entry (reusing a freed id).
  Id acquire(std::string_view text);
  // One holder of `id` less; the entry is freed with its last holder.
  // kEmpty is not an error: nothing happens.
  void release(Id id) noexcept;
  // The text of an id that is held (kEmpty gives "").
  const std::string& text(Id id) const;
  // How many distinct non-empty texts are held.
  std::size_t size() const { return index_.size(); }
  // Drops every entry; every id given before is void.
  void clear();

 private:
  struct Entry {
    std::string text;
    std::uint32_t holders = 0;
  };
  void rebuildIndex();

  // Entry of id n at n - 1. A deque keeps its elements in place as it
  // grows, so the index's views into their texts stay valid (and a move
  // keeps them too).
  std::deque<Entry> entries_;
  std::vector<Id> freeIds_;
  std::unordered_map<std::string_view, Id> index_;
};

}  // namespace dataset
