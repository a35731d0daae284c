/*
 * Checks that rows kept in a RowStore, and edited through a Table, read back exactly as a plain
 * vector of value rows would. The helpers reduce a table and such a vector to values that can be
 * compared. The number of distinct texts held is checked along with the cells, because a text left
 * behind by a removed or overwritten row shows in no cell. The last test drives TextPool directly,
 * where texts are shared by id and counted by holder.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "dataset/RowStore.h"
#include "dataset/Table.h"
#include "dataset/TextPool.h"

using dataset::DatasetError;
using dataset::FieldDef;
using dataset::FieldType;
using dataset::RowStore;
using dataset::Table;
using dataset::TextPool;
using dataset::Value;

namespace {

// The order matters: tests build rows as five values in this order and address Nome as column 3.
// Text widths count characters, not bytes, so Nome takes 60 "ç" although they fill 120 bytes of
// UTF-8.
std::vector<FieldDef> everyKind() {
  return {{"Codigo", FieldType::Integer, 0},
          {"Valor", FieldType::Float, 0},
          {"Regra", FieldType::Boolean, 0},
          {"Nome", FieldType::Text, 60},
          {"Nota", FieldType::Text, dataset::maxTextWidth}};
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Reads the rows by index and not through the cursor, so a comparison does not move the current
// row in the middle of a test.
std::vector<std::vector<Value>> contents(const Table& t) {
  std::vector<std::vector<Value>> out;
  for (int r = 0; r < t.recordCount(); ++r) out.push_back(t.rows().row(r));
  return out;
}

// Counts what the pool should hold for these rows. Empty texts are left out because the pool gives
// them a reserved id outside its size: "BRAVON", "SIM", "BRAVON" and "" count as 2.
std::size_t distinctTexts(const std::vector<std::vector<Value>>& rows) {
  std::set<std::string> texts;
  for (const auto& row : rows)
    for (const Value& v : row)
      if (const auto* s = std::get_if<std::string>(&v); s && !s->empty()) texts.insert(*s);
  return texts.size();
}

}  // namespace

TEST(RowStore, EveryKindKeepsItsValueAndNullStaysApartFromEmpty) {
  struct Case {
    const char* field;
    Value value;
  };
  // The doubles include values that a detour through decimal text or a narrower type would change,
  // such as 0.1 + 0.2 and the smallest subnormal. The length 3 in "a\0b" keeps the embedded NUL;
  // without it the string would end after "a". The last two rows fill a field to its full width
  // with characters of two and three bytes.
  const Case cases[] = {
      {"Codigo", Value()},
      {"Codigo", std::int32_t{0}},
      {"Codigo", std::numeric_limits<std::int32_t>::min()},
      {"Codigo", std::numeric_limits<std::int32_t>::max()},
      {"Valor", Value()},
      {"Valor", 0.0},
      {"Valor", -0.0},
      {"Valor", 0.1 + 0.2},
      {"Valor", 1e308},
      {"Valor", -5e-324},
      {"Valor", std::numeric_limits<double>::infinity()},
      {"Regra", Value()},
      {"Regra", false},
      {"Regra", true},
      {"Nome", Value()},
      {"Nome", std::string()},
      {"Nome", std::string(" ")},
      {"Nome", std::string("NÃO")},
      {"Nome", std::string("a\0b", 3)},
      {"Nome", repeated("ç", 60)},
      {"Nota", repeated("€", dataset::maxTextWidth)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + dataset::valueToString(c.value).substr(0, 20));
    Table t(everyKind());
    t.append();
    t.field(c.field).setValue(c.value);
    t.post();
    // A second row around it, so the record is not read alone.
    t.append();
    t.field("Nome").setString("outra");
    t.post();
    const int index = t.fieldIndex(c.field);
    // The fields that were not written must still be null, which shows that a write does not spill
    // into its neighbours.
    for (int f = 0; f < t.fieldCount(); ++f) {
      const Value stored = t.valueAt(0, f);
      EXPECT_EQ(stored, f == index ? c.value : Value()) << t.fields()[f].name;
    }
    // -0.0 == 0.0 holds, so the comparison above would accept a lost sign; the sign bit is
    // compared on its own.
    if (const auto* d = std::get_if<double>(&c.value)) {
      EXPECT_EQ(std::signbit(std::get<double>(t.valueAt(0, index))), std::signbit(*d));
    }
    // Read back the same after a list file, and through the current row.
    Table again = dataset::decodeListFile(dataset::encodeListFile(t));
    EXPECT_EQ(again.rows(), t.rows());
    // The last post left the cursor on the second row, so it has to go back before the field is
    // read.
    t.first();
    EXPECT_EQ(t.field(c.field).value(), c.value);
    EXPECT_EQ(t.valueAt(1, t.fieldIndex("Nome")), Value(std::string("outra")));
  }
}

// Applies the same random operations to a Table and to a plain vector, then compares the two. The
// seed is fixed, so a failure repeats with the same steps.
TEST(RowStore, EditsAfterALoadMatchAPlainListOfRowsAndFreeTheTextsNoRowHolds) {
  // So few texts make duplicates common, so a text often gains and loses holders while other rows
  // still use it.
  const std::string textList[] = {"", "BRAVON", "SIM", "NÃO", "PRODUTO 4000001 T C", repeated("x", 60)};
  std::mt19937 random(20261224);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Columns 0 to 3 stay null about once in four. Nota is filled about once in three, and its
  // number suffix gives up to 300 different texts, so texts also lose their last holder often.
  auto randomRow = [&] {
    std::vector<Value> row(5);
    if (pick(4)) row[0] = std::int32_t{pick(1000)};
    if (pick(4)) row[1] = pick(100) / 4.0;
    if (pick(4)) row[2] = pick(2) == 1;
    if (pick(4)) row[3] = textList[pick(6)];
    if (pick(3) == 0) row[4] = textList[pick(6)] + std::to_string(pick(50));
    return row;
  };

  std::vector<std::vector<Value>> model;
  for (int i = 0; i < 300; ++i) model.push_back(randomRow());
  Table t(everyKind());
  t.replaceRows(model);
  ASSERT_EQ(contents(t), model);

  for (int step = 0; step < 3000; ++step) {
    const int op = pick(10);
    // An empty model has to take this branch: the others call pick(model.size()), which would
    // divide by zero. Otherwise 0 to 2 add a row, 3 to 7 edit one, 8 removes one and 9 hands the
    // rows over.
    if (model.empty() || op < 3) {
      // A new row, before the current one or at the end.
      const std::vector<Value> row = randomRow();
      const bool atEnd = model.empty() || pick(2);
      int at = static_cast<int>(model.size());
      if (atEnd) {
        t.append();
      } else {
        at = pick(static_cast<int>(model.size()));
        // insert() places the new row before the current one, so moving to `at` first makes it
        // land at the same index as in the model.
        t.moveTo(at);
        t.insert();
      }
      for (int f = 0; f < 5; ++f) t.field(f).setValue(row[static_cast<std::size_t>(f)]);
      t.post();
      model.insert(model.begin() + at, row);
    } else if (op < 8) {
      // One field edited, as a person or the run edits a row.
      const int at = pick(static_cast<int>(model.size()));
      const int f = pick(5);
      // A whole row is drawn and one column taken from it, so the value has the type that field f
      // needs.
      const Value v = randomRow()[static_cast<std::size_t>(f)];
      t.moveTo(at);
      t.edit();
      t.field(f).setValue(v);
      t.post();
      model[static_cast<std::size_t>(at)][static_cast<std::size_t>(f)] = v;
    } else if (op < 9) {
      const int at = pick(static_cast<int>(model.size()));
      t.moveTo(at);
      t.remove();
      model.erase(model.begin() + at);
    } else {
      // The rows handed over and cut, as a stopped run keeps the rows done.
      const int keep = static_cast<int>(model.size()) - pick(5);
      RowStore rows = t.takeRows();
      rows.truncate(keep);
      t.replaceRows(std::move(rows));
      if (keep >= 0 && keep < static_cast<int>(model.size())) model.resize(static_cast<std::size_t>(keep));
      if (keep < 0) model.clear();
    }
    // ASSERT stops at the first mismatch, which places the faulty operation within the last
    // hundred steps.
    if (step % 100 == 0) {
      ASSERT_EQ(contents(t), model) << "after step " << step;
      ASSERT_EQ(t.rows().distinctTexts(), distinctTexts(model)) << "after step " << step;
    }
  }
  EXPECT_EQ(contents(t), model);
  EXPECT_EQ(t.rows().distinctTexts(), distinctTexts(model));
  // With the rows gone no text has a holder, so the pool must be empty too.
  t.clear();
  EXPECT_EQ(t.rows().distinctTexts(), 0u);
}

TEST(RowStore, ARefusedRowLeavesTheRowsAsTheyWere) {
  struct Case {
    std::vector<Value> row;
    const char* message;
  };
  // Each row breaks one rule: field count, type, width (61 characters in 60) or valid UTF-8 (a
  // lead byte with nothing after it). The store does not convert, so 1.0 is refused for an
  // Integer. In the last row "novo" is valid and new but precedes the bad value, so the text count
  // shows whether a refused row leaves it in the pool.
  const Case cases[] = {
      {{std::int32_t{1}, Value(), Value(), Value()}, "Row does not match the table's fields"},
      {{1.0, Value(), Value(), Value(), Value()}, "Invalid value for field 'Codigo'"},
      {{Value(), std::int32_t{1}, Value(), Value(), Value()}, "Invalid value for field 'Valor'"},
      {{Value(), Value(), std::string("True"), Value(), Value()}, "Invalid value for field 'Regra'"},
      {{Value(), Value(), Value(), repeated("ç", 61), Value()}, "Invalid value for field 'Nome'"},
      {{Value(), Value(), Value(), std::string("\xC3"), Value()}, "Invalid value for field 'Nome'"},
      {{Value(), Value(), Value(), std::string("novo"), true}, "Invalid value for field 'Nota'"},
  };
  RowStore rows(everyKind());
  const std::vector<Value> first = {std::int32_t{7}, 2.5, true, std::string("BRAVON"), Value()};
  rows.append(first);
  for (const Case& c : cases) {
    // The first attempt inserts and the second replaces, both at row 0, where any partial change
    // would show in the one existing row.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        if (attempt == 0) rows.insert(0, c.row);
        else rows.replace(0, c.row);
        ADD_FAILURE() << "accepted: " << c.message;
      } catch (const DatasetError& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
      ASSERT_EQ(rows.size(), 1);
      EXPECT_EQ(rows.row(0), first);
      EXPECT_EQ(rows.distinctTexts(), 1u);
    }
  }
  // With one row of five fields, row 1 and field 5 are the first indexes past the end, and an
  // insert at 2 would leave a gap.
  EXPECT_THROW(rows.value(1, 0), DatasetError);
  EXPECT_THROW(rows.value(0, 5), DatasetError);
  EXPECT_THROW(rows.insert(2, first), DatasetError);
  EXPECT_THROW(rows.erase(-1), DatasetError);
}

TEST(RowStore, ACopiedTableIsIndependentOfItsOriginal) {
  Table a(everyKind());
  for (const char* nome : {"BRAVON", "KELDANOR", "BRAVON"}) {
    a.append();
    a.field("Nome").setString(nome);
    a.post();
  }
  // The edits below leave b with "ESTROVA" and "BRAVON", while a keeps its three rows. Both then
  // hold two distinct texts, but not the same two, so a shared pool would give other counts.
  Table b = a;
  b.moveTo(0);
  b.edit();
  b.field("Nome").setString("ESTROVA");
  b.post();
  b.moveTo(1);
  b.remove();
  EXPECT_EQ(a.valueAt(0, 3), Value(std::string("BRAVON")));
  EXPECT_EQ(a.valueAt(1, 3), Value(std::string("KELDANOR")));
  EXPECT_EQ(b.valueAt(0, 3), Value(std::string("ESTROVA")));
  EXPECT_EQ(b.valueAt(1, 3), Value(std::string("BRAVON")));
  EXPECT_EQ(a.rows().distinctTexts(), 2u);
  EXPECT_EQ(b.rows().distinctTexts(), 2u);
  // Assigns over a table that already has rows. After the edit both rows of a hold "BRAVON", hence
  // one distinct text, while b still has "ESTROVA".
  a = b;
  a.moveTo(0);
  a.edit();
  a.field("Nome").setString("BRAVON");
  a.post();
  EXPECT_EQ(b.valueAt(0, 3), Value(std::string("ESTROVA")));
  EXPECT_EQ(a.rows().distinctTexts(), 1u);
}

TEST(RowStore, RowsHandedOverNeedTheSameKindsAndWidthsAndTakeTheTablesNames) {
  Table list(dataset::batchListFields());
  list.append();
  list.field("Codigo").setInteger(4000001);
  list.field("Produto").setString("PRODUTO 1 T C");
  list.post();

  std::vector<FieldDef> otherNames = dataset::batchListFields();
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (FieldDef& f : otherNames)
    for (char& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Table copy(otherNames);
  copy.replaceRows(list.takeRows());
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(copy.rows().fields(), otherNames);
  EXPECT_EQ(copy.field("PRODUTO").asString(), "PRODUTO 1 T C");

  std::vector<FieldDef> narrower = dataset::batchListFields();
  // Produto is 60 wide in the list. One character less is enough for a refusal, although the text
  // held has only 13 characters: the definitions are compared, not the contents.
  narrower[2].width = 59;
  Table other(narrower);
  other.append();
  other.field("Codigo").setInteger(5);
  other.post();
  EXPECT_THROW(other.replaceRows(copy.takeRows()), DatasetError);
  EXPECT_EQ(other.recordCount(), 1);
  EXPECT_EQ(other.field("Codigo").asInteger(), 5);
}

TEST(TextPool, ATextIsHeldOnceAndFreedWithItsLastHolder) {
  TextPool pool;
  EXPECT_EQ(pool.acquire(""), TextPool::kEmpty);
  const TextPool::Id bravon = pool.acquire("BRAVON");
  // Found by content, not by address. This also adds a second holder, which is why "BRAVON"
  // survives the first release below and goes with the second.
  EXPECT_EQ(pool.acquire(std::string("BRAV") + "ON"), bravon);
  const TextPool::Id yes = pool.acquire("SIM");
  EXPECT_NE(yes, bravon);
  EXPECT_EQ(pool.size(), 2u);
  pool.release(bravon);
  EXPECT_EQ(pool.text(bravon), "BRAVON");
  pool.release(bravon);
  EXPECT_EQ(pool.size(), 1u);
  pool.release(bravon);  // no holder left: nothing happens
  pool.release(TextPool::kEmpty);
  EXPECT_EQ(pool.size(), 1u);
  // The freed id serves the next new text; the kept one is untouched.
  const TextPool::Id nao = pool.acquire("NÃO");
  EXPECT_EQ(nao, bravon);
  EXPECT_EQ(pool.text(nao), "NÃO");
  EXPECT_EQ(pool.text(yes), "SIM");
  // Ids stay valid in a copied pool, so a copied row can keep the ids it holds.
  TextPool copy = pool;
  EXPECT_EQ(copy.acquire("SIM"), yes);
  EXPECT_EQ(copy.text(nao), "NÃO");
}
