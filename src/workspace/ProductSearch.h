#pragma once
// The product search of the code field: ordinary products that hold every
// word typed, in any order, each word anywhere in the name, in the maker or
// in the code ("cg 160", "ferroni kit", "34567"), read from the database the
// window's connection is on (the window's store), in name order.
//
// Words are compared without regard to case or accents (the Portuguese
// collation WIN_PTBR): "câmara" finds "CAMARA AR ...", "pistao" finds
// "PISTÃO". A word may stand in the middle of the name, so no index gives
// the rows: the ordinary range is read in the name index's order and the
// reading stops after the rows wanted. The typed text never becomes part of
// a statement: each word is a parameter.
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

// What the search window says under its text field.
inline constexpr const char* kSearchRule =
    "Palavras do nome ou do fabricante em qualquer ordem, ou o código ou parte dele; maiúsculas e acentos não "
    "importam.";

// The statement of a search for `words` words, reading at most `rows` rows
// (the benchmark shows its plan).
std::string searchStatement(std::size_t words, std::size_t rows);

// Runs the search on `query` (its transaction on the window's connection,
// restarted for reading before each statement). No words: no rows, nothing
// read. Throws db::DbError.
ProductSearchResult searchProducts(db::Query& query, const std::vector<std::string>& words, std::size_t limit = 50);

}  // namespace workspace
