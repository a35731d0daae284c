/*
 * Decides whether an undo may go ahead, from its header, its blocks and the rows now in the
 * database. checkUndoTarget compares the header with the store at hand; UndoFileChecker takes one
 * block at a time and throws at the first thing it refuses. It keeps column names by table and
 * gathers deleted codes across calls, so deleted() is to be read after the last check(). The two
 * undoTouches functions search an UndoSource for rows that need a special right. Nothing here
 * writes to the database.
 */
#include "persist/UndoChecks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/UndoStatements.h"
#include "stores/ProductFamily.h"
#include "stores/SharedDatabases.h"
#include "ui/Controls.h"

namespace persist {

namespace {

const ColumnValue* find(const std::vector<ColumnValue>& row, const std::string& column) {
  return findColumn(row, column);
}

// Whether two database names name one database, however written.
bool sameDatabase(const std::string& a, const std::string& b) {
  // Equal text settles it without working out identities; an empty first name matches only an
  // empty second one.
  return a == b || (!a.empty() && stores::databaseIdentity(a) == stores::databaseIdentity(b));
}

// The column prefix tells a price, and the prefixes differ by table: VLR_ counts in CALCULO but
// not in PRODUTOS.
bool isPrice(const std::string& table, const std::string& column) {
  if (table == "PRODUTOS") return column.rfind("BRAVON", 0) == 0;
  if (table == "CALCULO") return column.rfind("VLR_", 0) == 0;
  if (table == "TABELA") return column.rfind("VALOR", 0) == 0;
  return false;
}

// The largest amount a money field of the window holds (13 whole digits
// and two decimals) and the largest whole number a whole-number field
// holds (9 digits).
const double kLargestAmount = std::pow(10.0, ui::NumericEdit::kSignificantDigits - 2) - 0.01;
const long long kLargestWholeNumber =
    static_cast<long long>(std::pow(10.0, ui::NumericEdit::kIntegerDigits)) - 1;

}  // namespace

// What a run over a file's list may write on the database at hand.
class UndoFileChecker::Impl {
 public:
  Impl(db::Transaction& t, const std::string& file)
      : file_(file), reference_(t), codes_(t), columns_(t), product_(t) {
    product_.setSql("SELECT CODIGO FROM PRODUTOS WHERE CODIGO = :codigo");
    reference_.setSql(kReferenceOfCode);
    codes_.setSql(kCodesOfReference);
    // Firebird keeps these names padded with blanks; without TRIM a padded name would not equal
    // the column name in a block.
    columns_.setSql(
        "SELECT TRIM(RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :tabela");
  }

  void check(const RowBlock& b) {
    const std::set<long long> keys = keysOf(b.code);
    auto refuser = [&](const std::string& table, long long key) {
      // table and key are copied because the returned lambda outlives the parameters of refuser;
      // the block is held by reference and lives until check() returns.
      return [&, table, key](const std::string& why) {
        throw UndoError("O arquivo " + file_ + " não pode ser de uma execução em lote (linha " +
                        std::to_string(b.number) + " da lista, código " + std::to_string(b.code) + ", tabela " +
                        table + ", chave " + std::to_string(key) + "): " + why + "; nada foi desfeito");
      };
    };
    auto checkValues = [&](const std::string& table, const std::vector<ColumnValue>& row, const auto& refuse) {
      for (const ColumnValue& v : row) {
        if (!v.isNull && v.type == db::Field::Type::Int && (v.i > kLargestWholeNumber || v.i < -kLargestWholeNumber))
          refuse("o valor " + v.text() + " da coluna " + v.column + " não cabe num campo da janela");
        if (v.isNull || v.type != db::Field::Type::Double) continue;
        // NaN compares false with any limit, so isfinite has to be asked separately.
        if (!std::isfinite(v.d) || std::fabs(v.d) > kLargestAmount)
          refuse("o valor " + v.text() + " da coluna " + v.column + " não cabe num campo da janela");
        if (v.d < 0 && isPrice(table, v.column)) refuse("preço negativo na coluna " + v.column);
      }
    };
    for (const StoodRow& r : b.stood) {
      // undoTable is dereferenced untested: parseStood and parseChange have already refused a
      // table it does not know.
      const UndoTable& t = *undoTable(r.table);
      const auto refuse = refuser(r.table, r.key);
      if (!keys.count(r.key) && !(r.table == std::string("TABELA") && r.exists && purgedRow(r.values)) &&
          !deletedSince(r.key))
        refuse("a execução não grava essa chave");
      // The names come from the database as it is now, so a column dropped since the run is
      // refused. The key column passes because a stood row carries it.
      const std::set<std::string>& existing = columnsOf(t.table);
      for (const ColumnValue& v : r.values)
        if (!existing.count(v.column) || (v.column != t.key && !runWritesColumn(t, v.column)))
          refuse("a execução não grava a coluna " + v.column);
      checkValues(r.table, r.values, refuse);
    }
    for (const RowChange& c : b.changes) {
      const UndoTable& t = *undoTable(c.table);
      const auto refuse = refuser(c.table, c.key);
      const bool purged = c.kind == ChangeKind::Removed && c.table == std::string("TABELA") && purgedRow(c.before);
      if (!keys.count(c.key) && !purged && !deletedSince(c.key)) refuse("a execução não grava essa chave");
      if (c.kind == ChangeKind::Made && !t.rowsMade) refuse("a execução não cria linhas nessa tabela");
      if (c.kind == ChangeKind::Removed && !t.rowsRemoved) refuse("a execução não apaga linhas nessa tabela");
      const std::set<std::string>& existing = columnsOf(t.table);
      if (c.kind == ChangeKind::Changed) {
        for (const ColumnValue& v : c.before) {
          // Testing the names in before covers after too, as parseChange insists on the same name
          // in both halves of a pair.
          if (!runWritesColumn(t, v.column) || !existing.count(v.column))
            refuse("a execução não grava a coluna " + v.column);
        }
        if (c.before.empty()) refuse("mudança sem colunas");
      } else {
        const auto& row = c.kind == ChangeKind::Made ? c.after : c.before;
        for (const ColumnValue& v : row)
          if (!existing.count(v.column)) refuse("a tabela não tem a coluna " + v.column);
        const ColumnValue* k = find(row, t.key);
        // The row has to carry the key its line names: a line for key 100 with 200 in the key
        // column would be judged by one code and hold another.
        if (!k || k->isNull || k->i != c.key) refuse("a linha não traz a sua chave");
      }
      // Just the old values are measured, as they are what an undo puts back; a made row has none.
      checkValues(c.table, c.before, refuse);
    }
  }

 // Codes whose product row is gone: nothing of theirs is written back.
  const std::set<long long>& deleted() const { return deleted_; }

 private:
  // Whether `code` has no product row now (deleted since the run, which
  // cannot be told from a key the run never wrote): taken as deleted.
  bool deletedSince(long long code) {
    product_.param("codigo").setInt(code);
    product_.open();
    const bool gone = product_.eof();
    product_.close();
    if (gone) deleted_.insert(code);
    return gone;
  }
  static bool purgedRow(const std::vector<ColumnValue>& row) {
    const ColumnValue* p = find(row, "PROMOCAO");
    return p && !p->isNull && purgedPromotion(p->s);
  }
  // Gives the code itself and, when it has a reference product, the codes listed for that
  // reference. Without a reference row the code stands alone.
  std::set<long long> keysOf(long long code) {
    std::set<long long> keys{code};
    reference_.param("codigo").setInt(code);
    reference_.open();
    if (!reference_.eof()) {
      const long long r = reference_.field("CODIGO_REFERENCIA").asInt();
      reference_.close();
      codes_.param("referencia").setInt(r);
      for (codes_.open(); !codes_.eof(); codes_.next()) keys.insert(codes_.field("CODIGO").asInt());
      codes_.close();
    }
    reference_.close();
    return keys;
  }
  // Each table is looked up in the system catalogue once and then served from the map. References
  // into a std::map survive later insertions, so the one a caller holds stays valid. A table the
  // database lacks gives an empty set, which makes check() refuse its columns.
  const std::set<std::string>& columnsOf(const std::string& table) {
    auto it = tableColumns_.find(table);
    if (it != tableColumns_.end()) return it->second;
    std::set<std::string>& out = tableColumns_[table];
    columns_.param("tabela").setString(table);
    for (columns_.open(); !columns_.eof(); columns_.next()) out.insert(columns_.field("NOME").asString());
    columns_.close();
    return out;
  }

  std::string file_;
  db::Query reference_, codes_, columns_, product_;
  std::map<std::string, std::set<std::string>> tableColumns_;
  std::set<long long> deleted_;
};

UndoFileChecker::UndoFileChecker(db::Transaction& t, const std::string& file)
    : impl_(std::make_unique<Impl>(t, file)) {}

UndoFileChecker::~UndoFileChecker() = default;

void UndoFileChecker::check(const RowBlock& b) { impl_->check(b); }

const std::set<long long>& UndoFileChecker::deleted() const { return impl_->deleted(); }

void checkUndoTarget(const UndoHeader& header, const std::string& store, const std::string& database) {
  if (header.store != store)
    throw UndoError("O arquivo de desfazer é da loja " + header.store + ", não da loja " + store +
                    "; nada foi desfeito");
  if (!sameDatabase(header.database, database))
    throw UndoError("O arquivo de desfazer foi gravado no banco " + header.database + ", mas a loja " + store +
                    " usa hoje o banco " + database + "; nada foi desfeito");
}

// Stops at the first hit. An unfinished block has no changes, so its stood rows have to be
// searched as well.
bool undoTouches50000(UndoSource& changes) {
  auto in50000 = [](long long code) { return stores::inFamily(code, stores::Family::T50000); };
  for (std::size_t i = 0; i < changes.blockCount(); ++i) {
    const RowBlock b = changes.block(i);
    if (in50000(b.code)) return true;
    for (const RowChange& c : b.changes)
      if (in50000(c.key)) return true;
    for (const StoodRow& r : b.stood)
      if (in50000(r.key)) return true;
  }
  return false;
}

int undoTouchesProtectedPromotion(db::Database& db, UndoSource& changes,
                                  const std::vector<std::string>& protectedNumbers) {
  if (protectedNumbers.empty()) return 0;
  // Numbers are matched as decimal text: 7 matches the entry "7" but not "07".
  const auto isProtected = [&](long long number) {
    return std::find(protectedNumbers.begin(), protectedNumbers.end(), std::to_string(number)) !=
           protectedNumbers.end();
  };
  db::Transaction t(db);
  t.startReading();
  db::Query promotion(t);
  // The left join keeps a product without flags, whose FLAG2 then reads as 0; a code with no
  // product row returns nothing and counts as not protected.
  promotion.setSql(
      "SELECT COALESCE(N.FLAG2, 0) AS FLAG2 FROM PRODUTOS P LEFT JOIN N_PROMOCAO N ON N.PRODUTO = "
      "P.CODIGO_REFERENCIA WHERE P.CODIGO = :codigo");
  std::map<long long, bool> known;
  const auto protectedNow = [&](long long code) {
    if (const auto it = known.find(code); it != known.end()) return it->second;
    promotion.param("codigo").setInt(code);
    promotion.open();
    const bool p = !promotion.eof() && isProtected(promotion.field("FLAG2").asInt());
    promotion.close();
    return known[code] = p;
  };
  const auto priced = [](const std::string& table) {
    return table == "PRODUTOS" || table == "CALCULO" || table == "N_PROMOCAO";
  };
  int found = 0;
  // List rows count from 1, so 0 is free to mean none, and the outer loop ends after the first
  // block with a hit.
  for (std::size_t i = 0; i < changes.blockCount() && !found; ++i) {
    const RowBlock b = changes.block(i);
    for (const RowChange& c : b.changes) {
      const ColumnValue* flag = c.table == "N_PROMOCAO" ? find(c.before, "FLAG2") : nullptr;
      // Two cases count: the promotion in force now, and the one a flags row goes back to. With 7
      // protected, a row whose FLAG2 is 3 now and 7 in before is found by the second.
      if ((priced(c.table) && protectedNow(c.key)) || (flag && !flag->isNull && isProtected(flag->i))) found = b.number;
    }
    for (const StoodRow& r : b.stood) {
      const ColumnValue* flag = r.table == "N_PROMOCAO" ? find(r.values, "FLAG2") : nullptr;
      if ((priced(r.table) && protectedNow(r.key)) || (flag && !flag->isNull && isProtected(flag->i))) found = b.number;
    }
  }
  t.commit();
  return found;
}

}  // namespace persist
