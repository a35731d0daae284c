// The error handler and its log.
#include <regex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "dataset/ListFile.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "plugin/ErrorReport.h"
#include "sheet/SheetError.h"
#include "support/StoreFixture.h"

namespace {

// Replaces each dd/mm/yyyy hh:mm:ss stamp with DATE, so whole entries can be compared although the
// clock differs in each run. The pattern is static, so it is compiled once.
std::string withoutDates(const std::string& log) {
  static const std::regex data(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
  return std::regex_replace(log, data, "DATE");
}

TEST(GravarLogErro, FirstEntryMakesTheFileLaterOnesAppendWithTheHyphenHead) {
  testsupport::StoreFixture stores;
  const std::string log = plugintest::errorLogPath(stores);
  // The message has a bare \n, while the expected text below has \r\n there: the log is required
  // to turn line ends inside a message into CR LF.
  plugin::GravarLogErro("Falha na conexão\ncom o banco", "EIBInterBaseError", "eCodigo", "Cálculo");
  plugin::GravarLogErro("Outro", "Exception", "", "Prelvanto");
  // Written in UTF-8 and then converted, because the comparison is byte for byte with the file. A
  // rule of 62 '=' heads the entry that creates the file, one of 62 '-' each appended entry, and a
  // blank line closes both.
  const std::string expected = platform::utf8ToCp1252(
      std::string(62, '=') +
      "\r\n\r\n"
      "DATA/HORA............: DATE\r\n"
      "Tipo de Erro.........: EIBInterBaseError\r\n"
      "Descrição............: Falha na conexão\r\ncom o banco\r\n"
      "Objeto com foco......: eCodigo\r\n"
      "Módulo...............: Cálculo\r\n"
      "\r\n"
      "\r\n" +
      std::string(62, '-') +
      "\r\n\r\n"
      "DATA/HORA............: DATE\r\n"
      "Tipo de Erro.........: Exception\r\n"
      "Descrição............: Outro\r\n"
      "Objeto com foco......: \r\n"
      "Módulo...............: Prelvanto\r\n"
      "\r\n");
  const std::string bytes = plugintest::readBytes(log);
  EXPECT_EQ(withoutDates(bytes), expected);
  // Spells out the bytes E7 (ç) and E3 (ã), so this check does not depend on utf8ToCp1252, which
  // built the expected text above.
  EXPECT_NE(bytes.find("Descri\xE7\xE3o"), std::string::npos) << "Windows-1252 on disk";
}

TEST(GravarLogErro, AnUnwritableLogIsNoError) {
  testsupport::StoreFixture stores;
  platform::setExecutableFolderForTests((stores.folder() / "no-such-folder").string());
  EXPECT_NO_THROW(plugin::GravarLogErro("x", "Exception", "", ""));
  // The failed write must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(stores.folder() / "no-such-folder"));
}

// One row of the table: an error held with its concrete type, and the class name the log should
// give it. The exception_ptr lets unrelated error types share one array.
struct ClassCase {
  const char* what;
  std::exception_ptr error;
  const char* className;
};

template <class E>
std::exception_ptr make(const std::string& message) {
  // E is copied under its own type here, so rethrowing later brings back a DbError or a SheetError
  // and not a plain std::exception.
  return std::make_exception_ptr(E(message));
}

TEST(NameOfClass, EachKindOfErrorHasItsClassName) {
  const ClassCase cases[] = {
      {"database", make<db::DbError>("x"), "EIBInterBaseError"},
      {"conversion", make<db::ConversionError>("x"), "EConvertError"},
      {"ini file", make<platform::IniFileError>("x"), "EIniFileException"},
      {"list file", make<dataset::ListFileError>("x"), "EDBClient"},
      {"dataset", make<dataset::DatasetError>("x"), "EDatabaseError"},
      {"workbook", make<sheet::SheetError>("x"), "EOleException"},
      {"range", make<std::out_of_range>("x"), "ERangeError"},
      {"other", make<std::runtime_error>("x"), "Exception"},
  };
  for (const ClassCase& c : cases) {
    try {
      // The handler below catches by reference to the base, so NameOfClass has only the dynamic
      // type to tell the errors apart. An error not derived from std::exception would escape the
      // loop and fail the test.
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      EXPECT_EQ(plugin::NameOfClass(e), c.className) << c.what;
    }
  }
}

class HandleErrorTest : public testsupport::StoreTest {};

TEST_F(HandleErrorTest, AnEventsErrorIsLoggedAndShownWithTheFocusedControl) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  auto& w = mainWindow.w();
  // Focus moves in an event of its own, so eNF already has it when the next event throws.
  mainWindow.event([&] { w.eNF->setFocus(); });
  // The count is compared as a difference, so errors reported earlier in the same process do not
  // matter.
  const auto antes = plugin::ErrorsReported();
  EXPECT_FALSE(mainWindow.event([] { throw std::runtime_error("Valor inválido"); }));
  EXPECT_EQ(plugin::ErrorsReported(), antes + 1);
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  // The log is Windows-1252, so the UTF-8 text is converted before the search; the box further
  // down is compared in UTF-8. The module line carries the window's caption as set by hostOpening.
  EXPECT_NE(log.find(platform::utf8ToCp1252("Descrição............: Valor inválido\r\n"
                                            "Objeto com foco......: eNF\r\n"
                                            "Módulo...............: Prelvanto - Cálculo de Preços\r\n")),
            std::string::npos)
      << log;
  ASSERT_EQ(mainWindow.dialogs().shown().size(), 1u);
  const auto& box = mainWindow.dialogs().shown()[0];
  // The message, two carriage returns, the administrator line.
  EXPECT_EQ(box.text, "Valor inválido\r\rPara mais informações fale com o Administrador do Sistema");
  EXPECT_EQ(box.icon, ui::MsgIcon::Information);
  EXPECT_EQ(box.buttons, ui::MsgButtons{ui::MsgButton::Ok});
}

TEST_F(HandleErrorTest, NoFocusedControlLeavesTheFocusLineEmpty) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  auto& w = mainWindow.w();
  mainWindow.event([&] { w.setFocus(nullptr); });
  mainWindow.event([] { throw std::runtime_error("sem foco"); });
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  // The M is the first letter of the "Módulo" line, so the match proves that nothing stands
  // between the colon's space and the line end. It stops before the ó, whose byte differs between
  // UTF-8 and the log's encoding.
  EXPECT_NE(log.find("Objeto com foco......: \r\nM"), std::string::npos) << log;
}

TEST_F(HandleErrorTest, AnUnwritableLogStillShowsTheBox) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  // Changed only after the window is open, so the opening itself still works with the fixture's
  // folder.
  platform::setExecutableFolderForTests((stores.folder() / "no-such-folder").string());
  mainWindow.event([] { throw std::runtime_error("sem log"); });
  // Put back before the checks, since a failing ASSERT returns at once and would skip it.
  platform::setExecutableFolderForTests(stores.folderWithSlash());
  ASSERT_FALSE(mainWindow.dialogs().shown().empty());
  EXPECT_EQ(mainWindow.dialogs().shown().back().text.rfind("sem log", 0), 0u);
}

// A lock conflict: the connection is reopened before the box, and the person
// can repeat the action once the other transaction has ended.
TEST_F(HandleErrorTest, DeadlockReconnectsBeforeTheBoxAndTheActionCanBeRepeated) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  auto& w = mainWindow.w();
  const std::string bravon = stores.mainStorePath();
  const long long codigo = stores.queryInt(bravon, "select min(Codigo) from Produtos");

  // A second connection updates the row and leaves its transaction open, so the row stays locked
  // against the window's own update until the rollback below.
  db::Database other;
  other.setDatabaseName(bravon);
  other.params() = testsupport::StoreFixture::params();
  other.connect();
  db::Transaction traOther(other);
  db::Query qryOther(traOther);
  qryOther.setSql("update Produtos set Quant1 = 1 where Codigo = :c");
  qryOther.param("c").setInt(codigo);
  qryOther.execute();

  // Kept as one closure because it runs twice, first against the lock and then after its release;
  // each run therefore prepares the transaction and the query from the start.
  auto update = [&] {
    w.Tra_Geral.abandon();
    // Without waiting, the conflict is reported at once. A waiting update would hang, as the other
    // transaction is ended later by this same thread.
    w.Tra_Geral.setLockTimeout(0);
    w.Qry_Geral.setSql("update Produtos set Quant1 = 2 where Codigo = :c");
    w.Qry_Geral.param("c").setInt(codigo);
    w.Qry_Geral.execute();
    w.Tra_Geral.commit();
  };
  // Noted before the error, because a reconnection to the same database shows only in a changed
  // attachment id; name and connected state look the same as before.
  const auto connection = w.AIBVOQ.attachmentId();
  EXPECT_FALSE(mainWindow.event(update));
  // Checked first: if some other error had failed the event, the reconnection checks below would
  // prove nothing.
  ASSERT_NE(plugin::LastErrorReported().find("deadlock"), std::string::npos) << plugin::LastErrorReported();
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.databaseName(), bravon);
  EXPECT_NE(w.AIBVOQ.attachmentId(), connection) << "a fresh attachment";
  ASSERT_EQ(mainWindow.dialogs().shown().size(), 1u);
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("Tipo de Erro.........: EIBInterBaseError"), std::string::npos);

  // Releases the row and discards the 1 written by the other connection, so the 2 read at the end
  // can only come from the repeated action.
  traOther.rollback();
  EXPECT_TRUE(mainWindow.event(update));
  EXPECT_EQ(stores.queryInt(bravon, "select Quant1 from Produtos where Codigo = :c", {{"c", codigo}}), 2);
}

// The reconnection after a deadlock fails: that failure is logged and shown
// too, after the first error.
TEST_F(HandleErrorTest, AFailedReconnectionIsLoggedAndShownToo) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  auto& w = mainWindow.w();
  mainWindow.event([&] {
    // The database goes away under the connection, then a lock conflict.
    w.AIBVOQ.disconnect();
    // The reconnection uses this name, finds no such database and fails, which produces the second
    // error.
    w.AIBVOQ.setDatabaseName((stores.folder() / "gone.fdb").string());
    throw db::DbError("lock conflict on no wait transaction\ndeadlock");
  });
  const auto& shown = mainWindow.dialogs().shown();
  ASSERT_EQ(shown.size(), 2u);
  // The box keeps the message's own \n and adds two \r before the administrator line. Only the
  // start is compared, through rfind at position 0.
  EXPECT_EQ(shown[0].text.rfind("lock conflict on no wait transaction\ndeadlock\r\r", 0), 0u);
  EXPECT_EQ(shown[1].text.rfind("Não foi possível reconectar ao banco de dados: ", 0), 0u) << shown[1].text;
  const std::string log = withoutDates(plugintest::readBytes(plugintest::errorLogPath(stores)));
  const auto first = log.find(platform::utf8ToCp1252("Descrição............: lock conflict"));
  const auto segunda = log.find(platform::utf8ToCp1252("Descrição............: Não foi possível reconectar"));
  // Both positions must be real before they are compared: npos is the largest value, so a missing
  // second entry would pass the "less than" check.
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(segunda, std::string::npos) << log;
  EXPECT_LT(first, segunda);
  // The next activation (after the boxes) puts the connection back.
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
}

}  // namespace
