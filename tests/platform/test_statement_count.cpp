// The client-side statement count that stands before every query reaches a server.
#include <Velmora/platform/statement_count.h>

#include <gtest/gtest.h>

#include <string>

using namespace velmora::platform;

namespace {

struct CountCase {
    const char* name;
    const char* sql;
    SqlDialect dialect;
    std::size_t statements;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class StatementCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(StatementCount, SplitsWhereTheServerWould) {
    EXPECT_EQ(countStatements(GetParam().sql, GetParam().dialect), GetParam().statements) << GetParam().sql;
}

constexpr SqlDialect Pg = SqlDialect::PostgreSQL, My = SqlDialect::MySQL, Any = SqlDialect::Any;

const CountCase kCounts[] = {
    {"One", "SELECT 1", Pg, 1},
    {"TrailingSemicolons", "SELECT 1;;  ;\n", Pg, 1},
    {"TrailingComment", "SELECT 1; -- the end", Pg, 1},
    {"TrailingBlockComment", "SELECT 1; /* ; */", Pg, 1},
    {"OnlyBlanksAndComments", "  -- nothing\n /* x */ ; ", Pg, 0},
    {"Two", "select 1 AS x; drop table t", Pg, 2},
    {"TheCommitBypass", "SELECT 1 AS x; COMMIT; SET default_transaction_read_only = off; COMMIT; DELETE FROM t", Pg, 5},
    {"SemicolonInString", "SELECT ';' AS x", Pg, 1},
    {"DoubledQuoteInString", "SELECT 'it''s; ok'", Pg, 1},
    {"SemicolonInIdentifier", "SELECT 1 AS \"a;b\"", Pg, 1},
    {"DoubledQuoteInIdentifier", "SELECT 1 AS \"a\"\";b\"", Pg, 1},
    {"EStringBackslashQuote", "SELECT E'\\'; DELETE FROM t; --'", Pg, 1},
    {"LowerCaseEString", "SELECT e'\\';x'", Pg, 1},
    {"EAtTheEndOfAWordIsNoEString", "SELECT somE'a'; DELETE FROM t", Pg, 2},
    {"DollarQuote", "SELECT $$a; DELETE FROM t$$", Pg, 1},
    {"TaggedDollarQuote", "SELECT $body$ $$; $$ ; $body$", Pg, 1},
    {"DollarQuoteEndsThenSecond", "SELECT $q$x$q$; DELETE FROM t", Pg, 2},
    {"ParameterIsNoDollarQuote", "SELECT $1; DELETE FROM t; SELECT $1", Pg, 3},
    {"DollarInsideAWord", "SELECT a$b$; DELETE FROM t; $b$", Pg, 3},
    {"LineComment", "SELECT 1 -- ; DELETE FROM t\n", Pg, 1},
    {"LineCommentEndsAtTheLine", "SELECT 1 -- x\n; DELETE FROM t", Pg, 2},
    {"NestedComment", "SELECT 1 /* a /* b */ ; */", Pg, 1},
    // A backslash before the closing quote: with standard_conforming_strings off the server ends
    // the string later; either way a second statement is found.
    {"BackslashQuoteEitherWay", "SELECT 'x\\''; DELETE FROM t; --'", Pg, 2},
    {"UnclosedStringIsOne", "SELECT 'a; b", Pg, 1},
    {"Chinese", "SELECT 名称 FROM 商品 WHERE 备注 = '；;'", Pg, 1},
    // MySQL: backslash escapes, backticks, #, "-- " with a blank, /*! */ is code, no nesting.
    {"MyBacktick", "SELECT 1 AS `a;b`", My, 1},
    {"MyBackslashInString", "SELECT 'a\\'; DELETE FROM t; -- '", My, 2},
    {"MyHashComment", "SELECT 1 # ; DELETE FROM t\n", My, 1},
    {"MyDashWithoutBlankIsMinus", "SELECT 1 --1; DELETE FROM t", My, 2},
    {"MyExecutableComment", "SELECT 1 /*! ; DELETE FROM t */", My, 2},
    {"MyCommentsDoNotNest", "SELECT 1 /* /* */ ; DELETE FROM t /* */", My, 2},
    {"MyDollarIsNoQuote", "SELECT $a$; DELETE FROM t; $a$", My, 3},
    // A server of unknown kind: whichever lexing sees more.
    {"AnyDollarQuote", "SELECT $a$; DELETE FROM t; $a$", Any, 3},
    {"AnyNestedComment", "SELECT 1 /* /* */ ; DELETE FROM t */", Any, 2},
    {"AnyPlain", "SELECT * FROM t WHERE a = ';'", Any, 1},
};
INSTANTIATE_TEST_SUITE_P(Texts, StatementCount, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// A backslash before a quote ends the string or not by the server's setting: told it, the count
// takes that one way only.
TEST(StatementCountWithKnownBackslashes, TakesTheServersWay) {
    const char* pathAndSemicolon = "SELECT 'C:\\dir\\' AS p, ';' AS s";
    EXPECT_EQ(countStatements(pathAndSemicolon, SqlDialect::PostgreSQL, Backslashes::Literal), 1u);
    EXPECT_EQ(countStatements(pathAndSemicolon, SqlDialect::PostgreSQL, Backslashes::Escape), 2u);
    EXPECT_EQ(countStatements(pathAndSemicolon, SqlDialect::PostgreSQL), 2u);
    const char* escapedQuote = "SELECT 'it\\'s; fine'";
    EXPECT_EQ(countStatements(escapedQuote, SqlDialect::MySQL, Backslashes::Escape), 1u);
    EXPECT_EQ(countStatements(escapedQuote, SqlDialect::MySQL, Backslashes::Literal), 2u);
}

}  // namespace
