#pragma once
// The four named rights of the support database's table Propriedade, matched
// against the user the host passed (UsuarioAtual). Each check switches the
// connection to the support database and back to BancoRetorno, in every
// case, before it returns or passes an error on.
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Database;
class Query;
class Transaction;
}  // namespace db

namespace stores {

// What a check reads with: the window's connection and a transaction and
// query pair of it, the user the host passed, the support database to read
// and the database to return to.
struct RightsCheck {
  db::Database& connection;
  db::Transaction& transaction;
  db::Query& query;
  const std::string& usuario;   // UsuarioAtual
  const std::string& suporte;   // the support database
  const std::string& returned;   // BancoRetorno
};

// Whether `valor` names `usuario` as a whole name: an occurrence of the user
// name, compared literally and case-sensitively (no character of it is
// special, so "A%B" or "A_B" match only themselves), that is neither directly
// preceded nor directly followed by a letter, a digit or an underscore. The
// letters are those of the databases' code page (Windows-1252), accented ones
// included. An empty user name names nobody.
//   NamesUser("[ANA, BETO]", "ANA") -> true
//   NamesUser("MARIANA", "ANA")     -> false
bool NamesUser(std::string_view valor, std::string_view usuario);

// The protected promotion numbers of a PERMISSAO_CALCULO_PROMOCOES value.
// The list is the part from three characters after the first ':' up to two
// characters before the first ',' (length: position of ',' minus position of
// ':' minus 4, counted in characters, 1-based, 0 for a missing character),
// taken as a 1-based string copy: a length of 0 or less, or a
// start past the end, gives nothing; a length past the end stops at the end.
// The part is split at ';' and at line breaks; empty pieces are dropped; a
// piece that starts with a single or double quote runs to its closing quote
// across ';' and keeps its quotes.
//   "PROMOCOES: [77;132;450],DEMO" -> {"77", "132", "450"}
//   "PROMOCOES: [77;132]"          -> {} (no comma)
std::vector<std::string> PromotionsOfValue(std::string_view valor);

// The matching check of PERMISSAO_CALCULO, PERMISSAO_CALCULO_50000 and
// PERMISSAO_CALCULO_NEGATIVO (`nome`): true when the first row of that name
// whose VALOR names the user has an ID greater than 0. Throws db::DbError
// (support database unreachable, table missing) after the connection is
// back on the return database.
bool CheckPermission(const RightsCheck& rightsCheck, const std::string& nome);

// PERMISSAO_CALCULO_PROMOCOES: with a row, replaces `protegidas`
// (PromocoesProtegidas) by the list of the first row's value and is true when
// that value names the user; without a row, true, and the list stays as it
// was. Errors as above.
bool VerificarPermissaoPromocoes(const RightsCheck& rightsCheck, std::vector<std::string>& protectedOnes);

}  // namespace stores
