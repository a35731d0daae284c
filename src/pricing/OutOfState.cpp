/*
 * Refills the promotion row from the product rows that share one reference code, and tells which
 * stores keep out-of-state prices. The check box picks both the query and the column prefix, and
 * each row's own code then decides which label and value fields it fills. The store test is
 * separate: it reads neither the window nor the database.
 */
#include "pricing/OutOfState.h"

#include "platform/ConversionMessages.h"

#include <stdexcept>
#include <string>

#include "db/Restart.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/Rounding.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// The stores that sell out of their state and keep its prices.
constexpr std::string_view kStoresWithOutOfStatePrices[] = {"ESTROVAL"};

constexpr bool everyOutOfStateStoreIsAStore() {
  for (std::string_view code : kStoresWithOutOfStatePrices)
    if (!stores::isStoreCode(code)) return false;
  return true;
}
static_assert(everyOutOfStateStoreIsAStore(), "an out-of-state row names a store code the registry does not hold");

constexpr const char* kSqlOutsideState =
    "select Codigo, Codigo_Referencia as CodRef, Lorandiva1, Lorandiva2, Lorandiva3, Lorandiva4 "
    "from Produtos where Codigo_Referencia = :CodRef";
constexpr const char* kSqlBravon =
    "select Codigo, Codigo_Referencia as CodRef, Bravon1, Bravon2, Bravon3, Bravon4 "
    "from Produtos where Codigo_Referencia = :CodRef";

// The reference code of lblCodigo ("1234567 "); text that is not a whole
// number is an error, as for any integer conversion of the window.
long long referenceCode(const std::string& caption) {
  // Outer spaces are trimmed first, because the length test below compares the digits read with
  // the whole text.
  const auto first = caption.find_first_not_of(' ');
  const auto last = caption.find_last_not_of(' ');
  const std::string text = first == std::string::npos ? "" : caption.substr(first, last - first + 1);
  std::size_t used = 0;
  long long code = 0;
  try {
    code = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoll stops at the first character that is no digit: "12a" gives used 2 against size 3 and is
  // refused. Empty text needs its own test, since there used and size are both 0.
  if (text.empty() || used != text.size()) throw std::invalid_argument(platform::notAnInteger(text));
  return code;
}

}  // namespace

void chForaClick(workspace::TFormPrincipal& w) {
  const bool fora = w.chFora->checked();
  // So that the query sees what others committed.
  db::restartForReading(w.Qry_Geral, w.Tra_Geral);

  auto& q = w.Qry_Geral;
  q.setSql(fora ? kSqlOutsideState : kSqlBravon);
  // A caption that is no whole number throws here, before the query opens, so the price fields
  // keep their values.
  q.param("CodRef").setInt(referenceCode(w.lblCodigo->caption()));
  q.open();
  // Builds the column name, such as Lorandiva1 or Bravon2, so the prefix must agree with the SQL
  // chosen above.
  auto price = [&q, fora](int level) {
    return q.field((fora ? "Lorandiva" : "Bravon") + std::to_string(level)).asDouble();
  };
  using stores::Family;
  for (; !q.eof(); q.next()) {
    const long long codigo = q.field("Codigo").asInt();
    const std::string text = std::to_string(codigo);
    if (stores::inFamily(codigo, Family::T50000)) {
      w.Label84->setCaption(text);
      // The only family whose level depends on the box: level 1 out of state, level 2 otherwise.
      writeField(w.eVlr50, fora ? price(1) : price(2));
    } else if (stores::inFamily(codigo, Family::T60000)) {
      w.Label90->setCaption(text);
      writeField(w.eVlr60, price(1));
      writeField(w.eVlr602, price(2));
    } else if (stores::inFamily(codigo, Family::T70000)) {
      w.Label106->setCaption(text);
      writeField(w.eVlr70, price(1));
    } else if (stores::inFamily(codigo, Family::T80000)) {
      w.Label118->setCaption(text);
      // The last branch has no upper limit: a code from the start of T90000 upwards lands here
      // unless an earlier family took it. Codes in no family are skipped.
      writeField(w.eVlr80, price(1));
    } else if (codigo >= stores::firstCode(Family::T90000)) {
      w.Label121->setCaption(text);
      writeField(w.eVlr90, price(1));
    }
  }
  q.close();
}

bool hasOutOfStatePrices(std::string_view store) {
  for (std::string_view code : kStoresWithOutOfStatePrices)
    if (code == store) return true;
  return false;
}

}  // namespace pricing
