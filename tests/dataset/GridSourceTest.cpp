/*
 * Checks how TableGridSource turns the rows of a Table into cell texts and how an edited text
 * travels back into the table. The source reads the table live, so rows posted after it was built
 * show up at once. Writing a cell moves the table to that row, converts the text to the field's
 * type and posts. A failed conversion must leave the table in browse state with the old value.
 */
#include <gtest/gtest.h>

#include "dataset/BatchList.h"
#include "dataset/TableGridSource.h"

using dataset::DatasetError;
using dataset::Table;
using dataset::TableGridSource;

// 2.675 is stored as slightly less than that, so rounding the binary value would give 2,67;
// rounding its shortest decimal form gives 2,68. A value that rounds to zero loses its sign:
// -0.004 shows as 0,00.
TEST(TableGridSource, FloatsShowTwoDecimalsRoundingHalfAwayFromZeroOnTheirDecimalForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2.675, "2,68"},   {0.0, "0,00"},      {-0.004, "0,00"},       {-1.005, "-1,01"},   {1234.5, "1234,50"},
      {9.995, "10,00"},  {0.125, "0,13"},    {99.994999, "99,99"},  {45.0, "45,00"},     {-0.005, "-0,01"},
      {1e20, "100000000000000000000,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TableGridSource::formatFloat(c.value, 2), c.text) << c.value;
  EXPECT_EQ(TableGridSource::formatFloat(2.5, 0), "3");
}

TEST(TableGridSource, CellTextsFollowTheFieldTypes) {
  Table t(dataset::batchListFields());
  TableGridSource grid(t);
  EXPECT_EQ(grid.rowCount(), 0);
  // A row that does not exist gives an empty text, whereas an unknown field name throws, as the
  // last check shows.
  EXPECT_EQ(grid.cellText(0, "Codigo"), "");
  t.append();
  t.field("Codigo").setInteger(1000001);
  t.field("Preco2").setFloat(50);
  t.field("Produto").setString("PNEU 90/90 ARO 18");
  t.field("RegraPrecoCalculo").setBoolean(true);
  t.post();
  EXPECT_EQ(grid.rowCount(), 1);
  EXPECT_EQ(grid.cellText(0, "Codigo"), "1000001");
  // Field names are found regardless of case.
  EXPECT_EQ(grid.cellText(0, "preco2"), "50,00");
  EXPECT_EQ(grid.cellText(0, "Produto"), "PNEU 90/90 ARO 18");
  EXPECT_EQ(grid.cellText(0, "RegraPrecoCalculo"), "True");
  EXPECT_EQ(grid.cellText(0, "Lucro"), "");
  EXPECT_THROW(grid.cellText(0, "Nada"), DatasetError);
}

TEST(TableGridSource, AnEditedCellIsConvertedAndPosted) {
  Table t(dataset::batchListFields());
  int posts = 0;
  t.afterPost = [&] { ++posts; };
  for (int i = 0; i < 2; ++i) {
    t.append();
    t.field("Codigo").setInteger(1000000 + i);
    t.post();
  }
  TableGridSource grid(t);
  grid.setCellText(0, "NovoPreco2", "45,5");
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.currentRow(), 0);
  EXPECT_DOUBLE_EQ(t.field("NovoPreco2").asFloat(), 45.5);
  EXPECT_EQ(grid.cellText(0, "NovoPreco2"), "45,50");
  grid.setCellText(1, "Flag1", "S");
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_EQ(grid.cellText(1, "Flag1"), "S");
  // Two posts from filling the table and one for each edited cell. The refused text below must not
  // add a fifth.
  EXPECT_EQ(posts, 4);

  EXPECT_THROW(grid.setCellText(1, "NovoPreco1", "abc"), std::runtime_error);
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_TRUE(t.field("NovoPreco1").isNull());
  EXPECT_EQ(posts, 4);
}

TEST(TableGridSource, AnOpenNewRowDoesNotHideTheRowWhereItGoes) {
  Table t(dataset::batchListFields());
  for (int i = 0; i < 2; ++i) {
    t.append();
    t.field("Codigo").setInteger(1000000 + i);
    t.post();
  }
  TableGridSource grid(t);
  t.first();
  t.insert();
  t.field("Codigo").setInteger(42);
  // An inserted row that is not yet posted is neither counted nor shown, so row 0 is still the old
  // first row. Editing an existing row is different: its unposted value shows until it is
  // cancelled.
  EXPECT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.cellText(0, "Codigo"), "1000000");
  t.post();
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.cellText(0, "Codigo"), "42");
  t.moveTo(1);
  t.edit();
  t.field("Codigo").setInteger(7);
  EXPECT_EQ(grid.cellText(1, "Codigo"), "7");
  t.cancel();
  EXPECT_EQ(grid.cellText(1, "Codigo"), "1000000");
}
