/*
 * Checks how a script is cut into single statements. Each row of a table pairs a script with the
 * exact list expected from splitSqlScript, and one parameterised test compares the two, so order,
 * inner line breaks and dropped terminators all count. A new rule needs just a new row.
 */
#include "schema/SqlScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* name;
  const char* script;
  std::vector<std::string> statements;
};

// In SetTermWrapsProcedureBodies the terminator becomes ^, so the semicolons in the body stay and
// "end^" closes the procedure; the set term lines themselves yield no statement.
const SplitCase kSplitCases[] = {
    {"PlainStatements", "create table a (x integer);\ncreate index i on a (x);",
     {"create table a (x integer)", "create index i on a (x)"}},
    {"TerminatorInsideLiteralStays", "insert into a values ('x;y');",
     {"insert into a values ('x;y')"}},
    {"DoubledQuoteStaysInsideLiteral", "insert into a values ('it''s; here'); select 1 from b;",
     {"insert into a values ('it''s; here')", "select 1 from b"}},
    {"TerminatorInsideQuotedIdentifierStays", "create table \"a;b\" (x integer);",
     {"create table \"a;b\" (x integer)"}},
    {"TerminatorInsideCommentsStays",
     "-- first; comment\ncreate table a (x integer /* x; y */);\n/* trailing; */",
     {"create table a (x integer /* x; y */)"}},
    {"SetTermWrapsProcedureBodies",
     "set term ^ ;\ncreate procedure p as begin\n  x = 1;\n  y = 2;\nend^\nset term ; ^\n"
     "create table a (x integer);",
     {"create procedure p as begin\n  x = 1;\n  y = 2;\nend", "create table a (x integer)"}},
    {"SetTermIsCaseInsensitive", "SET TERM !! ;\nselect 1 from a!!\nSet Term ; !!\nselect 2 from a;",
     {"select 1 from a", "select 2 from a"}},
    {"LastStatementWithoutTerminator", "select 1 from a;\nselect 2 from a",
     {"select 1 from a", "select 2 from a"}},
    {"EmptyStatementsAreDropped", ";;\n  ; select 1 from a;;", {"select 1 from a"}},
    {"OnlyCommentsGiveNothing", "-- nothing here\n/* nor here */\n", {}},
};

class SplitSqlScript : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSqlScript, GivesTheStatementsInOrder) {
  EXPECT_EQ(schema::splitSqlScript(GetParam().script), GetParam().statements);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SplitSqlScript, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
