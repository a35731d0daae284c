// The security review, one test (or table) per point:
// - every statement binds its values: no text of a field, cell, file or
//   setting is pasted into SQL (a scan of src/ for SQL text assembled from
//   pieces, each remaining place reviewed; and texts with quotes that go to
//   the database as data);
// - no password in any file, log, window dump or output;
// - the rights matching is literal;
// - list names typed by a person cannot leave the list folder; an undo file
//   cannot name a table or column the program does not keep.
// (A list file or workbook from outside cannot make the program read or
// write past its buffers: the fuzz targets and their replay, FuzzReplayTest.)
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "StatusHook.h"
#include "batch/ListFolder.h"
#include "persist/UndoFile.h"
#include "persist/UndoRun.h"
#include "db/Database.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace reliabilitytest {
namespace {

namespace fs = std::filesystem;
constexpr int kProduct = schema::demo::kWalkThrough;
constexpr int kCod70 = 7234567;

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ------------------------------------------------------------ SQL text

// A string literal of the source and where it stands.
struct Literal {
  std::size_t begin, end;  // of the whole literal in the text
  std::string content;
};

// The string literals of a C++ source, comments and character literals
// skipped; raw strings included.
std::vector<Literal> literalsOf(const std::string& s) {
  std::vector<Literal> out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
      continue;
    }
    if (s.compare(i, 2, "R\"") == 0) {
      const std::size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = s.find(close, open);
      if (end == std::string::npos) break;
      out.push_back({i, end + close.size(), s.substr(open + 1, end - open - 1)});
      i = end + close.size();
      continue;
    }
    if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i];
      std::size_t j = i + 1;
      while (j < n && s[j] != q) j += s[j] == '\\' ? 2 : 1;
      if (q == '"') out.push_back({i, j + 1, s.substr(i + 1, j - i - 1)});
      i = j + 1;
      continue;
    }
    ++i;
  }
  return out;
}

bool looksLikeSql(const std::string& text) {
  static const std::regex statement(
      R"(\b(select\b.*\bfrom|insert\s+into|delete\s+from|update\s+\w+\s+set|update\s+or\s+insert|where|values\s*\(|matching|order\s+by)\b)",
      std::regex::icase);
  static const std::regex keyword(R"(\b(SELECT|INSERT|UPDATE|DELETE|WHERE|FROM|VALUES|SET)\b)");
  return std::regex_search(text, statement) || std::regex_search(text, keyword);
}

// Whether the literal is joined with something else: "..." + x,
// std::string("...") + x, x + "...", s += "...".
bool joined(const std::string& text, const Literal& l) {
  auto space = [&](std::size_t i) { return std::isspace(static_cast<unsigned char>(text[i])); };
  std::size_t after = l.end;
  while (after < text.size() && space(after)) ++after;
  if (after < text.size() && text[after] == ')') ++after;
  while (after < text.size() && space(after)) ++after;
  std::size_t before = l.begin;
  while (before > 0 && space(before - 1)) --before;
  return (after < text.size() && text[after] == '+') || (before > 0 && text[before - 1] == '+') ||
         (before > 1 && text.compare(before - 2, 2, "+=") == 0);
}

bool assemblesSql(const std::string& code) {
  for (const Literal& l : literalsOf(code))
    if (looksLikeSql(l.content) && joined(code, l)) return true;
  return false;
}

// Places where SQL text is joined with something else, by file.
std::map<std::string, std::vector<int>> sqlAssemblies() {
  std::map<std::string, std::vector<int>> found;
  const fs::path src = fs::path(PRELVANTO_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = bytesOf(entry.path());
    for (const Literal& l : literalsOf(text)) {
      if (!looksLikeSql(l.content) || !joined(text, l)) continue;
      const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(l.begin), '\n'));
      found[fs::relative(entry.path(), PRELVANTO_SOURCE_DIR).string()].push_back(line);
    }
  }
  return found;
}

// Every place that assembles SQL, reviewed: what is joined is the
// program's own fixed text or a name checked against the database, never a
// value; every value is a bound parameter.
const std::map<std::string, const char*> kReviewed = {
    {"src/promotions/ProductFlags.cpp", "the column names flag1..flag5 and flag_abc, fixed; the values bound"},
    {"src/batch/SheetImport.cpp", "the family literals '50' to '90' from a fixed table; the code bound"},
    {"src/batch/TFrmLote.cpp", "the family's code range from the family module (stores/ProductFamily.h); the reference bound"},
    {"src/persist/UndoStatements.h", "table and key names from the program's list of kept tables"},
    {"src/workspace/ProductStatements.h", "the table products' code ranges from the family module; the code bound"},
    {"src/persist/UndoRun.cpp",
     "table and key names from the program's list of kept tables; column names of an undo file only when the run "
     "writes them and the table has them (read from the database), checked for the whole file before any write; "
     "of a record kept in memory as the recorder read them from the database; every value bound"},
    {"src/workspace/ProductSearch.cpp",
     "the row count from the program's own limit, a fixed condition per searched column and one fixed filter per "
     "further word (parameters palavra1 ... palavraN); every typed word and the code range bound"},
};

TEST(SqlText, NoValueIsPastedIntoAStatement) {
  const auto found = sqlAssemblies();
  for (const auto& [file, lines] : found) {
    std::string where;
    for (int l : lines) where += " " + std::to_string(l);
    EXPECT_TRUE(kReviewed.count(file)) << file << " assembles SQL text at line(s)" << where
                                       << ": bind the values (Query::param) or, for names, review and list it here";
  }
  for (const auto& [file, why] : kReviewed)
    EXPECT_TRUE(found.count(file)) << file << " no longer assembles SQL; drop it from the reviewed list (" << why << ")";
}

TEST(SqlText, TheScanFindsAPastedValue) {
  // The scanner itself, on the forms it must catch and the ones it must not.
  EXPECT_TRUE(assemblesSql(R"(q.setSql("select Nome from Produtos where Codigo = " + codigo);)"));
  EXPECT_TRUE(assemblesSql(R"(sql = nome + "' where Codigo = 1";)"));
  EXPECT_TRUE(assemblesSql(R"(q.setSql(std::string("DELETE FROM TABELA WHERE ") + condicao);)"));
  EXPECT_FALSE(assemblesSql(R"(q.setSql("select Nome from Produtos where Codigo = :codigo");)"));
  EXPECT_FALSE(assemblesSql(R"(d.information("Código " + codigo + " não encontrado");)"));
  EXPECT_FALSE(assemblesSql(R"(// "select " + x in a comment)"));
}

class QuotedData : public testsupport::StoreTest {};

// A product name and a user name full of quotes and SQL go to the
// database as data, byte for byte, and the statements around them work.
TEST_F(QuotedData, QuotesInANameAndAUserAreStoredAsTheyAre) {
  const std::string path = stores.storePath("TABRELIO");
  const std::string nome = "Pneu 26\" O'Brien'; delete from Produtos; --";
  const std::string usuario = "D'EMO\" or 1=1 --";
  stores.execute(path, "update Produtos set Nome = :n where Codigo = :c", {{"n", nome}, {"c", kProduct}});
  // The user gets the rights by its literal name.
  stores.execute(stores.supportPath(), "update Propriedade set VALOR = VALOR || :u", {{"u", std::string(", ") + usuario}});
  const long long products = stores.queryInt(path, "select count(*) from Produtos");

  testsupport::MainWindow clerk(stores, plugintest::hostOpening(usuario));
  ASSERT_TRUE(clerk.w().btGravar->visible()) << "the quoted user holds the right";
  clerk.pickStore("TABRELIO");
  clerk.load(kProduct);
  clerk.fill("VlCalculado2", "187,00");
  clerk.boxesSinceLastLook();
  clerk.press(ui::Key::F5);
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_EQ(stores.queryString(path, "select Usuario from Calculo where Codigo = :c", {{"c", kProduct}}), usuario);
  // The 70 000 table row the run writes takes the loaded product's name.
  EXPECT_EQ(stores.queryString(path, "select Nome from Tabela where Codigo = :c", {{"c", kCod70}}), nome);
  EXPECT_EQ(stores.queryInt(path, "select count(*) from Produtos"), products);
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}}), 187.0);
}

// An undo file from outside names a column the table does not have, made
// to look like more SQL: it is refused before anything is changed.
TEST_F(QuotedData, AnUndoFileCannotNameAColumnOrTableThatIsNotKept) {
  const std::string path = stores.storePath("TABRELIO");
  db::Database dbName;
  dbName.setDatabaseName(path);
  dbName.params() = testsupport::StoreFixture::params();
  dbName.connect();
  const double antes = stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}});
  struct Case {
    const char* tabela;
    const char* columnName;
  };
  int n = 0;
  for (const Case& c : {Case{"PRODUTOS", "BRAVON2 = 0, NOME"}, Case{"PRODUTOS", "BRAVON2\" = 0 --"},
                        Case{"RDB$DATABASE", "X"}, Case{"PRODUTOS; DROP TABLE TABELA", "NOME"}}) {
    SCOPED_TRACE(std::string(c.tabela) + " / " + c.columnName);
    const std::string stem = (stores.folder() / ("desfazer" + std::to_string(++n))).string();
    const std::string filePath = stem + ".txt";
    {
      persist::UndoFileWriter w(stem, {"TABRELIO", path, platform::DateTime::now()});
      persist::RowBlock b;
      b.number = 1;
      b.code = kProduct;
      persist::RowChange m;
      m.table = c.tabela;
      m.key = kProduct;
      persist::ColumnValue v;
      v.column = c.columnName;
      v.type = db::Field::Type::Double;
      v.isNull = false;
      v.d = 1;
      m.before.push_back(v);
      v.d = antes;
      m.after.push_back(v);
      b.changes.push_back(m);
      w.add(b);
      w.finish();
    }
    EXPECT_THROW(
        {
          persist::UndoFileReader reader(filePath);
          persist::UndoOptions options;
          options.user = "DEMO";
          persist::undoRun(dbName, reader, options);
        },
        persist::UndoError);
  }
  dbName.disconnect();
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}}), antes);
  EXPECT_GT(stores.queryInt(path, "select count(*) from Tabela"), 0);
}

// ------------------------------------------------------------ passwords

// Every regular file under `folder` whose bytes hold `text`.
std::vector<std::string> filesHolding(const fs::path& folder, const std::string& text) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && bytesOf(e.path()).find(text) != std::string::npos) found.push_back(e.path().string());
  return found;
}

TEST(Passwords, ThePasswordIsInNoFileLogDumpOrOutput) {
  testsupport::StoreFixture stores;
  std::random_device random;
  const std::string password = "pw" + std::to_string(random()) + std::to_string(random());
  // A failing store (an error logged), a dump of the whole window, a save.
  const fs::path script = stores.folder() / "s.txt";
  std::ofstream(script) << "dump\nselect eLojas TABRELIO\ntype eCodigo " << kProduct
                        << "\nkey Enter\nset VlCalculado2 188,00\nkey F5\ndump\n";
  plugintest::setDbConfig(stores, "KELDANOR", (stores.folder() / "nao-existe.fdb").string());
  std::ofstream(script, std::ios::app) << "select eLojas KELDANOR\ndump\n";
  const fs::path out = stores.folder() / "out.txt", err = stores.folder() / "err.txt";
  ::setenv("PRELVANTO_PASSWORD", password.c_str(), 1);
  const std::string command = "PRELVANTO_EXE_DIR='" + stores.folderWithSlash() + "' '" PRELVANTO_CLI
                              "' script --user DEMO '" + script.string() + "' > '" + out.string() + "' 2> '" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  ::unsetenv("PRELVANTO_PASSWORD");
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the failing store is reported";
  const std::string output = bytesOf(out);
  EXPECT_NE(output.find("\"window\":\"FormPrincipal\""), std::string::npos) << "the dumps ran";
  EXPECT_TRUE(fs::exists(stores.folder() / "VOQError.log"));
  EXPECT_EQ(stores.queryDouble(stores.storePath("TABRELIO"), "select Bravon2 from Produtos where Codigo = :c",
                               {{"c", kProduct}}),
            188.0)
      << "the session worked";
  EXPECT_EQ(output.find(password), std::string::npos) << "a dump or box";
  EXPECT_EQ(bytesOf(err).find(password), std::string::npos) << "standard error";
  EXPECT_TRUE(filesHolding(stores.folder(), password).empty())
      << "log, dbconfig.ini, lists or databases: " << filesHolding(stores.folder(), password).front();
}

// ------------------------------------------------------------ rights

struct RightCase {
  const char* name;
  const char* user;
  const char* valor;  // PERMISSAO_CALCULO's value
  bool granted;
};

class LiteralRights : public testsupport::StoreTest, public ::testing::WithParamInterface<RightCase> {};

TEST_P(LiteralRights, TheSaveRightGoesOnlyToTheNameWrittenInTheValue) {
  const RightCase& c = GetParam();
  stores.execute(stores.supportPath(), "update Propriedade set VALOR = :v where NOME = 'PERMISSAO_CALCULO'",
                 {{"v", std::string(c.valor)}});
  testsupport::MainWindow clerk(stores, plugintest::hostOpening(c.user));
  EXPECT_EQ(clerk.w().PermiteCalculo, c.granted);
  EXPECT_EQ(clerk.w().btGravar->visible(), c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LiteralRights,
    ::testing::Values(RightCase{"TheNameItself", "DEMO", "[COMPRADOR, DEMO]", true},
                      RightCase{"APartOfALongerName", "ANA", "[MARIANA, ANAS]", false},
                      RightCase{"PercentIsNoWildcard", "DEMO", "[%]", false},
                      RightCase{"UnderscoreIsNoWildcard", "DEMO", "[DE_O]", false},
                      RightCase{"RegexIsNoPattern", "DEMO", "[D.*]", false},
                      RightCase{"CaseCounts", "DEMO", "[demo]", false},
                      RightCase{"AWildcardUserMatchesOnlyItself", "A%", "[ADMIN, A%]", true},
                      RightCase{"AWildcardUserMatchesNoOther", "A%", "[ADMIN, ANA]", false},
                      RightCase{"AQuoteIsJustACharacter", "O'NEIL", "[O'NEIL]", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ paths

TEST(Paths, AListNameCannotLeaveTheListFolder) {
  testsupport::StoreFixture stores;
  ::setenv("PRELVANTO_LISTAS", (stores.folder() / "ListaCalculo").c_str(), 1);
  const fs::path folder = stores.folder() / "ListaCalculo";
  for (const char* name : {"../fora", "..", "a/b", "a\\b", "/etc/passwd", "..\\..\\fora", "x/../../y", "./../z"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(batch::fileOfList(name), batch::ListFolderError);
  }
  for (const char* name : {"lista", "Lista de Preços", ".oculta", "a.b", "CalcTemp"}) {
    SCOPED_TRACE(name);
    const fs::path p = fs::path(batch::fileOfList(name)).lexically_normal();
    EXPECT_EQ(p.parent_path(), folder) << p;
  }
  ::unsetenv("PRELVANTO_LISTAS");
}

}  // namespace
}  // namespace reliabilitytest
