/*
 * Reads one product's log lines and its single saved row through the same query, one statement
 * after the other, then joins them in memory. The joining step touches no database and relies on
 * the log arriving newest first, which the log statement's descending order provides. It changes
 * at most one line or adds one.
 */
#include "workspace/CalculationHistory.h"

#include <algorithm>
#include <cstdlib>

#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "platform/AsciiCase.h"

namespace workspace {

namespace {

constexpr const char* kLogOfCode =
    "select usuario, data_hora from log_calculo where codigo = :codigo order by data_hora desc";

constexpr const char* kCalculationOfCode =
    "select Data, Hora, Usuario, Nota_Fiscal, Pedido, IPI, Frete, ICM_Entrada, Valor_Fabrica, Custo_Saida, "
    "Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2, Lucro "
    "from Calculo where Codigo = :codigo";

// 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
long long millisecondOfDay(const platform::DateTime& t) {
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

}  // namespace

std::vector<CalculationEntry> mergeCalculationHistory(std::vector<CalculationEntry> log,
                                                      const std::optional<SavedCalculation>& saved) {
  if (!saved) return log;
  CalculationEntry* own = nullptr;
  long long nearest = 0;
  for (CalculationEntry& line : log) {
    // Only lines of the same day pass, so comparing times of day is enough below; a line at 23:59
    // never matches a row saved at 00:01 the next day.
    if (line.when.date != saved->when.date || !platform::sameAsciiText(line.user, saved->user)) continue;
    const long long distance = std::llabs(millisecondOfDay(line.when) - millisecondOfDay(saved->when));
    // The strict comparison keeps the first of two equally near lines, the newer one: for a row at
    // 10:00, 10:05 wins over 09:55.
    if (!own || distance < nearest) {
      own = &line;
      nearest = distance;
    }
  }
  if (own) {
    own->values = saved->values;
    return log;
  }
  CalculationEntry alone{saved->when, saved->user, saved->values, {}};
  // The first strictly older line; without one, or with an empty log, the entry goes at the end.
  const auto at = std::find_if(log.begin(), log.end(), [&](const CalculationEntry& e) { return e.when < alone.when; });
  log.insert(at, std::move(alone));
  return log;
}

std::vector<CalculationEntry> readCalculationHistory(db::Query& q, db::Transaction& t, long long codigo) {
  db::restartForReading(q, t);
  q.setSql(kLogOfCode);
  q.param("codigo").setInt(codigo);
  q.open();
  std::vector<CalculationEntry> log;
  for (; !q.eof(); q.next()) log.push_back({q.field("data_hora").asDateTime(), q.field("usuario").asString(), {}, {}});
  q.close();

  q.setSql(kCalculationOfCode);
  q.param("codigo").setInt(codigo);
  q.open();
  std::optional<SavedCalculation> saved;
  if (!q.eof()) {
    auto F = [&q](const char* nome) { return q.field(nome).asDouble(); };
    SavedCalculation s;
    s.when = q.field("Hora").asDateTime();
    // The day comes from Data, whatever date Hora carries, because the merge compares days.
    s.when.date = q.field("Data").asDate();
    s.user = q.field("Usuario").asString();
    CalculationValues& v = s.values;
    v.noteFiscal = F("Nota_Fiscal");
    v.pedido = F("Pedido");
    v.ipi = F("IPI");
    v.freight = F("Frete");
    v.icmsInput = F("ICM_Entrada");
    v.valueFactory = F("Valor_Fabrica");
    v.custo = F("Custo_Saida");
    const char* const prices[] = {"Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd", "Vlr_BALCAO1", "Vlr_BALCAO2"};
    for (int i = 0; i < 6; ++i) v.prices[i] = F(prices[i]);
    v.lucro = F("Lucro");
    saved = s;
  }
  q.close();
  return mergeCalculationHistory(std::move(log), saved);
}

}  // namespace workspace
