/*
 * Reads the rows a unit of work may write, before and after it, and turns the difference into an
 * undo block. beforeRow() works out the keys, fills before_ and hands the sink the rows as they
 * stood; afterRow() reads the same keys again and merges the two snapshots. They must be called in
 * that order for each unit, since the keys and before_ carry over from one to the other.
 */
#include "persist/UndoRecorder.h"

#include <algorithm>
#include <iterator>

#include "persist/UndoStatements.h"

namespace persist {

namespace {

constexpr int kProducts = 0;  // index of PRODUTOS in kUndoTables
constexpr int kTable = 1;     // index of TABELA in kUndoTables

std::vector<ColumnValue> rowOf(const db::Query& q) {
  std::vector<ColumnValue> row;
  row.reserve(static_cast<std::size_t>(q.fieldCount()));
  for (int i = 0; i < q.fieldCount(); ++i) row.push_back(columnValue(q.field(i)));
  return row;
}

}  // namespace

// The flag also decides, in beforeRow(), whether products other than the code itself are taken.
UndoRecorder::UndoRecorder(UndoSink& out, RecordedRun run) : out_(out), purges_(run != RecordedRun::BatchWithoutSave) {}

UndoRecorder::UndoRecorder(const std::string& database, const std::vector<std::string>& params, UndoSink& out,
                           RecordedRun run)
    : UndoRecorder(out, run) {
  db_.setDatabaseName(database);
  db_.params() = params;
  db_.connect();
  prepare(run);
}

UndoRecorder::UndoRecorder(const db::Database& window, UndoSink& out, RecordedRun run) : UndoRecorder(out, run) {
  db_.connectBeside(window);
  prepare(run);
}

void UndoRecorder::prepare(RecordedRun run) {
  productRows_.setSql(kProductRowsOfCode);
  tableWithPurged_.setSql(rowsByKeys(kUndoTables[kTable], true));
  for (const UndoTable& t : kUndoTables) {
    if ((run == RecordedRun::Save && !t.savesWrite) || (run == RecordedRun::BatchWithoutSave && t.onlySaves)) {
      // The null holds the table's place, so that an index into byKey_ is also one into
      // kUndoTables.
      byKey_.push_back(nullptr);
      continue;
    }
    byKey_.push_back(std::make_unique<db::Query>(tra_));
    byKey_.back()->setSql(rowsByKeys(t));
  }
}

void UndoRecorder::readByKeys(std::size_t t, const std::vector<long long>& keys, Snapshot& s,
                              std::vector<long long>* purged) {
  const UndoTable& table = kUndoTables[t];
  for (std::size_t from = 0; from < keys.size(); from += kKeysPerRead) {
    // The purge's rows come whatever the keys are, so only the first batch asks for them.
    db::Query& q = purged && from == 0 ? tableWithPurged_ : *byKey_[t];
    for (std::size_t i = 0; i < static_cast<std::size_t>(kKeysPerRead); ++i) {
      db::Param& p = q.param("k" + std::to_string(i + 1));
      // A short last batch fills its spare parameters with null, which equals no key in SQL, and
      // so drops the keys of the batch before. Were kKeysPerRead 10, 23 keys would take three
      // reads, the last with 7 nulls.
      if (from + i < keys.size())
        p.setInt(keys[from + i]);
      else
        p.setNull();
    }
    for (q.open(); !q.eof(); q.next()) {
      const long long k = q.field(table.key).asInt();
      if (purged && purgedPromotion(q.field("PROMOCAO").asString())) purged->push_back(k);
      s.emplace(RowKey{static_cast<int>(t), k}, rowOf(q));
    }
    q.close();
  }
}

// Reads the purged rows by key instead of searching for them again, so that a deleted one shows by
// its absence. set_union needs both lists sorted, as beforeRow() leaves them.
UndoRecorder::Snapshot UndoRecorder::read(const std::vector<long long>& keys, const std::vector<long long>& purged) {
  Snapshot s;
  for (std::size_t t = 0; t < byKey_.size(); ++t) {
    if (!byKey_[t]) continue;
    if (static_cast<int>(t) != kTable || purged.empty()) {
      readByKeys(t, keys, s);
      continue;
    }
    std::vector<long long> both;
    std::set_union(keys.begin(), keys.end(), purged.begin(), purged.end(), std::back_inserter(both));
    readByKeys(t, both, s);
  }
  return s;
}

void UndoRecorder::beforeRow(int number, long long code) {
  number_ = number;
  code_ = code;
  // Reads only: what others committed is seen without a transaction of its own.
  tra_.startReading();
  // The keys of the work (the code, its reference's products) with their
  // product rows, then each other table's rows of those keys. A row without
  // a save writes its own code's rows only.
  Snapshot s;
  keys_ = {code};
  productRows_.param("codigo").setInt(code);
  for (productRows_.open(); !productRows_.eof(); productRows_.next()) {
    const long long k = productRows_.field("CODIGO").asInt();
    if (!purges_ && k != code) continue;
    keys_.push_back(k);
    s.emplace(RowKey{kProducts, k}, rowOf(productRows_));
  }
  productRows_.close();
  // With code 7 and product rows 7, 3 and 9, the list 7, 7, 3, 9 becomes 3, 7, 9. The binary
  // search below needs the order, and a duplicate would give the sink a row twice.
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
  purgedKeys_.clear();
  for (std::size_t t = 0; t < byKey_.size(); ++t)
    if (byKey_[t] && static_cast<int>(t) != kProducts)
      readByKeys(t, keys_, s, static_cast<int>(t) == kTable && purges_ ? &purgedKeys_ : nullptr);
  std::sort(purgedKeys_.begin(), purgedKeys_.end());
  purgedKeys_.erase(std::unique(purgedKeys_.begin(), purgedKeys_.end()), purgedKeys_.end());
  before_ = std::move(s);
  tra_.commit();

  RowBlock stood;
  stood.number = number;
  stood.code = code;
  for (std::size_t t = 0; t < byKey_.size(); ++t) {
    if (!byKey_[t]) continue;
    const UndoTable& table = kUndoTables[t];
    auto add = [&](long long k) {
      StoodRow r{table.table, k, false, {}};
      if (const auto it = before_.find({static_cast<int>(t), k}); it != before_.end()) {
        r.exists = true;
        // before_ keeps the whole row, which afterRow() needs for a deleted one; only the key and
        // the columns a run writes go out here.
        for (const ColumnValue& v : it->second)
          if (v.column == table.key || runWritesColumn(table, v.column)) r.values.push_back(v);
      }
      stood.stood.push_back(std::move(r));
    };
    for (long long k : keys_) add(k);
    if (static_cast<int>(t) == kTable)
      for (long long k : purgedKeys_)
        if (!std::binary_search(keys_.begin(), keys_.end(), k)) add(k);
  }
  out_.begin(stood);
}

void UndoRecorder::afterRow() {
  tra_.startReading();
  const Snapshot after = read(keys_, purgedKeys_);
  tra_.commit();

  RowBlock block;
  block.number = number_;
  block.code = code_;
  auto addChange = [&](const RowKey& k, const std::vector<ColumnValue>* b, const std::vector<ColumnValue>* a) {
    const UndoTable& t = kUndoTables[k.first];
    RowChange c;
    c.table = t.table;
    c.key = k.second;
    if (b && a) {
      c.kind = ChangeKind::Changed;
      for (const ColumnValue& va : *a) {
        if (!runWritesColumn(t, va.column)) continue;
        const auto vb = std::find_if(b->begin(), b->end(), [&](const ColumnValue& v) { return v.column == va.column; });
        if (vb == b->end() || sameValue(*vb, va)) continue;
        // Both lists grow together, so one position in them is one column.
        c.before.push_back(*vb);
        c.after.push_back(va);
      }
      if (c.before.empty()) return;
    } else if (a) {
      if (!t.rowsMade) return;
      c.kind = ChangeKind::Made;
      c.after = *a;
    } else {
      if (!t.rowsRemoved) return;
      c.kind = ChangeKind::Removed;
      c.before = *b;
    }
    block.changes.push_back(std::move(c));
  };
  // Both maps are ordered by table and key, so one pass pairs them: with 3, 7 before and 7, 9
  // after in one table, 3 counts as removed, 7 is compared and 9 counts as made.
  auto ib = before_.begin();
  auto ia = after.begin();
  while (ib != before_.end() || ia != after.end()) {
    if (ia == after.end() || (ib != before_.end() && ib->first < ia->first)) {
      addChange(ib->first, &ib->second, nullptr);
      ++ib;
    } else if (ib == before_.end() || ia->first < ib->first) {
      addChange(ia->first, nullptr, &ia->second);
      ++ia;
    } else {
      addChange(ib->first, &ib->second, &ia->second);
      ++ib;
      ++ia;
    }
  }
  before_.clear();
  // Sent even without changes, since the block also marks the work as ended.
  out_.add(block);
}

}  // namespace persist
