#include "workspace/ProductSearch.h"

#include <algorithm>
#include <set>

#include "db/Query.h"
#include "db/Restart.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"
#include "stores/ProductFamily.h"

namespace workspace {

namespace {

// The column whose index gives the first word's prefix, and the order it
// is read in (the index's own expression, so that the rows come from the
// index in order and the reading stops after FIRST).
struct PrefixColumn {
  const char* condition;
  const char* order;
};

constexpr PrefixColumn kByName{"P.NOME COLLATE WIN_PTBR STARTING WITH :prefixo",
                               "P.NOME COLLATE WIN_PTBR"};
constexpr PrefixColumn kByMaker{"P.FABRICANTE COLLATE WIN_PTBR STARTING WITH :prefixo",
                                "P.FABRICANTE COLLATE WIN_PTBR"};

// The statement for a prefix column and a count of further words; the
// texts are fixed, the words are the parameters palavra1 ... palavraN.
// CODIGO + 0 keeps the primary key out of the plan: the prefix's index
// reads fewer rows than the whole ordinary range.
std::string statementText(const PrefixColumn& column, std::size_t furtherWords, std::size_t rows) {
  std::string sql = "SELECT FIRST " + std::to_string(rows) +
                    " P.CODIGO, P.NOME, P.FABRICANTE, P.ESTOQUE_ATUAL, P.BRAVON2 FROM PRODUTOS P WHERE " +
                    column.condition + " AND P.CODIGO + 0 BETWEEN :primeiro AND :ultimo";
  for (std::size_t i = 1; i <= furtherWords; ++i) {
    const std::string p = ":palavra" + std::to_string(i);
    sql += " AND (P.NOME COLLATE WIN_PTBR CONTAINING " + p + " OR P.FABRICANTE COLLATE WIN_PTBR CONTAINING " + p +
           ")";
  }
  return sql + " ORDER BY " + column.order;
}

void readRows(db::Query& query, const PrefixColumn& column, const std::vector<std::string>& words, std::size_t rows,
              std::vector<FoundProduct>& out) {
  db::restartForReading(query, query.transaction());
  query.setSql(statementText(column, words.size() - 1, rows));
  query.param("prefixo").setString(words.front());
  query.param("primeiro").setInt(stores::firstCode(stores::Family::Ordinary));
  query.param("ultimo").setInt(stores::lastCode(stores::Family::Ordinary));
  for (std::size_t i = 1; i < words.size(); ++i) query.param("palavra" + std::to_string(i)).setString(words[i]);
  for (query.open(); !query.eof(); query.next()) {
    FoundProduct p;
    p.code = query.field(0).asInt();
    p.name = query.field(1).asString();
    p.maker = query.field(2).asString();
    p.stock = query.field(3).asInt();
    p.price30 = query.field(4).asDouble();
    out.push_back(std::move(p));
  }
  query.close();
}

}  // namespace

std::string searchStatement(SearchColumn column, std::size_t furtherWords, std::size_t rows) {
  return statementText(column == SearchColumn::Name ? kByName : kByMaker, furtherWords, rows);
}

std::vector<std::string> searchWords(const std::string& typed) {
  std::vector<std::string> words;
  std::string word;
  std::size_t length = 0;
  auto endWord = [&] {
    if (word.empty()) return;
    if (words.size() < kSearchWords) {
      words.push_back(word);
    } else {
      // Beyond the last word the text is one more part of it.
      std::string& last = words.back();
      if (platform::utf8Length(last) < kSearchWordLength) last += ' ';
      last += word;
      last = std::string(platform::utf8Prefix(last, kSearchWordLength));
    }
    word.clear();
    length = 0;
  };
  platform::forEachCodePoint(typed, [&](long c) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0) {
      endWord();
      return;
    }
    if (c < 0x20 || platform::unicodeToCp1252(static_cast<char32_t>(c)) < 0 || length >= kSearchWordLength) return;
    platform::appendUtf8(word, static_cast<char32_t>(c));
    ++length;
  });
  endWord();
  return words;
}

ProductSearchResult searchProducts(db::Query& query, const std::vector<std::string>& words, std::size_t limit) {
  ProductSearchResult result;
  if (words.empty() || limit == 0) return result;
  std::vector<FoundProduct> byName, byMaker;
  readRows(query, kByName, words, limit + 1, byName);
  readRows(query, kByMaker, words, limit + 1, byMaker);
  result.more = byName.size() > limit || byMaker.size() > limit;
  std::set<long long> listed;
  for (auto* part : {&byName, &byMaker})
    for (FoundProduct& p : *part)
      if (listed.insert(p.code).second) result.rows.push_back(std::move(p));
  std::sort(result.rows.begin(), result.rows.end(), [](const FoundProduct& a, const FoundProduct& b) {
    return a.name != b.name ? a.name < b.name : a.code < b.code;
  });
  if (result.rows.size() > limit) {
    result.rows.resize(limit);
    result.more = true;
  }
  return result;
}

}  // namespace workspace
