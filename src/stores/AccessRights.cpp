/*
 * Decides whether a user holds a right by reading Propriedade in the support database and looking
 * for the user's name in the VALOR text. Both checks do their reading inside withDatabase, restart
 * the transaction first and close the query before the connection goes back. They differ when no
 * row is found: CheckPermission refuses, VerificarPermissaoPromocoes allows.
 */
#include "stores/AccessRights.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Utf8.h"
#include "stores/DatabaseSwitch.h"

namespace stores {

namespace {

constexpr const char* kSqlRight = "select ID, VALOR from Propriedade where NOME = :NOME";

// Works on Unicode code points: the accented range 0xC0 to 0xFF without the multiplication and
// division signs (0xD7, 0xF7), and in the switch the letters that Windows-1252 keeps between 0x80
// and 0x9F but Unicode places above 0xFF.
bool letterOfCode(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  switch (c) {
    case 0x152: case 0x153: case 0x160: case 0x161: case 0x178: case 0x17D: case 0x17E: case 0x192:
      return true;
    default:
      return false;
  }
}

// Takes the -1 of anterior and nextChar as "no character", so the start and the end of the text
// bound a name just as punctuation does.
bool characterOfName(long c) {
  if (c < 0) return false;
  const auto ch = static_cast<char32_t>(c);
  return (ch >= U'0' && ch <= U'9') || ch == U'_' || letterOfCode(ch);
}

// The code point that ends just before byte `pos` (-1 at the start).
long anterior(std::string_view texto, size_t pos) {
  if (pos == 0) return -1;
  // Steps back over UTF-8 continuation bytes (10xxxxxx), three at most, to the byte that begins
  // the character.
  size_t startPos = pos - 1;
  while (startPos > 0 && pos - startPos < 4 && (static_cast<unsigned char>(texto[startPos]) & 0xC0) == 0x80) --startPos;
  size_t p = startPos;
  const long c = platform::decodeUtf8(texto, p);
  // If decoding does not end exactly at `pos`, the bytes before it are not one whole character and
  // count as a boundary.
  return p == pos ? c : -1;
}

// The code point that starts at byte `pos` (-1 at the end).
long nextChar(std::string_view texto, size_t pos) {
  if (pos >= texto.size()) return -1;
  return platform::decodeUtf8(texto, pos);
}

std::string forUtf8(std::u32string_view texto) {
  std::string r;
  for (char32_t c : texto) platform::appendUtf8(r, c);
  return r;
}

// 1-based position of the first `c`, 0 when absent.
long position(const std::u32string& texto, char32_t c) {
  const auto p = texto.find(c);
  return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

// A 1-based string copy, the way the rights text is cut: start below 1
// taken as 1, a count of 0 or less or a start past the end gives nothing,
// the count is cut at the end.
std::u32string copy(const std::u32string& texto, long startPos, long howMany) {
  if (startPos < 1) startPos = 1;
  const long textSize = static_cast<long>(texto.size());
  if (howMany <= 0 || startPos > textSize) return {};
  if (howMany > textSize - startPos + 1) howMany = textSize - startPos + 1;
  return texto.substr(static_cast<size_t>(startPos - 1), static_cast<size_t>(howMany));
}

// Runs after the connection has moved, so that the query that follows reads in a transaction begun
// on the new database.
void restart(db::Transaction& tra, db::Query& qry) {
  tra.abandon();
  tra.start();
  qry.close();
}

}  // namespace

bool NamesUser(std::string_view valor, std::string_view usuario) {
  if (usuario.empty()) return false;
  // A rejected occurrence does not end the search: for "ANA" in "MARIANA, ANA" the one at byte 4
  // follows an "I", and the one at byte 9 matches.
  for (size_t pos = valor.find(usuario); pos != std::string_view::npos; pos = valor.find(usuario, pos + 1)) {
    if (!characterOfName(anterior(valor, pos)) && !characterOfName(nextChar(valor, pos + usuario.size())))
      return true;
  }
  return false;
}

std::vector<std::string> PromotionsOfValue(std::string_view valor) {
  const std::u32string texto = platform::utf8CodePoints(valor);
  const long twoPoints = position(texto, U':');
  const long comma = position(texto, U',');
  // In "PROMOCOES: [77;132;450],DEMO" the ':' is character 10 and the ',' character 24: the copy
  // starts at 13 and takes 24 - 10 - 4 = 10 characters, "77;132;450". Without a comma the count is
  // negative and the part is empty.
  const std::u32string part = copy(texto, twoPoints + 3, comma - twoPoints - 4);

  std::vector<std::string> parts;
  std::u32string atual;
  char32_t quote = 0;  // the quote of a quoted piece while inside it
  auto closeNow = [&] {
    if (!atual.empty()) parts.push_back(forUtf8(atual));
    atual.clear();
  };
  for (char32_t c : part) {
    if (quote) {
      atual.push_back(c);
      if (c == quote) quote = 0;
    } else if (c == U';' || c == U'\r' || c == U'\n') {
      closeNow();
    } else {
      // A quote opens a quoted piece only as its first character; pieces are not trimmed, so after
      // a leading space it is plain text. An unclosed quote runs to the end of the part.
      if (atual.empty() && (c == U'\'' || c == U'"')) quote = c;
      atual.push_back(c);
    }
  }
  // The last piece has no separator after it to close it.
  closeNow();
  return parts;
}

bool CheckPermission(const RightsCheck& v, const std::string& nome) {
  bool allowed = false;
  withDatabase(v.connection, v.suporte, v.returned, [&] {
    restart(v.transaction, v.query);
    v.query.setSql(kSqlRight);
    v.query.param("NOME").setString(nome);
    v.query.open();
    for (; !v.query.eof(); v.query.next()) {
      if (NamesUser(v.query.field("VALOR").asString(), v.usuario)) {
        // The first row naming the user decides, even when its ID is 0 or less; later rows are not
        // consulted.
        allowed = v.query.field("ID").asInt() > 0;
        break;
      }
    }
    v.query.close();
  });
  return allowed;
}

bool VerificarPermissaoPromocoes(const RightsCheck& v, std::vector<std::string>& protectedOnes) {
  bool allowed = true;
  withDatabase(v.connection, v.suporte, v.returned, [&] {
    restart(v.transaction, v.query);
    v.query.setSql(kSqlRight);
    v.query.param("NOME").setString("PERMISSAO_CALCULO_PROMOCOES");
    v.query.open();
    if (!v.query.eof()) {
      const std::string valor = v.query.field("VALOR").asString();
      // The list is replaced whether or not the user is named, so a refused user's caller still
      // learns which promotions are protected.
      protectedOnes = PromotionsOfValue(valor);
      allowed = NamesUser(valor, v.usuario);
    }
    v.query.close();
  });
  return allowed;
}

}  // namespace stores
