/*
 * Checks an in-memory table with a cursor, its typed fields and the ready-made field list for
 * batches. A row is written through a buffer: append, insert or edit opens it, field writes
 * convert the value to the field's type, and post stores it or cancel drops it. Moving the cursor
 * also ends an open buffer, so the order of calls decides what is kept. Refused operations throw
 * DatasetError, and many tests compare its exact text. The cases share a small four-field table,
 * and each test builds its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/BatchList.h"
#include "dataset/Table.h"

using dataset::DatasetError;
using dataset::FieldDef;
using dataset::FieldType;
using dataset::Table;
using dataset::Value;

namespace {

// One field of each type, with a width only for the text. The order matters to the replaceRows
// test, whose rows list their values as Codigo, Valor, Regra, Nome.
Table smallTable() {
  return Table({{"Codigo", FieldType::Integer, 0},
                {"Valor", FieldType::Float, 0},
                {"Regra", FieldType::Boolean, 0},
                {"Nome", FieldType::Text, 5}});
}

// Valor and Regra are not written and stay null. Afterwards the table is back in Browse with the
// cursor on the new row, which several tests rely on.
void appendRow(Table& t, int codigo, std::string nome) {
  t.append();
  t.field("Codigo").setInteger(codigo);
  t.field("Nome").setString(nome);
  t.post();
}

// Walks the table with its own cursor, so the caller's position is lost and the cursor ends on the
// last row with eof set.
std::vector<int> codes(Table& t) {
  std::vector<int> out;
  for (t.first(); !t.eof(); t.next()) out.push_back(t.field("Codigo").asInteger());
  return out;
}

// Returns a text even when nothing is thrown, so a missing error shows up as a readable mismatch.
// Exceptions of other types pass through and fail the test.
template <typename F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const DatasetError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(BatchList, HasTheThirtySevenFieldsInOrderWithTypesAndWidths) {
  struct Expected {
    const char* name;
    FieldType type;
    int width;
  };
  const FieldType I = FieldType::Integer, F = FieldType::Float, T = FieldType::Text, B = FieldType::Boolean;
  const Expected expected[] = {
      {"Codigo", I, 0},      {"CodRef", I, 0},      {"Produto", T, 60},      {"Valor", F, 0},
      {"Perc", I, 0},        {"NovoPreco1", F, 0},  {"NovoPreco2", F, 0},    {"NovoPreco3", F, 0},
      {"NovoPreco4", F, 0},  {"NovoPreco5", F, 0},  {"NovoPreco6", F, 0},    {"Lucro", F, 0},
      {"Empresa", T, 60},    {"CustoSaida", F, 0},  {"CustoFilial", F, 0},   {"ValorFabrica", F, 0},
      {"Preco1", F, 0},      {"Preco2", F, 0},      {"Preco3", F, 0},        {"Preco4", F, 0},
      {"Preco5", F, 0},      {"Preco6", F, 0},      {"Custo50", F, 0},       {"Custo60", F, 0},
      {"Custo70", F, 0},     {"Custo80", F, 0},     {"Custo90", F, 0},       {"Calculado", T, 3},
      {"Flag1", T, 3},       {"Flag2", T, 3},       {"Flag3", T, 3},         {"Flag4", T, 3},
      {"Flag5", T, 3},       {"ABC", T, 1},         {"Tabela", T, 1},        {"RegraPrecoCalculo", B, 0},
      {"Quantidade", T, 6},
  };
  const auto fields = dataset::batchListFields();
  // Stops here if the counts differ, since the loop indexes both lists with the same i.
  ASSERT_EQ(fields.size(), std::size(expected));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(fields[i].name, expected[i].name);
    EXPECT_EQ(fields[i].type, expected[i].type);
    EXPECT_EQ(fields[i].width, expected[i].width);
  }
}

TEST(Table, FieldsAreFoundByNameWithoutRegardToCase) {
  Table t(dataset::batchListFields());
  EXPECT_EQ(t.fieldIndex("codigo"), 0);
  // Positions count from 0: this is the 36th of the 37 fields.
  EXPECT_EQ(t.fieldIndex("REGRAPRECOCALCULO"), 35);
  // An unknown name gives -1 here, while field() throws for the same name.
  EXPECT_EQ(t.fieldIndex("Nada"), -1);
  EXPECT_EQ(errorOf([&] { t.field("Nada"); }), "Field 'Nada' not found");
}

TEST(Table, RefusesBadFieldDefinitions) {
  // In order: an empty name, two names that differ only in case, a text of width 0, a text one
  // over the maximum, and a width on a field that is not text.
  const std::vector<std::vector<FieldDef>> bad = {
      {{"", FieldType::Integer, 0}},
      {{"A", FieldType::Integer, 0}, {"a", FieldType::Float, 0}},
      {{"T", FieldType::Text, 0}},
      {{"T", FieldType::Text, dataset::maxTextWidth + 1}},
      {{"I", FieldType::Integer, 4}},
  };
  for (const auto& fields : bad) EXPECT_THROW(Table{fields}, DatasetError);
}

TEST(Table, NewTableIsEmptyWithBofAndEof) {
  Table t = smallTable();
  EXPECT_TRUE(t.isEmpty());
  EXPECT_TRUE(t.bof());
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.currentRow(), -1);
  // Reading without a current row is allowed and gives null or an empty text; only writing needs
  // an open buffer.
  EXPECT_TRUE(t.field("Codigo").isNull());
  EXPECT_EQ(t.field("Nome").asString(), "");
}

TEST(Table, AppendInsertAndPostPlaceRows) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  appendRow(t, 3, "c");
  t.first();
  t.next();  // on 3
  // Insert puts the new row before the current one. With the cursor on 3, the new 2 lands between
  // 1 and 3, and post leaves the cursor on it.
  t.insert();
  EXPECT_EQ(t.state(), Table::State::Insert);
  t.field("Codigo").setInteger(2);
  t.post();
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.field("Codigo").asInteger(), 2);
  EXPECT_EQ(codes(t), (std::vector<int>{1, 2, 3}));
}

TEST(Table, CancelDropsANewRowAndRestoresAnEditedOne) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  t.append();
  t.field("Codigo").setInteger(9);
  t.cancel();
  EXPECT_EQ(t.recordCount(), 1);
  // After the cancelled append the cursor is back on the row that was current before.
  EXPECT_EQ(t.field("Codigo").asInteger(), 1);

  t.edit();
  t.field("Nome").setString("zz");
  // During an edit, reads see the buffer, not the stored row.
  EXPECT_EQ(t.field("Nome").asString(), "zz");
  t.cancel();
  EXPECT_EQ(t.field("Nome").asString(), "a");
}

TEST(Table, MovingPostsAWrittenBufferAndDropsAnUntouchedOne) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  t.edit();
  t.field("Nome").setString("b");
  // The move posts the buffer because a field was written, so "b" is kept without a call to post.
  t.first();
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.field("Nome").asString(), "b");

  // Nothing is written to this new row, so the move to the last row drops it and the count stays
  // at 1.
  t.append();
  t.last();
  EXPECT_EQ(t.recordCount(), 1);
}

TEST(Table, WritingOutsideEditOrInsertIsRefused) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  EXPECT_EQ(errorOf([&] { t.field("Codigo").setInteger(2); }), "Dataset not in edit or insert mode");
  EXPECT_EQ(errorOf([&] { t.post(); }), "Dataset not in edit or insert mode");
  EXPECT_EQ(t.field("Codigo").asInteger(), 1);
}

TEST(Table, EditOnAnEmptyTableAppends) {
  Table t = smallTable();
  t.edit();
  EXPECT_EQ(t.state(), Table::State::Insert);
  t.field("Codigo").setInteger(5);
  t.post();
  EXPECT_EQ(t.recordCount(), 1);
}

TEST(Table, NavigationSetsBofAndEofAsTheClientDataset) {
  Table t = smallTable();
  for (int i = 1; i <= 3; ++i) appendRow(t, i, "x");
  t.first();
  EXPECT_TRUE(t.bof());
  EXPECT_FALSE(t.eof());
  // Already on the first row: the cursor stays there and bof stays set, without an error.
  t.prior();
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.currentRow(), 0);
  // last() sets eof at once, although the row can still be read.
  t.last();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.field("Codigo").asInteger(), 3);
  t.prior();
  EXPECT_FALSE(t.eof());
  EXPECT_FALSE(t.bof());
  EXPECT_EQ(t.field("Codigo").asInteger(), 2);
  // From the second row, the first call reaches the third and the second finds no row after it,
  // which sets eof while the cursor stays on index 2. Were eof set on merely reaching the last
  // row, the loop in codes() would skip that row.
  t.next();
  t.next();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.currentRow(), 2);
  EXPECT_THROW(t.moveTo(3), DatasetError);
}

TEST(Table, RemoveDeletesTheCurrentRowAndRefusesOnAnEmptyTable) {
  Table t = smallTable();
  int deletes = 0;
  t.afterDelete = [&] { ++deletes; };
  // The refused removal must not run afterDelete: the counter ends at 2, for the two removals that
  // succeed.
  EXPECT_EQ(errorOf([&] { t.remove(); }), "Não é possível fazer esta operação numa lista vazia");
  for (int i = 1; i <= 3; ++i) appendRow(t, i, "x");
  t.moveTo(1);
  // With a row after the deleted one, the cursor lands on it: 2 goes and 3 is current. Deleting 3,
  // now the last row, moves the cursor back to 1.
  t.remove();
  EXPECT_EQ(t.field("Codigo").asInteger(), 3);
  t.remove();
  EXPECT_EQ(t.field("Codigo").asInteger(), 1);
  EXPECT_EQ(deletes, 2);
  EXPECT_EQ(codes(t), (std::vector<int>{1}));
}

TEST(Table, ClearEmptiesTheRowsAndKeepsTheFields) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  t.clear();
  EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(t.fieldCount(), 4);
  EXPECT_TRUE(t.eof());
  t.clear();
}

TEST(Table, AfterPostRunsOnEveryPost) {
  Table t = smallTable();
  std::vector<int> counts;
  // The count is taken inside the callback, which shows that the row is already stored when it
  // runs. The third post ends an edit, so the count stays at 2.
  t.afterPost = [&] { counts.push_back(t.recordCount()); };
  appendRow(t, 1, "a");
  appendRow(t, 2, "b");
  t.edit();
  t.field("Codigo").setInteger(7);
  t.post();
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 2}));
}

TEST(Table, LocateFindsTheFirstMatchAndStaysPutOtherwise) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  appendRow(t, 2, "b");
  appendRow(t, 2, "c");
  // The fourth row has a number in Valor and no Codigo, for the search across number types and the
  // search for null.
  t.append();
  t.field("Valor").setFloat(5.0);
  t.post();
  struct Case {
    const char* field;
    Value value;
    bool found;
    int row;
  };
  // Of the two rows with code 2 the first wins, field names ignore case, the integer 5 finds the
  // float 5.0, and a null finds the row whose code is null. Text must match in case, so "C" does
  // not find "c".
  const Case cases[] = {
      {"Codigo", std::int32_t{2}, true, 1}, {"nome", std::string("c"), true, 2},
      {"Valor", std::int32_t{5}, true, 3},  {"Codigo", Value(), true, 3},
      {"Nome", std::string("C"), false, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from row 0, which is why the search that fails expects the cursor there.
    t.first();
    SCOPED_TRACE(c.field);
    EXPECT_EQ(t.locate(c.field, c.value), c.found);
    EXPECT_EQ(t.currentRow(), c.row);
  }
}

TEST(Table, TextIsCutToTheWidthInCharactersNotBytes) {
  Table t = smallTable();
  t.append();
  // Seven letters of two bytes each in UTF-8; the first five are kept, which is ten bytes. The
  // emoji below takes four bytes and counts as one character.
  t.field("Nome").setString("çãéíõúü");
  EXPECT_EQ(t.field("Nome").asString(), "çãéíõ");
  t.field("Nome").setString("ab🙂cdef");
  EXPECT_EQ(t.field("Nome").asString(), "ab🙂cd");
  // Broken UTF-8 is refused, not cut: a lead byte with nothing after it, then an overlong form.
  EXPECT_THROW(t.field("Nome").setString("a\xC3"), DatasetError);
  EXPECT_THROW(t.field("Nome").setString("\xC0\xAF"), DatasetError);
}

TEST(Table, WritesConvertToTheFieldsType) {
  struct Case {
    const char* field;
    Value written;
    Value stored;
  };
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blank text becomes null in
  // number fields, the decimal sign is a comma, and True and False are read in either case.
  const Case cases[] = {
      {"Codigo", std::string("12"), std::int32_t{12}},
      {"Codigo", std::string(" -7 "), std::int32_t{-7}},
      {"Codigo", std::string(""), Value()},
      {"Codigo", 2.5, std::int32_t{2}},
      {"Codigo", 3.5, std::int32_t{4}},
      {"Valor", std::string("1,5"), 1.5},
      {"Valor", std::string("-2"), -2.0},
      {"Valor", std::int32_t{3}, 3.0},
      {"Valor", std::string("  "), Value()},
      {"Regra", std::string("true"), true},
      {"Regra", std::string("False"), false},
      {"Regra", std::int32_t{0}, false},
      {"Nome", 45.5, std::string("45,5")},
      {"Nome", std::int32_t{-3}, std::string("-3")},
      {"Nome", true, std::string("True")},
  };
  for (const Case& c : cases) {
    // A new table for each case, so no value left by an earlier one can hide a write that did
    // nothing.
    Table t = smallTable();
    t.append();
    t.field(c.field).setValue(c.written);
    t.post();
    SCOPED_TRACE(std::string(c.field) + " <- " + dataset::valueToString(c.written));
    EXPECT_EQ(t.field(c.field).value(), c.stored);
  }
}

TEST(Table, TextsThatDoNotConvertAreRefusedWithTheValue) {
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  // 99999999999 is outside the 32-bit range. A point is not taken as the decimal sign, and "inf"
  // is refused although C's own number parsing accepts it.
  const Case cases[] = {
      {"Codigo", "1,5", "'1,5' não é um número inteiro válido"},
      {"Codigo", "99999999999", "'99999999999' não é um número inteiro válido"},
      {"Valor", "1.5", "'1.5' não é um número válido"},
      {"Valor", "abc", "'abc' não é um número válido"},
      {"Valor", "inf", "'inf' não é um número válido"},
      {"Regra", "sim", "'sim' não é um valor lógico válido (True ou False)"},
  };
  for (const Case& c : cases) {
    Table t = smallTable();
    t.append();
    EXPECT_EQ(errorOf([&] { t.field(c.field).setString(c.text); }), c.message);
    // The refused text leaves the field as it was, here null.
    EXPECT_TRUE(t.field(c.field).isNull());
  }
}

TEST(Table, ReadsConvertFromTheStoredType) {
  Table t = smallTable();
  t.append();
  t.field("Codigo").setInteger(7);
  t.field("Valor").setFloat(2.5);
  t.field("Nome").setString("12");
  t.field("Regra").setBoolean(true);
  EXPECT_DOUBLE_EQ(t.field("Codigo").asFloat(), 7.0);
  // Reading does not change what is stored: the next line still gives 2,5.
  EXPECT_EQ(t.field("Valor").asInteger(), 2);
  EXPECT_EQ(t.field("Valor").asString(), "2,5");
  EXPECT_EQ(t.field("Nome").asInteger(), 12);
  EXPECT_EQ(t.field("Regra").asString(), "True");
  EXPECT_EQ(t.field("Regra").asInteger(), 1);
}

TEST(Table, ReplaceRowsChecksEveryValueAndKeepsTheOldRowsOnError) {
  Table t = smallTable();
  appendRow(t, 1, "a");
  using Rows = std::vector<std::vector<Value>>;
  // The three refusals are a row with three values for four fields, a float for an integer field,
  // and six characters for a width of five. Unlike a write through field(), replaceRows neither
  // converts nor cuts.
  EXPECT_THROW(t.replaceRows(Rows{{std::int32_t{1}, Value(), Value()}}), DatasetError);
  EXPECT_THROW(t.replaceRows(Rows{{1.0, Value(), Value(), Value()}}), DatasetError);
  EXPECT_THROW(t.replaceRows(Rows{{Value(), Value(), Value(), std::string("123456")}}), DatasetError);
  EXPECT_EQ(codes(t), (std::vector<int>{1}));
  // Null is accepted in a field of every type. The new rows replace the old ones, and the cursor
  // goes to the first.
  t.replaceRows(Rows{{std::int32_t{4}, 1.0, true, std::string("x")}, {Value(), Value(), Value(), Value()}});
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.currentRow(), 0);
  EXPECT_EQ(t.field("Codigo").asInteger(), 4);
}
