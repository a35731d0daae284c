#pragma once
// The calculations of one product code at one store, as the store's database
// keeps them: log_calculo holds a line for every calculation (who and when),
// Calculo the values of the last one only (one row per code, replaced at
// every save). The history is the log's lines, newest first; the line the
// Calculo row belongs to carries its values, the others none. That line is
// the one of the row's user on the row's day nearest to the row's time (the
// ERP stamps the log itself, so the two times need not be equal); a Calculo
// row without such a line is listed on its own, at its date and time.
#include <optional>
#include <string>
#include <vector>

#include "platform/Date.h"

namespace db {
class Query;
class Transaction;
}  // namespace db

namespace workspace {

// What the Calculo row keeps of a calculation.
struct CalculationValues {
  double noteFiscal = 0, pedido = 0;           // Nota_Fiscal, Pedido
  double ipi = 0, freight = 0, icmsInput = 0;  // IPI, Frete, ICM_Entrada (rates)
  double valueFactory = 0;                     // Valor_Fabrica
  double custo = 0;                            // Custo_Saida
  double prices[6] = {};  // Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2
  double lucro = 0;       // Lucro
  bool operator==(const CalculationValues&) const = default;
};

struct CalculationEntry {
  platform::DateTime when;
  std::string user;
  std::optional<CalculationValues> values;  // none: the store kept only who and when
  // What made it, for a row of our own price history (PriceHistory.h):
  // "Gravação", "Lote" or "Desfeito"; "" for the ERP's log and Calculo.
  std::string origin = {};
  bool operator==(const CalculationEntry&) const = default;
};

// The Calculo row of a code, as read.
struct SavedCalculation {
  platform::DateTime when;  // Data and Hora
  std::string user;         // Usuario
  CalculationValues values;
};

// Puts the Calculo row's values on its log line (see the header comment).
// `log` is newest first; so is the result.
std::vector<CalculationEntry> mergeCalculationHistory(std::vector<CalculationEntry> log,
                                                      const std::optional<SavedCalculation>& saved);

// Reads the history of `codigo` from the database the pair's connection is
// on, newest first; nothing is written. An unknown code gives an empty
// history. Throws db::DbError.
std::vector<CalculationEntry> readCalculationHistory(db::Query& q, db::Transaction& t, long long codigo);

}  // namespace workspace
