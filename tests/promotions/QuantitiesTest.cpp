// The quantity breaks of the promotion row: what leaving each group's last
// field writes, the ERP's procedure on the main store's database (also when
// "dbconfig.ini" writes its path with capitals), and where Enter goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/IniFile.h"
#include "promotions/PersonClicks.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/TFormPrincipal.h"

namespace promotionstest {
namespace {

namespace demo = schema::demo;
using testsupport::MainWindow;

constexpr long long kProduct = demo::kWalkThrough;  // table products in all five families

// The ERP's procedure, made to leave a mark beside doing its work, so that a
// test sees which of the two writes ran.
const char* const kProcedureMarked =
    "ALTER PROCEDURE PRODUTOS_ATUALIZA_QUANT (CODIGO INTEGER, QUANT1 INTEGER, QUANT2 INTEGER, "
    "QUANT3 INTEGER, QUANT4 INTEGER) AS BEGIN EXECUTE STATEMENT ('UPDATE PRODUTOS SET QUANT1 = ?, "
    "QUANT2 = ?, QUANT3 = ?, QUANT4 = ?, OBS = ''PROCEDIMENTO'' WHERE CODIGO = ?') "
    "(QUANT1, QUANT2, QUANT3, QUANT4, CODIGO); END";

// One run of the exit test: the fields are clicked and typed in the order given, and the last of
// them has to be `leaves`, because the test asserts the focus there before it clicks away.
struct ExitCase {
  const char* name;
  const char* store;
  std::vector<std::pair<const char*, const char*>> typed;  // field, text ("" leaves it as it is)
  const char* leaves;                                     // the field whose exit writes
  long long code;
  // Expected Quant1 to Quant4 in that order; the test compares element i with the column numbered
  // i + 1.
  long long quant[4];
  // True when Obs must end up as "PROCEDIMENTO", the mark that only the altered procedure writes
  // here.
  bool procedure;
};
// GoogleTest finds this by the argument's type, so a failing case is printed by its name and not
// as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

// A group with fewer than four fields fills the rest with its last value: 10, 20, 30 is expected
// as {10, 20, 30, 30}, and a lone 12 as four times 12. The unchanged case expects 5, the number
// the field held since loading, although the row itself says 99 by then.
const ExitCase kExits[] = {
    {"T50000AtEstroval", "ESTROVAL", {{"eQde501", "10"}, {"eQde502", "20"}, {"eQde503", "30"}}, "eQde503", 5234567,
     {10, 20, 30, 30}, false},
    {"T60000AtEstroval", "ESTROVAL", {{"eQde60", "12"}}, "eQde60", 6234567, {12, 12, 12, 12}, false},
    {"T70000AtEstroval", "ESTROVAL", {{"eQde701", "1"}, {"eQde702", "2"}, {"eQde703", "3"}, {"eQde704", "4"}},
     "eQde704", 7234567, {1, 2, 3, 4}, false},
    {"T80000UnchangedAtEstroval", "ESTROVAL", {{"eQde80", ""}}, "eQde80", 8234567, {5, 5, 5, 5}, false},
    {"T50000AtTheMainStore", "BRAVON", {{"eQde501", "10"}, {"eQde502", "20"}, {"eQde503", "30"}}, "eQde503",
     5234567, {10, 20, 30, 30}, true},
};

class Quantities : public testsupport::StoreTest {
 protected:
  // Each test calls this before it makes the window. The procedure is altered in whichever
  // database is given, so at ESTROVAL a write that went through it by mistake would show the mark
  // too.
  void openAll(const std::string& database) {
    stores.execute(database, kProcedureMarked);
    // Every group open: each table product in promotion.
    stores.execute(database, "delete from Tabela where CodRef = :r or Codigo in (5234567, 6234567, 7234567, 8234567, 9234567)",
                   {{"r", kProduct}});
    // The integer division drops the lower digits before the multiplication: 5234567 / 1000000 is
    // 5, and 5 * 10000 gives the promotion "50000".
    for (long long c : {5234567LL, 6234567LL, 7234567LL, 8234567LL, 9234567LL})
      stores.execute(database, "insert into Tabela (Codigo, Promocao, CodRef, Loja) values (:c, :p, :r, 'PELUNDA')",
                     {{"c", c}, {"p", std::to_string(c / 1000000 * 10000)}, {"r", kProduct}});
  }
};

class QuantityExit : public Quantities, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(QuantityExit, WritesTheGroupsFourQuantities) {
  const ExitCase& c = GetParam();
  const std::string database = stores.storePath(c.store);
  openAll(database);
  testsupport::MainWindow win(stores, testsupport::opening().at(c.store).grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  // Behind the window's back, so that an unchanged field is seen written.
  stores.execute(database, "update Produtos set Quant1 = 99, Quant2 = 99, Quant3 = 99, Quant4 = 99 where Codigo = :c",
                 {{"c", c.code}});
  // Clicking the next field also leaves the one before it, so the fields of a group are passed
  // through as a clerk would pass them.
  for (auto [field, text] : c.typed) {
    testperson::clickWithMouse(w.control(field));
    if (*text) win.typeKeys(text);
  }
  // If typing had already moved the focus on, the click below would leave some other field and the
  // row read afterwards would prove nothing about this one.
  ASSERT_EQ(win.focused(), c.leaves);
  testperson::clickWithMouse(*w.eNF);

  const auto row = stores.queryRow(database, "select Quant1, Quant2, Quant3, Quant4, Obs from Produtos where Codigo = :c",
                                   {{"c", c.code}});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row.asInt("Quant" + std::to_string(i + 1)), c.quant[i]) << i + 1;
  // Two truth values are compared, so the mark is required at the main store and forbidden at
  // ESTROVAL.
  EXPECT_EQ(row.asString("Obs") == "PROCEDIMENTO", c.procedure);
  EXPECT_EQ(w.Label8->caption(), "");
  EXPECT_EQ(w.AIBVOQ.databaseName(), database);
}

INSTANTIATE_TEST_SUITE_P(Groups, QuantityExit, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Quantities, AMainStorePathWrittenWithCapitalsStillGoesThroughTheProcedure) {
  openAll(stores.mainStorePath());
  // The same folder under a name with capitals, and "dbconfig.ini" naming
  // the main store's database through it.
  const std::filesystem::path data = std::filesystem::path(stores.mainStorePath()).parent_path().parent_path();
  const std::filesystem::path capitals = data.parent_path() / "DATA";
  // Throws if the name is already taken, which ends the test before any window is made.
  std::filesystem::create_directory_symlink(data, capitals);
  const std::string bravon = (capitals / "bravon" / "voq.fdb").string();
  // Written before the window is made, so that the window opens with this setting in place.
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", "BRAVON", bravon);

  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  // The condition this case depends on: the connection's name is not the text in the file, so a
  // plain comparison of the two strings would not recognise the main store.
  ASSERT_NE(w.AIBVOQ.databaseName(), bravon);
  testperson::clickWithMouse(*w.eQde503);
  win.typeKeys("7");
  testperson::clickWithMouse(*w.eNF);
  EXPECT_EQ(stores.queryString(stores.mainStorePath(), "select Obs from Produtos where Codigo = 5234567"), "PROCEDIMENTO");
  // Only the third field was typed; the fourth quantity is 7 because the group repeats its last
  // value. The query uses the ordinary path, which reaches the same file as the link.
  EXPECT_EQ(stores.queryInt(stores.mainStorePath(), "select Quant4 from Produtos where Codigo = 5234567"), 7);
}

TEST_F(Quantities, ACodeLabelWithoutACodeIsAConversionErrorAndWritesNothing) {
  openAll(stores.storePath("ESTROVAL"));
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  testperson::clickWithMouse(*w.eQde503);
  win.typeKeys("9");
  // Changed after the typing but before the focus leaves, since leaving the field is what turns
  // this caption into a product code.
  w.Label84->setCaption("abc");
  testperson::clickWithMouse(*w.eNF);
  // Fatal on purpose: back() on an empty list would be undefined.
  ASSERT_FALSE(win.dialogs().shown().empty());
  EXPECT_NE(win.dialogs().shown().back().text.find("'abc' não é um número inteiro válido"), std::string::npos);
  EXPECT_NE(stores.queryInt(stores.storePath("ESTROVAL"), "select Quant3 from Produtos where Codigo = 5234567"), 9);
}

// Enter in a quantity field, with some groups closed.
struct KeyCase {
  const char* from;
  std::vector<const char*> closed;  // fields disabled
  const char* to;
};

// Disabling the first field of a group is enough to close it for Enter: from eQde503 with eQde60
// and eQde701 disabled the focus lands on eQde80, and with eQde80 disabled as well it lands on
// eData.
const KeyCase kKeys[] = {
    {"eQde501", {}, "eQde502"},
    {"eQde502", {}, "eQde503"},
    {"eQde503", {}, "eQde60"},
    {"eQde503", {"eQde60"}, "eQde701"},
    {"eQde503", {"eQde60", "eQde701"}, "eQde80"},
    {"eQde503", {"eQde60", "eQde701", "eQde80"}, "eData"},
    {"eQde60", {"eQde701"}, "eQde80"},
    {"eQde701", {}, "eQde702"},
    {"eQde703", {}, "eQde704"},
    {"eQde704", {}, "eQde80"},
    {"eQde704", {"eQde80"}, "eData"},
    {"eQde80", {}, "eData"},
};

TEST_F(Quantities, EnterMovesOnWithinTheGroupThenToTheNextOpenGroup) {
  openAll(stores.storePath("ESTROVAL"));
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  for (const KeyCase& k : kKeys) {
    // All cases share one window, so each starts with a fresh load that has to open the fields
    // again: one row disables eQde80, and the next expects Enter to reach it.
    win.load(kProduct);
    for (const char* f : k.closed) win.w().control(f).setEnabled(false);
    win.focus(k.from);
    win.press(ui::Key::Enter);
    EXPECT_EQ(win.focused(), k.to) << k.from;
  }
}

}  // namespace
}  // namespace promotionstest
