/*
 * Tests Query, Param and Field against a real Firebird database. The fixture makes a table with a
 * column for each type under test, and two tables of cases drive the conversions: one writes a
 * value through a parameter and reads it back as text, the other selects an expression and reads
 * it through the field's accessors. The remaining tests cover blobs, nulls, parameter binding,
 * field lookup, fetching, row counts and what a commit does to an open query.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TempDatabase.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Cp1252.h"

namespace {

using platform::Date;
using platform::DateTime;

// Columns other than id accept null, so a test can insert just the one it is about. c_utf8 names
// its own character set; the other text columns take the database's default.
constexpr const char* kAllTypes =
    "create table all_types ("
    " id integer not null primary key,"
    " c_small smallint, c_int integer, c_big bigint,"
    " c_num numeric(15,2), c_num4 numeric(18,4), c_dec decimal(9,3),"
    " c_float float, c_double double precision,"
    " c_char char(10), c_varchar varchar(60), c_utf8 varchar(60) character set utf8,"
    " c_date date, c_ts timestamp, c_time time,"
    " c_text blob sub_type text, c_bin blob sub_type binary, c_bool boolean)";

class QueryTest : public ::testing::Test {
 protected:
  // The table is created before db connects, so the new attachment finds it in place.
  void SetUp() override {
    temp.run(kAllTypes);
    temp.connect(db);
  }
  // Declared before db so that it outlives the connection to it.
  dbtest::TempDatabase temp;
  db::Database db;
};

// ---- round trip of every type

struct RoundTrip {
  // One row of the round trip. bind calls a setter of Param that need not match the column's type,
  // which is how the conversions on writing are reached.
  const char* name;
  const char* column;
  std::function<void(db::Param&)> bind;
  const char* expected;  // asString of the value read back
};

// QueryTest already is a googletest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TypeRoundTrip : public QueryTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(TypeRoundTrip, WritesAndReadsBack) {
  const RoundTrip& c = GetParam();
  db::Transaction tra(db);
  db::Query q(tra);
  // The column name is put into the text because a parameter can stand for a value but not for a
  // name.
  q.setSql(std::string("insert into all_types (id, ") + c.column + ") values (1, :v)");
  c.bind(q.param("v"));
  q.execute();
  // Ends the writing transaction, so the value below is read in a new one.
  tra.commit();

  q.setSql(std::string("select ") + c.column + " from all_types where id = :id");
  q.param("id").setInt(1);
  q.open();
  ASSERT_FALSE(q.eof());
  // asString gives "" for null as well as for an empty text, so this check is what tells them
  // apart in the VarcharEmptyIsNotNull row.
  EXPECT_FALSE(q.field(0).isNull());
  EXPECT_EQ(q.field(0).asString(), c.expected);
}

const Date kXmas{2024, 12, 25};

// Halves round away from zero on writing: 2.5 gives 3 and -2.5 gives -3. The double nearest to
// 2.675 lies just below it, yet -2.68 is expected, so the decimal value is what gets rounded.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through one would show. In
// numeric text the last separator is the decimal one: "1.234,56" gives 1234.56 and "1,234.5" gives
// 1234.5. CHAR padding counts characters, not bytes: "ação" has four and gets six spaces. A
// timestamp's text omits milliseconds, and also the time at midnight.
const RoundTrip kRoundTrips[] = {
    {"SmallintFromInt", "c_small", [](db::Param& p) { p.setInt(-123); }, "-123"},
    {"IntegerFromInt", "c_int", [](db::Param& p) { p.setInt(2147483647); }, "2147483647"},
    {"IntegerFromDoubleRoundsHalfAway", "c_int", [](db::Param& p) { p.setDouble(2.5); }, "3"},
    {"IntegerFromText", "c_int", [](db::Param& p) { p.setString(" 42 "); }, "42"},
    {"BigintKeepsAllDigits", "c_big", [](db::Param& p) { p.setInt(9007199254740993LL); },
     "9007199254740993"},
    {"NumericFromDouble", "c_num", [](db::Param& p) { p.setDouble(12.5); }, "12.5"},
    {"NumericFromInt", "c_num", [](db::Param& p) { p.setInt(5); }, "5"},
    {"NumericFromNegativeDouble", "c_num", [](db::Param& p) { p.setDouble(-0.07); }, "-0.07"},
    // The double is 1.00499999...; the engine rounds its decimal value.
    {"NumericFromDoubleRoundsHalfAwayFromZero", "c_num", [](db::Param& p) { p.setDouble(1.005); },
     "1.01"},
    {"NumericFromNegativeDoubleRoundsHalfAwayFromZero", "c_num",
     [](db::Param& p) { p.setDouble(-2.675); }, "-2.68"},
    {"IntegerFromNegativeHalfRoundsAwayFromZero", "c_int", [](db::Param& p) { p.setDouble(-2.5); },
     "-3"},
    {"NumericFromCommaText", "c_num", [](db::Param& p) { p.setString("1.234,56"); }, "1234.56"},
    {"NumericFromDotText", "c_num", [](db::Param& p) { p.setString("1,234.5"); }, "1234.5"},
    {"NumericFourDecimals", "c_num4", [](db::Param& p) { p.setDouble(0.0001); }, "0.0001"},
    {"DecimalFromText", "c_dec", [](db::Param& p) { p.setString("12,5"); }, "12.5"},
    {"FloatFromDouble", "c_float", [](db::Param& p) { p.setDouble(0.5); }, "0.5"},
    {"DoubleFromDouble", "c_double", [](db::Param& p) { p.setDouble(0.1); }, "0.1"},
    {"DoubleFromText", "c_double", [](db::Param& p) { p.setString("3,25"); }, "3.25"},
    {"DoubleLargeUsesExponent", "c_double", [](db::Param& p) { p.setDouble(1e20); }, "1E20"},
    {"CharIsPaddedToItsLength", "c_char", [](db::Param& p) { p.setString("abc"); },
     "abc       "},
    {"CharWithAccentsKeepsTenCharacters", "c_char", [](db::Param& p) { p.setString("ação"); },
     "ação      "},
    {"VarcharAccentedIntoWin1252", "c_varchar",
     [](db::Param& p) { p.setString("Preço à vista: ação, pão € “x”"); },
     "Preço à vista: ação, pão € “x”"},
    {"VarcharFromInt", "c_varchar", [](db::Param& p) { p.setInt(42); }, "42"},
    {"VarcharFromDouble", "c_varchar", [](db::Param& p) { p.setDouble(12.5); }, "12.5"},
    {"VarcharFromDate", "c_varchar", [](db::Param& p) { p.setDate(kXmas); }, "25/12/2024"},
    {"VarcharEmptyIsNotNull", "c_varchar", [](db::Param& p) { p.setString(""); }, ""},
    {"Utf8ColumnKeepsAnyText", "c_utf8", [](db::Param& p) { p.setString("日本 ação"); },
     "日本 ação"},
    {"DateFromDate", "c_date", [](db::Param& p) { p.setDate(kXmas); }, "25/12/2024"},
    {"DateFromShortText", "c_date", [](db::Param& p) { p.setString("25/12/2024"); },
     "25/12/2024"},
    {"DateFromIsoTextThroughEngine", "c_date", [](db::Param& p) { p.setString("2024-12-25"); },
     "25/12/2024"},
    {"DateFromDateTimeDropsTime", "c_date",
     [](db::Param& p) { p.setDateTime(DateTime{kXmas, 13, 45, 10}); }, "25/12/2024"},
    {"TimestampFromDateTime", "c_ts",
     [](db::Param& p) { p.setDateTime(DateTime{kXmas, 13, 45, 10, 250}); },
     "25/12/2024 13:45:10"},
    {"TimestampAtMidnightShowsDate", "c_ts", [](db::Param& p) { p.setDate(kXmas); },
     "25/12/2024"},
    {"TimestampFromText", "c_ts", [](db::Param& p) { p.setString("25/12/2024 08:05"); },
     "25/12/2024 08:05:00"},
    {"TimeFromText", "c_time", [](db::Param& p) { p.setString("13:45:10"); }, "13:45:10"},
    {"TimeFromDateTime", "c_time",
     [](db::Param& p) { p.setDateTime(DateTime{kXmas, 7, 8, 9}); }, "07:08:09"},
    {"TextBlobAccentedIntoWin1252", "c_text",
     [](db::Param& p) { p.setString("Observação\r\nsegunda linha é"); },
     "Observação\r\nsegunda linha é"},
    {"BooleanFromBool", "c_bool", [](db::Param& p) { p.setBool(true); }, "True"},
    {"BooleanFromText", "c_bool", [](db::Param& p) { p.setString("false"); }, "False"},
    {"BooleanFromInt", "c_bool", [](db::Param& p) { p.setInt(1); }, "True"},
};

// Each row's name becomes the test's suffix, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Types, TypeRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, BinaryBlobKeepsEveryByte) {
  // The length is given because the first byte is zero and the constructor would otherwise stop
  // there. The bytes ff and 80 are not valid UTF-8 here, so any treatment as text would change
  // them.
  const std::string bytes("\x00\x01\xff\x80\n\r", 6);
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("insert into all_types (id, c_bin) values (1, :v)");
  q.param("v").setString(bytes);
  q.execute();
  q.setSql("select c_bin from all_types");
  q.open();
  EXPECT_EQ(q.field("c_bin").asString(), bytes);
}

// The text is 100,000 characters, or 140,000 bytes in UTF-8. A blob segment holds less than 64 KB,
// so the value cannot be written or read in one piece.
TEST_F(QueryTest, LongTextBlobRoundTrips) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "ação ";
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("insert into all_types (id, c_text) values (1, :v)");
  q.param("v").setString(text);
  q.execute();
  q.setSql("select c_text from all_types");
  q.open();
  EXPECT_EQ(q.field("c_text").asString(), text);
}

TEST_F(QueryTest, AccentedTextIsStoredAsWin1252Bytes) {
  const std::string text = "Preço € ação";
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("insert into all_types (id, c_varchar) values (1, :v)");
  q.param("v").setString(text);
  q.execute();
  // The cast to octets hands back the stored bytes without character conversion. The euro sign
  // shows the difference: three bytes in UTF-8, one in Windows-1252.
  q.setSql("select cast(c_varchar as varchar(60) character set octets) as raw from all_types");
  q.open();
  EXPECT_EQ(q.field("RAW").asString(), platform::utf8ToCp1252(text));
}

TEST_F(QueryTest, NullOfEveryTypeReadsNullAndDefaults) {
  const char* columns[] = {"c_small", "c_int", "c_big", "c_num", "c_float", "c_double",
                           "c_char", "c_varchar", "c_date", "c_ts", "c_time", "c_text",
                           "c_bin", "c_bool"};
  db::Transaction tra(db);
  db::Query q(tra);
  std::string names, values;
  // Each parameter is named after its column, giving ", c_small" in one list and ", :c_small" in
  // the other, so the loop below can set them by column name.
  for (const char* c : columns) {
    names += std::string(", ") + c;
    values += std::string(", :") + c;
  }
  q.setSql("insert into all_types (id" + names + ") values (1" + values + ")");
  for (const char* c : columns) q.param(c).setNull();
  q.execute();
  q.setSql("select * from all_types");
  q.open();
  for (const char* c : columns) {
    // Adds the column's name to a failure message, which the loop would otherwise hide.
    SCOPED_TRACE(c);
    const db::Field& f = q.field(c);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(f.asString(), "");
    // Null reads as the default whatever the column's type. A date that is not null throws from
    // asInt instead, as DateAsIntThrows below shows.
    EXPECT_EQ(f.asInt(), 0);
    EXPECT_EQ(f.asDouble(), 0);
    EXPECT_EQ(f.asDate(), Date{});
  }
}

TEST_F(QueryTest, TooLongTextGivesTheEnginesTruncationError) {
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("insert into all_types (id, c_varchar) values (1, :v)");
  // One character more than c_varchar's 60. The message checked is the engine's own, so the text
  // must arrive there whole instead of being cut on the way.
  q.param("v").setString(std::string(61, 'x'));
  try {
    q.execute();
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("string right truncation"), std::string::npos) << e.what();
  }
}

// A parameter never set does not stop the statement from running; its column receives null.
TEST_F(QueryTest, UnsetParameterIsBoundAsNull) {
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("insert into all_types (id, c_int) values (1, :v)");
  q.execute();
  q.setSql("select c_int from all_types");
  q.open();
  EXPECT_TRUE(q.field("c_int").isNull());
}

TEST_F(QueryTest, RepeatedParameterGetsTheSameValue) {
  db::Transaction tra(db);
  db::Query q(tra);
  // Names ignore case, so these are three positions of one parameter. The value is converted for
  // each position by itself: 7 for the integers and "7" for the varchar.
  q.setSql("insert into all_types (id, c_int, c_varchar) values (:v, :V, :v)");
  EXPECT_EQ(q.paramNames(), std::vector<std::string>{"V"});
  q.param("v").setInt(7);
  q.execute();
  // The first position appears only in an `is null` test, where no column lends it a type, yet it
  // must still take the value.
  q.setSql("select id, c_int, c_varchar from all_types where :v is null or id = :v");
  q.param("v").setInt(7);
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.field("c_int").asInt(), 7);
  EXPECT_EQ(q.field("c_varchar").asString(), "7");
}

TEST_F(QueryTest, FieldsAreFoundByAliasIgnoringCase) {
  temp.run("insert into all_types (id, c_int, c_small) values (1, 10, 20)");
  db::Transaction tra(db);
  db::Query q(tra);
  // The quoted alias keeps its case in the engine, while the unquoted ones come back in upper
  // case; lookup has to match them all.
  q.setSql("select c_int as \"Preco\", c_small, c_int + 1 as total from all_types");
  q.open();
  EXPECT_EQ(q.fieldCount(), 3);
  EXPECT_EQ(q.field("preco").asInt(), 10);
  EXPECT_EQ(q.field("PRECO").asInt(), 10);
  EXPECT_EQ(q.field("C_Small").asInt(), 20);
  EXPECT_EQ(q.field("Total").asInt(), 11);
  EXPECT_EQ(q.field(0).name(), "Preco");
  // Two ways to ask for a field: findField answers null when there is none, field throws with the
  // name in the message.
  EXPECT_EQ(q.findField("missing"), nullptr);
  try {
    q.field("missing");
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_STREQ(e.what(), "Field 'missing' not found");
  }
}

TEST_F(QueryTest, RowsAreFetchedInOrderUntilEof) {
  // rdb$database has exactly one row, so each select in the union contributes one id.
  temp.run("insert into all_types (id) select 1 from rdb$database union all select 2 from "
           "rdb$database union all select 3 from rdb$database");
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("select id from all_types order by id");
  q.open();
  std::vector<long long> ids;
  while (!q.eof()) {
    ids.push_back(q.field("id").asInt());
    q.next();
  }
  EXPECT_EQ(ids, (std::vector<long long>{1, 2, 3}));
  // Reaching the end does not close the query; it stays active until close is called.
  EXPECT_TRUE(q.active());
  q.close();
  EXPECT_FALSE(q.active());

  q.setSql("select id from all_types where id > :min");
  q.param("min").setInt(10);
  q.open();
  // With no matching row the end is reached straight after open, so callers must test eof before
  // reading a field.
  EXPECT_TRUE(q.eof());
}

TEST_F(QueryTest, ExecuteCountsAffectedRows) {
  temp.run("insert into all_types (id) select 1 from rdb$database union all select 2 from "
           "rdb$database union all select 3 from rdb$database");
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("update all_types set c_int = :v where id >= :min");
  q.param("v").setInt(1);
  q.param("min").setInt(2);
  q.execute();
  // Of the ids 1, 2 and 3, two are at least 2.
  EXPECT_EQ(q.rowsAffected(), 2);
  // No row has id 9, so this inserts, and the insert counts as one affected row.
  q.setSql("update or insert into all_types (id, c_int) values (:id, 5) matching (id)");
  q.param("id").setInt(9);
  q.execute();
  EXPECT_EQ(q.rowsAffected(), 1);
}

TEST_F(QueryTest, ExecuteProcedureGivesItsOutputAsFields) {
  temp.run("create procedure dobro (a integer) returns (b integer) as begin b = a * 2; end");
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("execute procedure dobro :a");
  q.param("a").setInt(21);
  // The single output row of a procedure comes from execute, not open, and is then read like a
  // fetched row: 21 doubled is 42.
  q.execute();
  EXPECT_EQ(q.field("B").asInt(), 42);
}

TEST_F(QueryTest, CommitClosesOpenQueries) {
  temp.run("insert into all_types (id) values (1)");
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("select id from all_types");
  q.open();
  EXPECT_TRUE(tra.active());
  // The commit closes the query as well as the transaction. The query keeps its text, so it can be
  // opened again without setSql.
  tra.commit();
  EXPECT_FALSE(q.active());
  EXPECT_FALSE(tra.active());
  q.open();  // starts the transaction again
  EXPECT_TRUE(tra.active());
  EXPECT_EQ(q.field("id").asInt(), 1);
}

// One row of the reading conversions. select is an SQL expression, so its cast decides the type
// the field has, and check does the comparing because the rows use different accessors.
struct Conversion {
  const char* name;
  const char* select;  // one column from rdb$database
  std::function<void(const db::Field&)> check;
};

class FieldConversion : public QueryTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(FieldConversion, ReadsAsTheContractSays) {
  db::Transaction tra(db);
  db::Query q(tra);
  // The alias gives each expression the same field name, whatever it is.
  q.setSql(std::string("select ") + GetParam().select + " as v from rdb$database");
  q.open();
  // Runs while the query is still open on its row, so check may read the field directly.
  GetParam().check(q.field("v"));
}

// Reading a numeric as an integer rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives
// 4, whereas writing 2.5 into an integer column gives 3. Date text is read day first, so
// '05/03/2024' is 5 March. Text that is not wholly a number throws, '1x' included, though a
// leading space is accepted. 1e30 throws because a 64-bit integer ends near 9.2e18.
const Conversion kConversions[] = {
    {"TextAsDoubleWithComma", "'12,5'", [](const db::Field& f) { EXPECT_EQ(f.asDouble(), 12.5); }},
    {"TextAsDoubleWithDot", "'12.5'", [](const db::Field& f) { EXPECT_EQ(f.asDouble(), 12.5); }},
    {"TextAsInt", "' 17'", [](const db::Field& f) { EXPECT_EQ(f.asInt(), 17); }},
    {"BadTextAsIntThrows", "'abc'",
     [](const db::Field& f) { EXPECT_THROW(f.asInt(), db::ConversionError); }},
    {"BadTextAsDoubleThrows", "'1x'",
     [](const db::Field& f) { EXPECT_THROW(f.asDouble(), db::ConversionError); }},
    {"TextAsDate", "'05/03/2024'",
     [](const db::Field& f) { EXPECT_EQ(f.asDate(), (Date{2024, 3, 5})); }},
    {"NumericAsIntTiesToEven", "cast(2.5 as numeric(15,2))",
     [](const db::Field& f) { EXPECT_EQ(f.asInt(), 2); }},
    {"NumericAsIntRoundsUp", "cast(3.5 as numeric(15,2))",
     [](const db::Field& f) { EXPECT_EQ(f.asInt(), 4); }},
    {"NumericAsDouble", "cast(1234.56 as numeric(15,2))",
     [](const db::Field& f) { EXPECT_DOUBLE_EQ(f.asDouble(), 1234.56); }},
    {"IntAsString", "cast(-7 as integer)", [](const db::Field& f) { EXPECT_EQ(f.asString(), "-7"); }},
    {"NumericAsStringDropsZeros", "cast(10.50 as numeric(15,2))",
     [](const db::Field& f) { EXPECT_EQ(f.asString(), "10.5"); }},
    {"SmallDoubleAsString", "cast(0.00001 as double precision)",
     [](const db::Field& f) { EXPECT_EQ(f.asString(), "1E-5"); }},
    {"DateAsString", "cast('2024-03-05' as date)",
     [](const db::Field& f) { EXPECT_EQ(f.asString(), "05/03/2024"); }},
    {"DateAsDateTimeIsMidnight", "cast('2024-03-05' as date)",
     [](const db::Field& f) { EXPECT_EQ(f.asDateTime(), (DateTime{Date{2024, 3, 5}})); }},
    {"DateAsIntThrows", "cast('2024-03-05' as date)",
     [](const db::Field& f) { EXPECT_THROW(f.asInt(), db::ConversionError); }},
    {"BooleanAsInt", "true", [](const db::Field& f) { EXPECT_EQ(f.asInt(), 1); }},
    {"HugeDoubleAsIntThrows", "cast(1e30 as double precision)",
     [](const db::Field& f) { EXPECT_THROW(f.asInt(), db::ConversionError); }},
    {"CountIsInt", "count(*)", [](const db::Field& f) { EXPECT_EQ(f.asInt(), 1); }},
};

// A failing row is reported under its own name instead of an index in the table.
INSTANTIATE_TEST_SUITE_P(Cases, FieldConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
