/*
 * Checks, without a database, how SQL with `:name` parameters becomes SQL with `?` marks. One
 * table of texts drives translateNamedParams, which reports a name for each mark; the tests after
 * it cover paramLayout, which reports a name once and maps the marks to it.
 */
#include <gtest/gtest.h>

#include "db/Query.h"

namespace {

// One row of the table. expectedNames follows the order of the marks, in upper case and with
// repeats; name becomes part of the test's name.
struct TranslationCase {
  const char* name;
  const char* sql;
  const char* expectedSql;
  std::vector<std::string> expectedNames;
};

class NamedParamTranslation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(NamedParamTranslation, GivesPositionalSqlAndNames) {
  const TranslationCase& c = GetParam();
  const db::TranslatedSql t = db::translateNamedParams(c.sql);
  EXPECT_EQ(t.sql, c.expectedSql);
  EXPECT_EQ(t.names, c.expectedNames);
}

// Many rows hold a colon that is not a parameter: in literals, quoted names, comments, `::`, or
// with no name after it. A doubled quote does not end a literal, so in 'it''s :no' the colon is
// still inside. An unclosed literal or comment runs to the end of the text.
const TranslationCase kTranslationCases[] = {
    {"Simple", "select * from t where a = :a", "select * from t where a = ?", {"A"}},
    {"NamesUpperCased", "where x = :Codigo and y = :codigo_2", "where x = ? and y = ?",
     {"CODIGO", "CODIGO_2"}},
    {"RepeatedNameKeepsEachOccurrence", "where a = :p or b = :P", "where a = ? or b = ?",
     {"P", "P"}},
    {"AdjacentPunctuation", "values(:a,:b)", "values(?,?)", {"A", "B"}},
    {"NameAtEnd", "where a=:last", "where a=?", {"LAST"}},
    {"DigitsAndDollar", "where a = :p1$x", "where a = ?", {"P1$X"}},
    {"StringLiteralLeftAlone", "where a = ':no' and b = :yes", "where a = ':no' and b = ?",
     {"YES"}},
    {"DoubledQuoteInsideLiteral", "where a = 'it''s :no' and b = :yes",
     "where a = 'it''s :no' and b = ?", {"YES"}},
    {"TimeInLiteral", "where t = '12:30:00'", "where t = '12:30:00'", {}},
    {"QuotedIdentifierLeftAlone", "select \":x\" from t where \"a\"\"b:c\" = :v",
     "select \":x\" from t where \"a\"\"b:c\" = ?", {"V"}},
    {"LineCommentLeftAlone", "select 1 -- :no\nfrom t where a = :yes",
     "select 1 -- :no\nfrom t where a = ?", {"YES"}},
    {"LineCommentAtEnd", "select :a -- :b", "select ? -- :b", {"A"}},
    {"BlockCommentLeftAlone", "select /* :no\n :no2 */ :yes from t", "select /* :no\n :no2 */ ? from t",
     {"YES"}},
    {"UnclosedBlockComment", "select :a /* :b", "select ? /* :b", {"A"}},
    {"UnclosedLiteral", "select :a, ':b", "select ?, ':b", {"A"}},
    {"DoubleColonLeftAlone", "select a::b, :c", "select a::b, ?", {"C"}},
    {"ColonWithoutNameLeftAlone", "select ': ', a : b, :", "select ': ', a : b, :", {}},
    {"AlternativeStringLiteral", "select q'{it's :no}', :yes from rdb$database",
     "select q'{it's :no}', ? from rdb$database", {"YES"}},
    {"IdentifierEndingInQ", "where seq = :s", "where seq = ?", {"S"}},
    {"MinusAloneIsNotComment", "select a - :b", "select a - ?", {"B"}},
    {"SlashAloneIsNotComment", "select a / :b", "select a / ?", {"B"}},
    {"AccentedTextKept", "update t set n = 'ação :x' where c = :c",
     "update t set n = 'ação :x' where c = ?", {"C"}},
    {"Empty", "", "", {}},
};

// The names must be unique and made of characters that googletest accepts, so a new row needs a
// name like those.
INSTANTIATE_TEST_SUITE_P(Cases, NamedParamTranslation, ::testing::ValuesIn(kTranslationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// positions has one entry per mark, an index into names: the marks stand for P, Q, P, which gives
// 0, 1, 0.
TEST(ParamLayout, EachNameOnceWithThePositionsOfItsOccurrences) {
  const auto layout = db::paramLayout("where a = :p or b = :Q or c = :P");
  EXPECT_EQ(layout->sql, "where a = ? or b = ? or c = ?");
  EXPECT_EQ(layout->names, (std::vector<std::string>{"P", "Q"}));
  EXPECT_EQ(layout->positions, (std::vector<std::size_t>{0, 1, 0}));
}

// Compares pointers, not contents. The copied string shows that the lookup goes by the text's
// characters, and one added space is enough to make it another text.
TEST(ParamLayout, ATextIsTranslatedOnceAndSharedFromThenOn) {
  const std::string sql = "select * from t where a = :a and b = :b";
  EXPECT_EQ(db::paramLayout(sql).get(), db::paramLayout(std::string(sql)).get());
  EXPECT_NE(db::paramLayout(sql).get(), db::paramLayout(sql + " ").get());
}

}  // namespace
