/*
 * Reverses recorded changes inside one transaction, after an optional check of the whole record.
 * Checker compares each change with the keys, tables and columns a batch run could touch, and
 * throws before Restorer has written anything. Restorer then walks blocks and changes backwards,
 * reads each row under lock, and either writes the old state or lists a conflict. Both results
 * collect in UndoOutcome; conflicts do not stop the other rows from going back, while an exception
 * abandons the transaction.
 */
#include "persist/UndoRun.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "persist/UndoStatements.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "stores/ProductFamily.h"

namespace persist {

namespace {

constexpr const char* kNoRow = "(sem linha)";
constexpr const char* kWholeRow = "(linha)";

// Equal text is enough; otherwise both names must be regular files that this machine can see and
// that resolve to the same file, for example through a link. Two different spellings of a remote
// database therefore count as different.
bool sameDatabase(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(a, ec) && std::filesystem::is_regular_file(b, ec) &&
         std::filesystem::equivalent(a, b, ec) && !ec;
}

void bindValue(db::Param& p, const ColumnValue& v) {
  // Null is tested before the type, because a null value can belong to a column of any type and
  // its value fields mean nothing then.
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

// A missing row and a missing column give the same placeholder, so conflict texts can be built
// without testing for either first.
std::string textOf(const std::vector<ColumnValue>* row, const std::string& column) {
  if (!row) return kNoRow;
  const ColumnValue* v = find(*row, column);
  return v ? v->text() : kNoRow;
}

// What a run over a file's list may write on the database at hand.
class Checker {
 public:
  Checker(db::Transaction& t, const std::string& file) : file_(file), reference_(t), codes_(t), columns_(t) {
    reference_.setSql(kReferenceOfCode);
    codes_.setSql(kCodesOfReference);
    // Firebird pads the names in its system tables with blanks; without TRIM they would not match
    // the column names in the record.
    columns_.setSql(
        "SELECT TRIM(RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :tabela");
  }

  void check(const RowBlock& b) {
    const std::set<long long> keys = keysOf(b.code);
    for (const RowChange& c : b.changes) {
      const UndoTable& t = *undoTable(c.table);
      auto refuse = [&](const std::string& why) {
        throw UndoError("O arquivo " + file_ + " não pode ser de uma execução em lote (linha " +
                            std::to_string(b.number) + " da lista, código " + std::to_string(b.code) + ", tabela " +
                            c.table + ", chave " + std::to_string(c.key) + "): " + why + "; nada foi desfeito");
      };
      // The purge deletes TABELA rows wherever they are, so such a row may have a key outside the
      // list row's family. It is recognised by the PROMOCAO value it had before it was deleted; a
      // missing or null PROMOCAO does not qualify.
      const bool purged = c.kind == ChangeKind::Removed && c.table == std::string("TABELA") && [&] {
        const ColumnValue* p = find(c.before, "PROMOCAO");
        return p && !p->isNull && purgedPromotion(p->s);
      }();
      if (!keys.count(c.key) && !purged) refuse("a execução não grava essa chave");
      if (c.kind == ChangeKind::Made && !t.rowsMade) refuse("a execução não cria linhas nessa tabela");
      if (c.kind == ChangeKind::Removed && !t.rowsRemoved) refuse("a execução não apaga linhas nessa tabela");
      const std::set<std::string>& existing = columnsOf(t.table);
      if (c.kind == ChangeKind::Changed) {
        for (const ColumnValue& v : c.before) {
          // The names in c.before become part of the UPDATE text that Restorer builds, so each
          // must be a column the run writes and also one this database has.
          if (!runWritesColumn(t, v.column) || !existing.count(v.column))
            refuse("a execução não grava a coluna " + v.column);
        }
        if (c.before.empty()) refuse("mudança sem colunas");
      } else {
        // A made or removed row is recorded whole, on one side only: made rows in after, removed
        // rows in before.
        const auto& row = c.kind == ChangeKind::Made ? c.after : c.before;
        for (const ColumnValue& v : row)
          if (!existing.count(v.column)) refuse("a tabela não tem a coluna " + v.column);
        // The row must carry its own key with the value the change names; otherwise the INSERT of
        // a removed row would create a different row from the one that was checked and locked.
        const ColumnValue* k = find(row, t.key);
        if (!k || k->isNull || k->i != c.key) refuse("a linha não traz a sua chave");
      }
    }
  }

 private:
  // Finds the same codes as the recorder's keysOf, but from the PRODUTOS rows as they stand now;
  // the set takes care of duplicates. A code no longer in PRODUTOS yields only itself.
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
  // Queries the catalogue once per table and keeps the answer. The returned reference stays valid
  // when other tables are added, since std::map does not move its elements.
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
  db::Query reference_, codes_, columns_;
  std::map<std::string, std::set<std::string>> tableColumns_;
};

// Puts the changes back, newest first.
class Restorer {
 public:
  explicit Restorer(db::Transaction& t) : t_(t), write_(t) {
    for (const UndoTable& u : kUndoTables) {
      // One locking read per table, in the order of kUndoTables; undo relies on that order to pick
      // the query.
      locked_.push_back(std::make_unique<db::Query>(t));
      locked_.back()->setSql(rowByKey(u, true));
    }
  }

  void undo(const RowChange& c, UndoOutcome& out) {
    const auto rowKey = std::make_pair(c.table, c.key);
    // Suppose the run set a column from 10 to 12 and later from 12 to 15, and it now holds 20. The
    // newer change lists 20 now, 15 written and 12 before; on reaching the older one, before
    // becomes 10. If the older change made the row, before becomes the no-row text.
    if (conflicted_.count(rowKey)) {
      // The row is left as it is; its conflicts show the value before the
      // run, which this older change holds.
      for (UndoConflict& k : out.conflicts)
        if (k.table == c.table && k.key == c.key)
          if (const ColumnValue* v = find(c.before, k.column); v || c.kind != ChangeKind::Changed)
            k.before = v ? v->text() : kNoRow;
      return;
    }
    const UndoTable& t = *undoTable(c.table);
    // undoTable returns a pointer into kUndoTables, so subtracting the start of the array gives
    // the table's index.
    db::Query& q = *locked_[static_cast<std::size_t>(&t - kUndoTables)];
    q.param("chave").setInt(c.key);
    // The lock lasts until the transaction ends, so nobody can change the row between the
    // comparison and the write. The read also sees what this transaction has already put back,
    // which is what an older change of the same row must be compared with.
    q.open();
    std::unique_ptr<std::vector<ColumnValue>> now;
    if (!q.eof()) {
      now = std::make_unique<std::vector<ColumnValue>>();
      for (int i = 0; i < q.fieldCount(); ++i) now->push_back(columnValue(q.field(i)));
    }
    q.close();

    switch (c.kind) {
      case ChangeKind::Changed: undoChange(t, c, now.get(), out); break;
      case ChangeKind::Made: undoMade(t, c, now.get(), out); break;
      case ChangeKind::Removed: undoRemoved(t, c, now.get(), out); break;
    }
  }

 private:
  void conflict(const RowChange& c, UndoConflict k, UndoOutcome& out) {
    conflicted_.insert({c.table, c.key});
    out.conflicts.push_back(std::move(k));
  }

  // Tests only the columns in values; other columns of the row may have changed freely. A missing
  // row holds nothing.
  static bool holds(const std::vector<ColumnValue>* now, const std::vector<ColumnValue>& values) {
    if (!now) return false;
    for (const ColumnValue& v : values) {
      const ColumnValue* n = find(*now, v.column);
      if (!n || !(*n == v)) return false;
    }
    return true;
  }

  void undoChange(const UndoTable& t, const RowChange& c, const std::vector<ColumnValue>* now, UndoOutcome& out) {
    // Must come before the test against the written values: a second undo finds the old values,
    // which would otherwise be reported as conflicts.
    if (holds(now, c.before)) return;  // put back already (an undo done before)
    // One differing column keeps the whole row from being written. If the run took A from 10 to 12
    // and B from 5 to 6, and the row now has A 12 and B 7, A stays 12 and only B is listed, with 7
    // now, 6 written and 5 before.
    bool stands = now != nullptr;
    for (const ColumnValue& w : c.after) {
      const ColumnValue* n = now ? find(*now, w.column) : nullptr;
      if (n && *n == w) continue;
      stands = false;
    }
    if (!stands) {
      for (std::size_t i = 0; i < c.after.size(); ++i) {
        const ColumnValue* n = now ? find(*now, c.after[i].column) : nullptr;
        if (n && *n == c.after[i]) continue;
        // before and after run in parallel, as the recorder fills them, so index i is the same
        // column in both.
        conflict(c, {c.table, c.key, c.after[i].column, textOf(now, c.after[i].column), c.after[i].text(),
                     c.before[i].text(), c.after[i].type == db::Field::Type::Double},
                 out);
      }
      return;
    }
    // Two columns give "UPDATE PRODUTOS SET BRAVON1 = :v0, CAT = :v1 WHERE CODIGO = :chave"; the
    // values themselves are always bound as parameters.
    std::string sql = std::string("UPDATE ") + t.table + " SET ";
    for (std::size_t i = 0; i < c.before.size(); ++i)
      sql += (i ? ", " : "") + c.before[i].column + " = :v" + std::to_string(i);
    write_.setSql(sql + " WHERE " + t.key + " = :chave");
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      bindValue(write_.param("v" + std::to_string(i)), c.before[i]);
      out.putBack.push_back({c.table, c.key, c.before[i].column, c.after[i].text(), c.before[i].text()});
    }
    write_.param("chave").setInt(c.key);
    write_.execute();
  }

  void undoMade(const UndoTable& t, const RowChange& c, const std::vector<ColumnValue>* now, UndoOutcome& out) {
    if (!now) return;  // already gone: nothing to put back
    // Deletes the row only if every recorded column still has the value it was made with. Later
    // changes by the same run do not get in the way, as they have been undone by now.
    bool same = true;
    for (const ColumnValue& w : c.after) {
      const ColumnValue* n = find(*now, w.column);
      if (n && *n == w) continue;
      same = false;
      conflict(c, {c.table, c.key, w.column, textOf(now, w.column), w.text(), kNoRow, w.type == db::Field::Type::Double},
               out);
    }
    if (!same) return;
    write_.setSql(std::string("DELETE FROM ") + t.table + " WHERE " + t.key + " = :chave");
    write_.param("chave").setInt(c.key);
    write_.execute();
    out.putBack.push_back({c.table, c.key, kWholeRow, "linha feita pela execução", kNoRow});
  }

  void undoRemoved(const UndoTable& t, const RowChange& c, const std::vector<ColumnValue>* now, UndoOutcome& out) {
    if (holds(now, c.before)) return;  // put back already
    // Another row now has this key; inserting would collide with it, so it is kept and listed as
    // one whole-row conflict.
    if (now) {
      conflict(c, {c.table, c.key, kWholeRow, "linha nova", kNoRow, "linha apagada pela execução"}, out);
      return;
    }
    // Builds matching lists, such as "CODIGO, PROMOCAO" and ":v0, :v1", so parameter number i
    // belongs to column i.
    std::string columns, values;
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      columns += (i ? ", " : "") + c.before[i].column;
      values += (i ? ", :v" : ":v") + std::to_string(i);
    }
    write_.setSql(std::string("INSERT INTO ") + t.table + " (" + columns + ") VALUES (" + values + ")");
    for (std::size_t i = 0; i < c.before.size(); ++i) bindValue(write_.param("v" + std::to_string(i)), c.before[i]);
    write_.execute();
    out.putBack.push_back({c.table, c.key, kWholeRow, kNoRow, "linha apagada pela execução"});
  }

  db::Transaction& t_;
  db::Query write_;
  std::vector<std::unique_ptr<db::Query>> locked_;
  // Rows left alone after a conflict. Older changes to them must not be written either, as the row
  // no longer holds the state those changes led to.
  std::set<std::pair<std::string, long long>> conflicted_;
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

// Stops at the first code in the family, and an empty record gives false.
bool undoTouches50000(UndoSource& changes) {
  for (std::size_t i = 0; i < changes.blockCount(); ++i) {
    if (stores::inFamily(changes.block(i).code, stores::Family::T50000)) return true;
  }
  return false;
}

UndoOutcome undoRun(db::Database& db, UndoSource& changes, UndoMode mode, UndoCheck check) {
  db::Transaction t(db);
  t.start();
  UndoOutcome out;
  try {
    if (check == UndoCheck::AgainstBatchRun) {
      Checker checker(t, changes.name());
      // Goes through all blocks before the first write, so a refusal on the last block still finds
      // the database untouched.
      for (std::size_t i = 0; i < changes.blockCount(); ++i) checker.check(changes.block(i));
    }
    Restorer restorer(t);
    // The decrement sits in the condition because the index is unsigned: three blocks are visited
    // as 2, 1, 0, and an empty record not at all. Newest first matters when several changes hit
    // one row, since each expects the state the next one started from.
    for (std::size_t i = changes.blockCount(); i-- > 0;) {
      const RowBlock b = changes.block(i);
      for (auto c = b.changes.rbegin(); c != b.changes.rend(); ++c) restorer.undo(*c, out);
    }
    // A dry run has taken the same locks and run the same statements, so its outcome is computed
    // exactly as in a real undo.
    if (mode == UndoMode::Write)
      t.commit();
    else
      t.rollback();
  } catch (...) {
    // A failing commit also lands here, so the caller gets either an outcome or the original
    // exception.
    t.abandon();
    throw;
  }
  return out;
}

}  // namespace persist
