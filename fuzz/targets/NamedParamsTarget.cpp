// Statement texts with ":name" parameters: the translation never fails,
// every name it takes is a non-empty run of name characters in upper case,
// each becomes one "?", and a translated text holds no parameter left.
#include <algorithm>
#include <cctype>

#include "Check.h"
#include "db/Query.h"

namespace fuzz {

void namedParams(std::string_view bytes) {
  const std::string sql(bytes);
  const db::TranslatedSql t = db::translateNamedParams(sql);
  const auto colons = static_cast<std::size_t>(std::count(sql.begin(), sql.end(), ':'));
  check(t.names.size() <= colons, "more parameters than colons in " + shown(sql));
  for (const std::string& name : t.names) {
    check(!name.empty(), "an empty parameter name in " + shown(sql));
    for (const char c : name) {
      const auto u = static_cast<unsigned char>(c);
      check((std::isalnum(u) || c == '_' || c == '$') && !std::islower(u),
            "parameter name \"" + shown(name) + "\" in " + shown(sql));
    }
  }
  // Each name of n characters plus its colon became one "?".
  std::size_t removed = 0;
  for (const std::string& name : t.names) removed += name.size();
  check(t.sql.size() == sql.size() - removed, "the text around the parameters changed in " + shown(sql));
  const auto before = static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '?'));
  const auto after = static_cast<std::size_t>(std::count(t.sql.begin(), t.sql.end(), '?'));
  check(after == before + t.names.size(), "a parameter did not become one \"?\" in " + shown(sql));
  check(db::translateNamedParams(t.sql).names.empty(),
        "the translated text still holds a parameter: " + shown(t.sql));
}

}  // namespace fuzz
