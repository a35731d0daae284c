#pragma once
// ":name" parameters of a statement text turned into the positional "?" the
// client takes. Names are upper-cased; ":name" inside string literals
// ('...', q'{...}'), quoted identifiers ("...") and comments (-- and /* */)
// is left alone, and so is "::" or a ':' not followed by a name character
// (letter, digit, '_', '$').
#include <memory>
#include <string>
#include <vector>

namespace db {

// The result of translating ":name" parameters to positional "?".
struct TranslatedSql {
  std::string sql;                  // with "?" in place of each parameter
  std::vector<std::string> names;   // upper-cased name for each "?", in order
};
TranslatedSql translateNamedParams(const std::string& sql);

// A statement text with its parameters laid out once: the translated text,
// each distinct name once (in order of first appearance), and for each "?"
// the index of its name.
struct ParamLayout {
  std::string sql;
  std::vector<std::string> names;
  std::vector<std::size_t> positions;
};

// The layout of `sql`, translated the first time a text is seen and shared
// afterwards (the same text set again, by any query of any thread, is not
// translated again). Never null.
std::shared_ptr<const ParamLayout> paramLayout(const std::string& sql);

}  // namespace db
