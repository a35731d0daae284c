#include "persist/UndoRun.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "persist/UndoStatements.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "stores/ProductFamily.h"
#include "ui/Controls.h"

namespace persist {

namespace {

constexpr const char* kNoRow = "(sem linha)";
constexpr const char* kWholeRow = "(linha)";

bool sameDatabase(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(a, ec) && std::filesystem::is_regular_file(b, ec) &&
         std::filesystem::equivalent(a, b, ec) && !ec;
}

void bindValue(db::Param& p, const ColumnValue& v) {
  if (v.isNull) {
    p.setNull();
    return;
  }
  switch (v.type) {
    case db::Field::Type::Int: p.setInt(v.i); break;
    case db::Field::Type::Bool: p.setBool(v.i != 0); break;
    case db::Field::Type::Double: p.setDouble(v.d); break;
    case db::Field::Type::String: p.setString(v.s); break;
    case db::Field::Type::Date: p.setDate(v.t.date); break;
    case db::Field::Type::DateTime:
    case db::Field::Type::Time: p.setDateTime(v.t); break;
    case db::Field::Type::Other: p.setNull(); break;
  }
}

const ColumnValue* find(const std::vector<ColumnValue>& row, const std::string& column) {
  for (const ColumnValue& v : row)
    if (v.column == column) return &v;
  return nullptr;
}

std::string textOf(const std::vector<ColumnValue>* row, const std::string& column) {
  if (!row) return kNoRow;
  const ColumnValue* v = find(*row, column);
  return v ? v->text() : kNoRow;
}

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

// What a run over a file's list may write on the database at hand.
class Checker {
 public:
  Checker(db::Transaction& t, const std::string& file)
      : file_(file), reference_(t), codes_(t), columns_(t), product_(t) {
    product_.setSql("SELECT CODIGO FROM PRODUTOS WHERE CODIGO = :codigo");
    reference_.setSql(kReferenceOfCode);
    codes_.setSql(kCodesOfReference);
    columns_.setSql(
        "SELECT TRIM(RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :tabela");
  }

  void check(const RowBlock& b) {
    const std::set<long long> keys = keysOf(b.code);
    auto refuser = [&](const std::string& table, long long key) {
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
        if (!std::isfinite(v.d) || std::fabs(v.d) > kLargestAmount)
          refuse("o valor " + v.text() + " da coluna " + v.column + " não cabe num campo da janela");
        if (v.d < 0 && isPrice(table, v.column)) refuse("preço negativo na coluna " + v.column);
      }
    };
    for (const StoodRow& r : b.stood) {
      const UndoTable& t = *undoTable(r.table);
      const auto refuse = refuser(r.table, r.key);
      if (!keys.count(r.key) && !(r.table == std::string("TABELA") && r.exists && purgedRow(r.values)) &&
          !deletedSince(r.key))
        refuse("a execução não grava essa chave");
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
          if (!runWritesColumn(t, v.column) || !existing.count(v.column))
            refuse("a execução não grava a coluna " + v.column);
        }
        if (c.before.empty()) refuse("mudança sem colunas");
      } else {
        const auto& row = c.kind == ChangeKind::Made ? c.after : c.before;
        for (const ColumnValue& v : row)
          if (!existing.count(v.column)) refuse("a tabela não tem a coluna " + v.column);
        const ColumnValue* k = find(row, t.key);
        if (!k || k->isNull || k->i != c.key) refuse("a linha não traz a sua chave");
      }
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

using Row = std::vector<ColumnValue>;

ColumnValue* findIn(Row& row, const std::string& column) {
  for (ColumnValue& v : row)
    if (v.column == column) return &v;
  return nullptr;
}

// `over` with the columns of `under` it lacks.
Row overlaid(Row over, const Row& under) {
  for (const ColumnValue& v : under)
    if (!find(over, v.column)) over.push_back(v);
  return over;
}

// What two changes of the same table row, `older` then `newer`, did
// together: the state before the older and the state after the newer.
// nullopt when together they did nothing (a row made, then deleted).
std::optional<RowChange> merged(const RowChange& older, const RowChange& newer) {
  using K = ChangeKind;
  RowChange m = newer;
  if (older.kind == K::Changed && newer.kind == K::Changed) {
    m.before = older.before;
    m.after = older.after;
    for (std::size_t i = 0; i < newer.before.size(); ++i) {
      if (ColumnValue* a = findIn(m.after, newer.after[i].column)) {
        *a = newer.after[i];
      } else {
        m.before.push_back(newer.before[i]);
        m.after.push_back(newer.after[i]);
      }
    }
  } else if (older.kind == K::Made && newer.kind == K::Changed) {
    m.kind = K::Made;
    m.before.clear();
    m.after = older.after;
    for (const ColumnValue& v : newer.after)
      if (ColumnValue* a = findIn(m.after, v.column)) *a = v;
  } else if (older.kind == K::Made && newer.kind == K::Removed) {
    return std::nullopt;
  } else if (older.kind == K::Removed && newer.kind == K::Made) {
    m.kind = K::Changed;
    m.before.clear();
    m.after.clear();
    for (const ColumnValue& v : older.before) {
      const ColumnValue* a = find(newer.after, v.column);
      if (!a || v.column == undoTable(older.table)->key) continue;
      m.before.push_back(v);
      m.after.push_back(*a);
    }
  } else if (older.kind == K::Changed && newer.kind == K::Removed) {
    m.before = overlaid(older.before, newer.before);
  }
  return m;
}

// Puts the changes back.
class Restorer {
 public:
  Restorer(db::Transaction& t, const UndoOptions& options, UndoOutcome& out)
      : options_(options), out_(out), write_(t) {
    for (const UndoTable& u : kUndoTables) {
      locked_.push_back(std::make_unique<db::Query>(t));
      locked_.back()->setSql(rowByKey(u, true));
    }
  }

  // The row of `table` at `key` as it stands now, locked; null when none.
  std::unique_ptr<Row> now(const std::string& table, long long key) {
    const UndoTable& t = *undoTable(table);
    db::Query& q = *locked_[static_cast<std::size_t>(&t - kUndoTables)];
    q.param("chave").setInt(key);
    q.open();
    std::unique_ptr<Row> row;
    if (!q.eof()) {
      row = std::make_unique<Row>();
      for (int i = 0; i < q.fieldCount(); ++i) row->push_back(columnValue(q.field(i)));
    }
    q.close();
    return row;
  }

  // What a list row that did not end changed: its rows as they stand now
  // against what stood before it.
  std::vector<RowChange> sinceStood(const std::vector<StoodRow>& stood) {
    std::vector<RowChange> changes;
    for (const StoodRow& r : stood) {
      const UndoTable& t = *undoTable(r.table);
      const std::unique_ptr<Row> n = now(r.table, r.key);
      RowChange c;
      c.table = t.table;
      c.key = r.key;
      if (r.exists && n) {
        c.kind = ChangeKind::Changed;
        for (const ColumnValue& v : r.values) {
          if (v.column == t.key) continue;
          const ColumnValue* nv = find(*n, v.column);
          if (!nv || sameValue(*nv, v)) continue;
          c.before.push_back(v);
          c.after.push_back(*nv);
        }
        if (c.before.empty()) continue;
      } else if (r.exists && t.rowsRemoved) {
        c.kind = ChangeKind::Removed;
        c.before = r.values;
      } else if (!r.exists && n && t.rowsMade) {
        c.kind = ChangeKind::Made;
        c.after = *n;
      } else {
        continue;
      }
      changes.push_back(std::move(c));
    }
    return changes;
  }

  // Codes whose product row was deleted since the run: every change of
  // theirs is left and listed.
  void leaveCodes(const std::set<long long>& codes) { deleted_ = codes; }

  void undo(const RowChange& c) {
    const UndoTable& t = *undoTable(c.table);
    const std::unique_ptr<Row> n = now(c.table, c.key);
    if (deleted_.count(c.key)) {
      const Row& written = c.kind == ChangeKind::Removed ? c.before : c.after;
      for (const ColumnValue& w : written) {
        if (w.column == t.key) continue;
        const ColumnValue* b = find(c.before, w.column);
        conflict(c, w.column, textOf(n.get(), w.column), c.kind == ChangeKind::Removed ? kNoRow : w.text(),
                 c.kind == ChangeKind::Made ? kNoRow : (b ? b->text() : kNoRow), w.type == db::Field::Type::Double);
      }
      return;
    }
    switch (c.kind) {
      case ChangeKind::Changed: undoChange(t, c, n.get()); break;
      case ChangeKind::Made: undoMade(t, c, n.get()); break;
      case ChangeKind::Removed: undoRemoved(t, c, n.get()); break;
    }
  }

 private:
  static bool same(const ColumnValue* n, const ColumnValue& v) { return n && sameValue(*n, v); }

  void conflict(const RowChange& c, const std::string& column, const std::string& now, const std::string& written,
                const std::string& before, bool decimal) {
    out_.conflicts.push_back({c.table, c.key, column, now, written, before, decimal});
  }

  void putBack(const RowChange& c, const std::string& column, const std::string& now, const std::string& before) {
    PutBack p{c.table, c.key, column, now, before};
    ++out_.putBackCount;
    out_.rowsPutBack[c.table].insert(c.key);
    if (options_.onPutBack)
      options_.onPutBack(p);
    else
      out_.putBack.push_back(std::move(p));
  }

  // The one way the undo writes: the statement of one row, told first.
  void execute(const RowChange& c, ChangeKind undone) {
    if (options_.onWrite) options_.onWrite({c.table, c.key, undone});
    write_.execute();
  }

  void undoChange(const UndoTable& t, const RowChange& c, const Row* now) {
    std::vector<std::size_t> back;
    std::vector<std::size_t> changedSince;
    const bool record = c.table == std::string("CALCULO");
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      // A record put back names who put it back: its user is no value to
      // put back on its own.
      if (record && c.after[i].column == "USUARIO") continue;
      const ColumnValue* n = now ? find(*now, c.after[i].column) : nullptr;
      if (same(n, c.before[i])) continue;  // as before already
      if (same(n, c.after[i]))
        back.push_back(i);
      else
        changedSince.push_back(i);
    }
    // A calculation record is one calculation: changed since, it is left whole.
    if (!changedSince.empty() && record) {
      changedSince.insert(changedSince.end(), back.begin(), back.end());
      back.clear();
    }
    for (std::size_t i : changedSince)
      conflict(c, c.after[i].column, textOf(now, c.after[i].column), c.after[i].text(), c.before[i].text(),
               c.after[i].type == db::Field::Type::Double);
    if (back.empty()) return;
    if (record && options_.user.empty()) throw UndoError("O desfazer de um registro de cálculo precisa do usuário");
    std::string sql = std::string("UPDATE ") + t.table + " SET ";
    for (std::size_t k = 0; k < back.size(); ++k)
      sql += (k ? ", " : "") + c.before[back[k]].column + " = :v" + std::to_string(k);
    if (record) sql += ", USUARIO = :usuario";
    write_.setSql(sql + " WHERE " + t.key + " = :chave");
    for (std::size_t k = 0; k < back.size(); ++k) {
      const std::size_t i = back[k];
      bindValue(write_.param("v" + std::to_string(k)), c.before[i]);
      putBack(c, c.before[i].column, c.after[i].text(), c.before[i].text());
    }
    if (record) write_.param("usuario").setString(options_.user);
    write_.param("chave").setInt(c.key);
    execute(c, ChangeKind::Changed);
  }

  void undoMade(const UndoTable& t, const RowChange& c, const Row* now) {
    if (!now) return;  // already gone: nothing to put back
    bool stands = true;
    for (const ColumnValue& w : c.after) stands = stands && same(find(*now, w.column), w);
    if (!stands) {
      for (const ColumnValue& w : c.after)
        if (w.column != t.key)
          conflict(c, w.column, textOf(now, w.column), w.text(), kNoRow, w.type == db::Field::Type::Double);
      return;
    }
    write_.setSql(std::string("DELETE FROM ") + t.table + " WHERE " + t.key + " = :chave");
    write_.param("chave").setInt(c.key);
    putBack(c, kWholeRow, "linha feita pela execução", kNoRow);
    execute(c, ChangeKind::Made);
  }

  void undoRemoved(const UndoTable& t, const RowChange& c, const Row* now) {
    if (now) {
      bool asBefore = true;
      for (const ColumnValue& v : c.before) asBefore = asBefore && same(find(*now, v.column), v);
      if (asBefore) return;  // put back already
      for (const ColumnValue& v : c.before)
        if (v.column != t.key && !same(find(*now, v.column), v))
          conflict(c, v.column, textOf(now, v.column), kNoRow, v.text(), v.type == db::Field::Type::Double);
      return;
    }
    std::string columns, values;
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      columns += (i ? ", " : "") + c.before[i].column;
      values += (i ? ", :v" : ":v") + std::to_string(i);
    }
    write_.setSql(std::string("INSERT INTO ") + t.table + " (" + columns + ") VALUES (" + values + ")");
    for (std::size_t i = 0; i < c.before.size(); ++i) bindValue(write_.param("v" + std::to_string(i)), c.before[i]);
    putBack(c, kWholeRow, kNoRow, "linha apagada pela execução");
    execute(c, ChangeKind::Removed);
  }

  const UndoOptions& options_;
  UndoOutcome& out_;
  std::set<long long> deleted_;
  db::Query write_;
  std::vector<std::unique_ptr<db::Query>> locked_;
};

}  // namespace

void checkUndoTarget(const UndoHeader& header, const std::string& store, const std::string& database) {
  if (header.store != store)
    throw UndoError("O arquivo de desfazer é da loja " + header.store + ", não da loja " + store +
                    "; nada foi desfeito");
  if (!sameDatabase(header.database, database))
    throw UndoError("O arquivo de desfazer foi gravado no banco " + header.database + ", mas a loja " + store +
                    " usa hoje o banco " + database + "; nada foi desfeito");
}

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
  const auto isProtected = [&](long long number) {
    return std::find(protectedNumbers.begin(), protectedNumbers.end(), std::to_string(number)) !=
           protectedNumbers.end();
  };
  db::Transaction t(db);
  t.startReading();
  db::Query promotion(t);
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
  for (std::size_t i = 0; i < changes.blockCount() && !found; ++i) {
    const RowBlock b = changes.block(i);
    for (const RowChange& c : b.changes) {
      const ColumnValue* flag = c.table == "N_PROMOCAO" ? find(c.before, "FLAG2") : nullptr;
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

UndoOutcome undoRun(db::Database& db, UndoSource& changes, const UndoOptions& options) {
  db::Transaction t(db);
  t.start();
  UndoOutcome out;
  out.listRows = changes.blockCount();
  out.runEnded = changes.ended();
  try {
    Restorer restorer(t, options, out);
    // Pass one: the checks, and which list rows changed each table row.
    std::optional<Checker> checker;
    if (options.check == UndoCheck::AgainstBatchRun) checker.emplace(t, changes.name());
    std::map<std::pair<std::string, long long>, std::vector<std::size_t>> rowsOf;
    std::optional<RowBlock> unfinished;
    for (std::size_t i = 0; i < changes.blockCount(); ++i) {
      RowBlock b = changes.block(i);
      if (checker) checker->check(b);
      if (b.unfinished) {
        if (i + 1 != changes.blockCount()) throw UndoError("O arquivo " + changes.name() + " está danificado");
        b.changes = restorer.sinceStood(b.stood);
        out.rowUnfinished = true;
      }
      for (const RowChange& c : b.changes) rowsOf[{c.table, c.key}].push_back(i);
      if (b.unfinished) unfinished = std::move(b);
    }
    auto blockAt = [&](std::size_t i) {
      return unfinished && i + 1 == changes.blockCount() ? *unfinished : changes.block(i);
    };
    auto changeOf = [](const RowBlock& b, const std::pair<std::string, long long>& row) -> const RowChange* {
      for (const RowChange& c : b.changes)
        if (c.table == row.first && c.key == row.second) return &c;
      return nullptr;
    };
    if (checker) restorer.leaveCodes(checker->deleted());
    // Pass two, newest list row first: each table row once, with what all
    // its list rows did together.
    for (std::size_t i = changes.blockCount(); i-- > 0;) {
      const RowBlock b = blockAt(i);
      for (auto c = b.changes.rbegin(); c != b.changes.rend(); ++c) {
        const std::pair<std::string, long long> row{c->table, c->key};
        const std::vector<std::size_t>& blocks = rowsOf[row];
        if (blocks.back() != i) continue;
        std::optional<RowChange> whole = *c;
        if (blocks.size() > 1) {
          whole.reset();
          for (std::size_t j : blocks) {
            const RowBlock other = j == i ? b : blockAt(j);
            const RowChange* oc = changeOf(other, row);
            if (!oc) continue;
            whole = whole ? merged(*whole, *oc) : std::optional<RowChange>(*oc);
          }
        }
        if (whole) restorer.undo(*whole);
      }
    }
    if (options.mode == UndoMode::Write)
      t.commit();
    else
      t.rollback();
  } catch (...) {
    t.abandon();
    throw;
  }
  return out;
}

}  // namespace persist
