#pragma once
// The price history of our own in each store database: the ERP keeps only
// the last calculation of a code (Calculo) and who calculated it when
// (log_calculo), so every save, batch row and undo appends here the values
// it left in the product row and its calculation record, with who, when and
// what made it (persist/PriceHistoryAppend.h writes; this file defines the
// table and reads it). "Histórico" lists it and draws cost and 30-day price
// over time; the header names the last undo.
//
// The table is made by the plug-in where it is missing (with its index, and
// granted to every user of the database, as the ERP's own tables are); a
// database that refuses keeps the history of log_calculo, and the window
// says why.
#include <optional>
#include <string>
#include <vector>

#include "platform/Date.h"
#include "workspace/CalculationHistory.h"

namespace db {
class Database;
class Query;
class Transaction;
}  // namespace db

namespace workspace {

inline constexpr const char* kPriceHistoryTable = "PRELVANTO_HISTORY";

// What made a history row; stored as its code ("SAVE", "BATCH", "UNDO"),
// shown by its caption ("Gravação", "Lote", "Desfeito").
enum class HistoryOrigin { Save, Batch, Undo };
const char* historyOriginCode(HistoryOrigin origin);
const char* historyOriginCaption(HistoryOrigin origin);
std::optional<HistoryOrigin> historyOriginOf(const std::string& code);

// The statement that counts the table's rows in the database's catalogue
// (1 when it is there, 0 when not).
inline constexpr const char* kPriceHistoryThere =
    "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PRELVANTO_HISTORY'";

// Makes the table on the database `db` is connected to when it is not
// there. Returns "" when the table is there afterwards, else why not (the
// database's message). Never throws.
std::string preparePriceHistory(db::Database& db);

// The history of `code`, newest first, from the database the pair's
// connection is on. Throws db::DbError (a missing table too).
std::vector<CalculationEntry> readPriceHistory(db::Query& q, db::Transaction& t, long long code);

// The newest history row of `code`, when the table is there and holds one.
// Never throws: a database without the table has none.
std::optional<CalculationEntry> latestPriceHistory(db::Query& q, db::Transaction& t, long long code);

}  // namespace workspace
