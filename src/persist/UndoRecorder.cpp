#include "persist/UndoRecorder.h"

#include <algorithm>
#include <iterator>

#include "persist/UndoStatements.h"

namespace persist {

namespace {

constexpr int kTable = 1;  // index of TABELA in kUndoTables

std::vector<ColumnValue> rowOf(const db::Query& q) {
  std::vector<ColumnValue> row;
  row.reserve(static_cast<std::size_t>(q.fieldCount()));
  for (int i = 0; i < q.fieldCount(); ++i) row.push_back(columnValue(q.field(i)));
  return row;
}

}  // namespace

UndoRecorder::UndoRecorder(const std::string& database, const std::vector<std::string>& params, UndoSink& out,
                           RecordedRun run)
    : out_(out) {
  db_.setDatabaseName(database);
  db_.params() = params;
  db_.connect();
  reference_.setSql(kReferenceOfCode);
  codes_.setSql(kCodesOfReference);
  purged_.setSql(kPurgedTableRows);
  for (const UndoTable& t : kUndoTables) {
    if (run == RecordedRun::Save && !t.savesWrite) {
      byKey_.push_back(nullptr);
      continue;
    }
    byKey_.push_back(std::make_unique<db::Query>(tra_));
    byKey_.back()->setSql(rowByKey(t));
  }
}

std::vector<long long> UndoRecorder::keysOf(long long code) {
  std::vector<long long> keys{code};
  reference_.param("codigo").setInt(code);
  reference_.open();
  if (!reference_.eof()) {
    const long long reference = reference_.field("CODIGO_REFERENCIA").asInt();
    reference_.close();
    codes_.param("referencia").setInt(reference);
    for (codes_.open(); !codes_.eof(); codes_.next()) keys.push_back(codes_.field("CODIGO").asInt());
    codes_.close();
  }
  reference_.close();
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

UndoRecorder::Snapshot UndoRecorder::read(const std::vector<long long>& keys, const std::vector<long long>& purged) {
  Snapshot s;
  for (std::size_t t = 0; t < byKey_.size(); ++t) {
    if (!byKey_[t]) continue;
    db::Query& q = *byKey_[t];
    auto readKey = [&](long long k) {
      q.param("chave").setInt(k);
      q.open();
      if (!q.eof()) s[{static_cast<int>(t), k}] = rowOf(q);
      q.close();
    };
    for (long long k : keys) readKey(k);
    if (static_cast<int>(t) == kTable)
      for (long long k : purged)
        if (!std::binary_search(keys.begin(), keys.end(), k)) readKey(k);
  }
  return s;
}

void UndoRecorder::beforeRow(int number, long long code) {
  number_ = number;
  code_ = code;
  // Reads only: what others committed is seen without a transaction of its own.
  tra_.startReading();
  keys_ = keysOf(code);
  purgedKeys_.clear();
  for (purged_.open(); !purged_.eof(); purged_.next()) purgedKeys_.push_back(purged_.field("CODIGO").asInt());
  purged_.close();
  before_ = read(keys_, purgedKeys_);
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
  out_.add(block);
}

}  // namespace persist
