#pragma once
// The product search of the code field: ordinary products whose name or
// maker begins with the first word typed and holds every other word, read
// from the database the window's connection is on (the window's store), in
// name order.
//
// Words are compared without regard to case or accents (the Portuguese
// collation WIN_PTBR): "câmara" finds "CAMARA AR ...". The first word is
// looked up as a prefix through the indexes on the name and on the maker
// (IX_PRODUTOS_NOME, IX_PRODUTOS_FABRICANTE), each read in its own order and
// stopped after the rows wanted; the other words filter what the prefix
// found. The typed text never becomes part of a statement: each word is a
// parameter.
#include <string>
#include <vector>

namespace db {
class Query;
}

namespace workspace {

struct FoundProduct {
  long long code = 0;
  std::string name, maker;
  long long stock = 0;
  double price30 = 0;  // Bravon2: the "30 dias" price at the store
};

struct ProductSearchResult {
  std::vector<FoundProduct> rows;  // by name, then code; at most the limit
  bool more = false;               // more products match than are listed
};

// The most words a search takes; further words belong to the last one.
inline constexpr std::size_t kSearchWords = 5;
// The longest word compared (the maker column's width).
inline constexpr std::size_t kSearchWordLength = 40;

// The typed text as the words of a search: split at blanks, characters the
// database's character set (Windows-1252) cannot hold dropped, each word cut
// to kSearchWordLength characters, at most kSearchWords words.
std::vector<std::string> searchWords(const std::string& typed);

// The column whose index gives the first word's prefix.
enum class SearchColumn { Name, Maker };
// The statement of one column's half of a search with `furtherWords` words
// after the first, reading at most `rows` rows (the benchmark shows its plan).
std::string searchStatement(SearchColumn column, std::size_t furtherWords, std::size_t rows);

// Runs the search on `query` (its transaction on the window's connection,
// restarted for reading before each statement). No words: no rows, nothing
// read. Throws db::DbError.
ProductSearchResult searchProducts(db::Query& query, const std::vector<std::string>& words, std::size_t limit = 50);

}  // namespace workspace
