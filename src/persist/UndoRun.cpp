/*
 * Reverses the writes of a recorded run inside one transaction. A first pass over the record
 * checks its blocks and notes which blocks touched each table row; a second pass goes from the
 * newest block back, folds all changes of a row into one and hands that to Restorer. Restorer
 * reads the row under lock, compares it with the record, and either writes the old state or lists
 * a conflict. Both passes fill one shared UndoOutcome, whose written keys then select the codes
 * for the price history once the transaction has committed.
 */
#include "persist/UndoRun.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "persist/UndoChecks.h"
#include "persist/UndoStatements.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/PriceHistoryAppend.h"

namespace persist {

namespace {

// Stands in for a value when the row, or the column in it, does not exist.
constexpr const char* kNoRow = "(sem linha)";
constexpr const char* kWholeRow = "(linha)";

// Null is decided before the type, so a null of any type binds as null. A Bool travels in the
// integer member, where any nonzero is true.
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
  return findColumn(row, column);
}

// A null `row` means the table row does not exist; a missing row and a missing column give the
// same text.
std::string textOf(const std::vector<ColumnValue>* row, const std::string& column) {
  if (!row) return kNoRow;
  const ColumnValue* v = find(*row, column);
  return v ? v->text() : kNoRow;
}

using Row = std::vector<ColumnValue>;

// The pointer goes into the vector and is void after a push_back that grows it, so callers use it
// at once.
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
  // Starting from the newer change also settles the pairs of kinds that have no branch below: they
  // keep it as it is.
  RowChange m = newer;
  if (older.kind == K::Changed && newer.kind == K::Changed) {
    m.before = older.before;
    m.after = older.after;
    // `before` and `after` run in parallel by index. A column already known keeps its oldest
    // before and only its after moves on: A 10 to 12, then A 12 to 15 and B 1 to 2, gives before
    // 10, 1 and after 15, 2.
    for (std::size_t i = 0; i < newer.before.size(); ++i) {
      if (ColumnValue* a = findIn(m.after, newer.after[i].column)) {
        *a = newer.after[i];
      } else {
        m.before.push_back(newer.before[i]);
        m.after.push_back(newer.after[i]);
      }
    }
  } else if (older.kind == K::Made && newer.kind == K::Changed) {
    // Still a made row, so there is nothing before it. Its after must hold the final values,
    // because undoMade deletes the row only when it still matches them.
    m.kind = K::Made;
    m.before.clear();
    m.after = older.after;
    for (const ColumnValue& v : newer.after)
      if (ColumnValue* a = findIn(m.after, v.column)) *a = v;
  } else if (older.kind == K::Made && newer.kind == K::Removed) {
    return std::nullopt;
  } else if (older.kind == K::Removed && newer.kind == K::Made) {
    // The row exists on both sides, so together this is a change of columns. The key is left out,
    // as it only selects the row; columns with equal values may stay, since undoChange skips them.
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
    // Columns the older change touched take their value from before it, the rest from the deleted
    // row: 10 changed to 12, then deleted at 12, is made again with 10.
    m.before = overlaid(older.before, newer.before);
  }
  return m;
}

// Puts the changes back.
class Restorer {
 public:
  // Prepares one locking query per table, in the order of kUndoTables, which now() relies on.
  // `options` and `out` are kept by reference and must outlive the object.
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
    // undoTable returns a pointer into kUndoTables, so its distance from the start is the index of
    // the matching query. `table` must therefore be one of the names listed there.
    db::Query& q = *locked_[static_cast<std::size_t>(&t - kUndoTables)];
    q.param("chave").setInt(key);
    q.open();
    std::unique_ptr<Row> row;
    if (!q.eof()) {
      row = std::make_unique<Row>();
      for (int i = 0; i < q.fieldCount(); ++i) row->push_back(columnValue(q.field(i)));
    }
    // Closed whether or not a row came, because the same query serves the next key of this table.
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
      // The present values become the after side. Since now() has locked the row, undo() later
      // finds those values standing and puts the row back.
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
        // A missing row counts as deleted by the run only where a run may delete rows: a missing
        // TABELA row is made again, a missing PRODUTOS row is passed over.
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
      // A removed row has no after side, so its columns are taken from before; the other kinds
      // list what the run wrote.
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
  // A null `n`, for a missing row or column, matches nothing, not even a recorded null.
  static bool same(const ColumnValue* n, const ColumnValue& v) { return n && sameValue(*n, v); }

  void conflict(const RowChange& c, const std::string& column, const std::string& now, const std::string& written,
                const std::string& before, bool decimal) {
    out_.conflicts.push_back({c.table, c.key, column, now, written, before, decimal});
  }

  // Count and key are kept even when onPutBack takes the value. Two columns of one row add two to
  // putBackCount but one key to rowsPutBack.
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
    // `undone` names what the run did, not the statement sent: Made goes with a DELETE, Removed
    // with an INSERT. An exception from the handler stops the write.
    if (options_.onWrite) options_.onWrite({c.table, c.key, undone});
    write_.execute();
  }

  void undoChange(const UndoTable& t, const RowChange& c, const Row* now) {
    // Both lists hold indexes into c.before and c.after. With before 10 and after 12, a column now
    // at 10 is skipped, at 12 goes into `back`, and at 13 into `changedSince`.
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
      // Columns that already hold their before value are in neither list, so they are not
      // reported.
      changedSince.insert(changedSince.end(), back.begin(), back.end());
      back.clear();
    }
    for (std::size_t i : changedSince)
      conflict(c, c.after[i].column, textOf(now, c.after[i].column), c.after[i].text(), c.before[i].text(),
               c.after[i].type == db::Field::Type::Double);
    // Without this return the UPDATE would have an empty SET list.
    if (back.empty()) return;
    if (record && options_.user.empty()) throw UndoError("O desfazer de um registro de cálculo precisa do usuário");
    std::string sql = std::string("UPDATE ") + t.table + " SET ";
    // Parameters are numbered by position in `back`, not by column index: indexes 0 and 2 become
    // :v0 and :v1. The binding loop below has to count the same way.
    for (std::size_t k = 0; k < back.size(); ++k)
      sql += (k ? ", " : "") + c.before[back[k]].column + " = :v" + std::to_string(k);
    // USUARIO was skipped when the columns were sorted out, so it appears just once in the SET
    // list.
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
    // One column that differs is enough to keep the row, since it can only be deleted whole. That
    // is why the conflicts then include the columns that still match.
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
      // Unlike in undoMade, only the columns that differ are listed. The written side is kNoRow
      // because the run left no row here.
      for (const ColumnValue& v : c.before)
        if (v.column != t.key && !same(find(*now, v.column), v))
          conflict(c, v.column, textOf(now, v.column), kNoRow, v.text(), v.type == db::Field::Type::Double);
      return;
    }
    std::string columns, values;
    // Names and parameters are built in step, so position i of the column list is bound from
    // c.before[i]; two columns give ":v0, :v1".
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
  // Reused for every write, so each use sets its SQL first and binds all parameters of that text.
  db::Query write_;
  std::vector<std::unique_ptr<db::Query>> locked_;
};

}  // namespace

UndoOutcome undoRun(db::Database& db, UndoSource& changes, const UndoOptions& options) {
  PriceHistoryRun historyRun;
  db::Transaction t(db);
  t.start();
  UndoOutcome out;
  out.listRows = changes.blockCount();
  out.runEnded = changes.ended();
  try {
    Restorer restorer(t, options, out);
    // Pass one: the checks, and which list rows changed each table row.
    std::optional<UndoFileChecker> checker;
    if (options.check == UndoCheck::AgainstBatchRun) checker.emplace(t, changes.name());
    // For each table row, the indexes of the blocks that changed it, in ascending order, so back()
    // is the newest.
    std::map<std::pair<std::string, long long>, std::vector<std::size_t>> rowsOf;
    std::optional<RowBlock> unfinished;
    for (std::size_t i = 0; i < changes.blockCount(); ++i) {
      RowBlock b = changes.block(i);
      if (checker) checker->check(b);
      if (b.unfinished) {
        // Only the last block can be one the run did not finish; one earlier means a damaged
        // record, and the exception undoes the transaction.
        if (i + 1 != changes.blockCount()) throw UndoError("O arquivo " + changes.name() + " está danificado");
        b.changes = restorer.sinceStood(b.stood);
        out.rowUnfinished = true;
      }
      for (const RowChange& c : b.changes) rowsOf[{c.table, c.key}].push_back(i);
      // Kept because its changes were worked out here from the database, and reading the block
      // again would not bring them. It is moved only after the loop above has used them.
      if (b.unfinished) unfinished = std::move(b);
    }
    // Finished blocks are read again when needed, so a long record is not held in memory as a
    // whole.
    auto blockAt = [&](std::size_t i) {
      return unfinished && i + 1 == changes.blockCount() ? *unfinished : changes.block(i);
    };
    auto changeOf = [](const RowBlock& b, const std::pair<std::string, long long>& row) -> const RowChange* {
      for (const RowChange& c : b.changes)
        if (c.table == row.first && c.key == row.second) return &c;
      return nullptr;
    };
    // Asked only after pass one, when the checker has been given every block.
    if (checker) restorer.leaveCodes(checker->deleted());
    // Pass two, newest list row first: each table row once, with what all
    // its list rows did together.
    for (std::size_t i = changes.blockCount(); i-- > 0;) {
      const RowBlock b = blockAt(i);
      for (auto c = b.changes.rbegin(); c != b.changes.rend(); ++c) {
        const std::pair<std::string, long long> row{c->table, c->key};
        const std::vector<std::size_t>& blocks = rowsOf[row];
        // A row in blocks 2 and 5 is handled at 5, where both are merged, and skipped at 2.
        if (blocks.back() != i) continue;
        std::optional<RowChange> whole = *c;
        if (blocks.size() > 1) {
          whole.reset();
          for (std::size_t j : blocks) {
            const RowBlock other = j == i ? b : blockAt(j);
            const RowChange* oc = changeOf(other, row);
            if (!oc) continue;
            // Blocks come oldest first, as merged() expects. A row made in block 1, deleted in 3
            // and made in 4 is empty after 3, and 4 then starts it afresh.
            whole = whole ? merged(*whole, *oc) : std::optional<RowChange>(*oc);
          }
        }
        if (whole) restorer.undo(*whole);
      }
    }
    // The commit is inside the try, so a commit that fails also ends in abandon().
    if (options.mode == UndoMode::Write)
      t.commit();
    else
      t.rollback();
  } catch (...) {
    // The caller gets the exception and no outcome; whatever onPutBack or onWrite was already told
    // did not take effect.
    t.abandon();
    throw;
  }
  if (options.mode == UndoMode::Write) {
    // The price history follows what the undo put back; a database that
    // refuses it keeps the undo.
    std::set<long long> codes;
    // Both tables are keyed by CODIGO, so a code written in both enters the set once.
    for (const char* table : {"PRODUTOS", "CALCULO"})
      if (const auto it = out.rowsPutBack.find(table); it != out.rowsPutBack.end())
        codes.insert(it->second.begin(), it->second.end());
    appendPriceHistory(db, codes, workspace::HistoryOrigin::Undo, options.user);
  }
  return out;
}

}  // namespace persist
