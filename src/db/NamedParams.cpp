#include "db/NamedParams.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

namespace db {

namespace {

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Index just past the end of a quoted run starting at `start` (the opening
// quote); a doubled quote inside stays inside. An unclosed run ends the text.
size_t skipQuoted(const std::string& sql, size_t start) {
  const char quote = sql[start];
  size_t i = start + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

// Firebird's alternative string literal q'<text>' with a delimiter of choice
// ((), [], {}, <> pair up). `start` is at the q; returns the end, or 0 when
// this is not such a literal.
size_t skipQString(const std::string& sql, size_t start) {
  if (start + 2 >= sql.size() || sql[start + 1] != '\'') return 0;
  if (start > 0 && isNameChar(sql[start - 1])) return 0;
  const char open = sql[start + 2];
  if (open == ' ' || open == '\t' || open == '\r' || open == '\n') return 0;
  const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : open;
  for (size_t i = start + 3; i + 1 < sql.size(); ++i)
    if (sql[i] == close && sql[i + 1] == '\'') return i + 2;
  return sql.size();
}

}  // namespace

TranslatedSql translateNamedParams(const std::string& sql) {
  TranslatedSql out;
  out.sql.reserve(sql.size());
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    size_t end = i;
    if (c == '\'' || c == '"') {
      end = skipQuoted(sql, i);
    } else if ((c == 'q' || c == 'Q') && (end = skipQString(sql, i)) != 0) {
    } else if (c == '-' && next == '-') {
      end = sql.find('\n', i);
      end = end == std::string::npos ? sql.size() : end;
    } else if (c == '/' && next == '*') {
      end = sql.find("*/", i + 2);
      end = end == std::string::npos ? sql.size() : end + 2;
    } else if (c == ':' && next == ':') {
      end = i + 2;
    } else if (c == ':' && isNameChar(next)) {
      size_t j = i + 1;
      while (j < sql.size() && isNameChar(sql[j])) ++j;
      std::string name = sql.substr(i + 1, j - i - 1);
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.names.push_back(std::move(name));
      out.sql += '?';
      i = j;
      continue;
    } else {
      end = i + 1;
    }
    out.sql.append(sql, i, end - i);
    i = end;
  }
  return out;
}

namespace {

ParamLayout layOut(const std::string& sql) {
  TranslatedSql translated = translateNamedParams(sql);
  ParamLayout layout;
  layout.sql = std::move(translated.sql);
  for (std::string& name : translated.names) {
    const auto it = std::find(layout.names.begin(), layout.names.end(), name);
    layout.positions.push_back(static_cast<size_t>(it - layout.names.begin()));
    if (it == layout.names.end()) layout.names.push_back(std::move(name));
  }
  return layout;
}

// The layouts of the texts seen so far. The program sets a few hundred
// distinct texts at most; should texts be built with values inside them,
// the memo is emptied when it grows past its bound (layouts in use stay with
// their queries).
struct LayoutMemo {
  static constexpr size_t kMaxTexts = 2048;
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const ParamLayout>> byText;
};

LayoutMemo& memo() {
  static LayoutMemo* const instance = new LayoutMemo;  // outlives every query
  return *instance;
}

}  // namespace

std::shared_ptr<const ParamLayout> paramLayout(const std::string& sql) {
  LayoutMemo& m = memo();
  {
    std::lock_guard lock(m.mutex);
    const auto it = m.byText.find(sql);
    if (it != m.byText.end()) return it->second;
  }
  auto layout = std::make_shared<const ParamLayout>(layOut(sql));
  std::lock_guard lock(m.mutex);
  if (m.byText.size() >= LayoutMemo::kMaxTexts) m.byText.clear();
  return m.byText.emplace(sql, std::move(layout)).first->second;
}

}  // namespace db
