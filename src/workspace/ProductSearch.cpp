#include "workspace/ProductSearch.h"

#include "db/Query.h"
#include "db/Restart.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"
#include "stores/ProductFamily.h"

namespace workspace {

namespace {

// Each word is looked for in the name, the maker and the code's digits;
// the texts are fixed, the words are the parameters palavra1 ... palavraN.
// The order is the name index's own expression (IX_PRODUTOS_NOME), so that
// the rows come from the index in order and the reading stops after FIRST;
// CODIGO + 0 keeps the primary key out of the plan.
std::string statementText(std::size_t words, std::size_t rows) {
  std::string sql = "SELECT FIRST " + std::to_string(rows) +
                    " P.CODIGO, P.NOME, P.FABRICANTE, P.ESTOQUE_ATUAL, P.BRAVON2 FROM PRODUTOS P WHERE "
                    "P.CODIGO + 0 BETWEEN :primeiro AND :ultimo";
  for (std::size_t i = 1; i <= words; ++i) {
    const std::string p = ":palavra" + std::to_string(i);
    sql += " AND (P.NOME COLLATE WIN_PTBR CONTAINING " + p + " OR P.FABRICANTE COLLATE WIN_PTBR CONTAINING " + p +
           " OR CAST(P.CODIGO AS VARCHAR(12)) CONTAINING " + p + ")";
  }
  return sql + " ORDER BY P.NOME COLLATE WIN_PTBR";
}

}  // namespace

std::string searchStatement(std::size_t words, std::size_t rows) { return statementText(words, rows); }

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
  db::restartForReading(query, query.transaction());
  query.setSql(statementText(words.size(), limit + 1));
  query.param("primeiro").setInt(stores::firstCode(stores::Family::Ordinary));
  query.param("ultimo").setInt(stores::lastCode(stores::Family::Ordinary));
  for (std::size_t i = 0; i < words.size(); ++i) query.param("palavra" + std::to_string(i + 1)).setString(words[i]);
  for (query.open(); !query.eof(); query.next()) {
    FoundProduct p;
    p.code = query.field(0).asInt();
    p.name = query.field(1).asString();
    p.maker = query.field(2).asString();
    p.stock = query.field(3).asInt();
    p.price30 = query.field(4).asDouble();
    result.rows.push_back(std::move(p));
  }
  query.close();
  if (result.rows.size() > limit) {
    result.rows.resize(limit);
    result.more = true;
  }
  return result;
}

}  // namespace workspace
