// Opening the plug-in: the exports, CallProc, the host call-back and the
// window's own events.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "db/Database.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "plugin/PluginInterface.h"
#include "support/StoreFixture.h"
#include "workspace/MainWindowLink.h"
#include "workspace/ProcessState.h"

namespace {
// The call-back is a plain C function with no context argument, so it records into this global.
// The list outlives a test, and one that checks it must clear it first.
std::vector<std::int32_t> libOpenCalls;
}

// This test executable stands in for the host: it exports the call-back.
extern "C" __attribute__((visibility("default"))) void SetLibOpen(std::int32_t idLibrary) {
  libOpenCalls.push_back(idLibrary);
}

namespace {

std::u16string wide(PvWideString s) {
  // Copies the characters, so the result stays valid after the slot is refilled or freed.
  return std::u16string(reinterpret_cast<const char16_t*>(s), pvWideStringLength(s));
}

TEST(Exports, SmallExportsGiveIconsAndTexts) {
  EXPECT_EQ(CategoryIcon(), 1);
  EXPECT_EQ(SelectIcon(), 1);
  const char16_t anterior[] = u"antigo";
  // The 6 counts the characters of "antigo" without its terminator.
  PvWideString slot = pvWideStringAlloc(reinterpret_cast<const PvWideChar*>(anterior), 6);
  // An export replaces what the slot holds and releases the old string, so the slot must contain a
  // string from pvWideStringAlloc or null. The caller owns the last string and frees it once.
  Category(&slot);
  EXPECT_EQ(wide(slot), u"Cálculos");
  Description(&slot);  // releases "Cálculos"
  EXPECT_EQ(wide(slot), u"Prelvanto");
  EXPECT_EQ(slot[pvWideStringLength(slot)], 0) << "terminated";
  pvWideStringFree(slot);
  PvWideString emptyText = nullptr;
  Category(&emptyText);
  EXPECT_EQ(wide(emptyText), u"Cálculos");
  pvWideStringFree(emptyText);
}

class CallProcTest : public testsupport::StoreTest {};

TEST_F(CallProcTest, OpensTheWindowOnTheHostsDatabase) {
  // Each opening of a window may add a call, so earlier tests would otherwise leave their ids in
  // the list compared below.
  libOpenCalls.clear();
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  auto& st = workspace::state();
  EXPECT_EQ(libOpenCalls, std::vector<std::int32_t>{7}) << "SetLibOpen with the library id";
  EXPECT_EQ(st.IdBiblioteca, 7);
  EXPECT_EQ(w.caption(), "Prelvanto - Cálculo de Preços");
  EXPECT_EQ(w.FCaption->caption(), w.caption());
  EXPECT_EQ(w.UsuarioAtual, "DEMO");
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
  EXPECT_EQ(w.AIBVOQ.params(), (std::vector<std::string>{"user_name=DEMO", "password="}));
  EXPECT_EQ(st.BancoRetorno, stores.mainStorePath());
  EXPECT_EQ(st.LojaAtual, "BRAVON");
  EXPECT_EQ(w.eLojas->itemIndex(), 0);
  EXPECT_EQ(w.focused(), w.eCodigo);
  EXPECT_EQ(w.eCodigo->alignment(), ui::Align::Right);
  EXPECT_EQ(w.panCompras->geometry().top, 2);
  EXPECT_EQ(w.panCompras->geometry().left, 7);
  // The label's name is printed on failure, since the loop would otherwise not tell which one
  // still had text.
  for (ui::Label* l : {w.Label57, w.Label1, w.Label8, w.LabelLucroBravon, w.lblProduto, w.lblItens, w.lblCodigo})
    EXPECT_EQ(l->caption(), "") << l->name();
  EXPECT_FALSE(w.cb50000->enabled()) << "promotion controls start disabled";
  // The activation read the rights of the demo user.
  EXPECT_TRUE(w.PermiteCalculo);
  EXPECT_TRUE(st.PermiteCalculo50000);
  EXPECT_TRUE(w.PermitePromocoes);
  EXPECT_TRUE(w.PermiteNegativo);
  EXPECT_EQ(w.PromocoesProtegidas, (std::vector<std::string>{"77", "132", "450"}));
  for (ui::Button* b : {w.btGravar, w.btRepetir, w.Button5}) EXPECT_TRUE(b->visible()) << b->name();
  EXPECT_TRUE(w.active());
  // A clean opening is silent: no box was shown, and the error log was not even created.
  EXPECT_TRUE(mainWindow.dialogs().shown().empty());
  EXPECT_FALSE(std::filesystem::exists(plugintest::errorLogPath(stores)));
}

// A failed connection: the client's error in an information box and in the
// log, CallProc returns; the window stays as far as it got, not shown, and
// no attachment is kept for it.
TEST_F(CallProcTest, AFailedConnectionIsShownLoggedAndKeepsNoAttachment) {
  // This test calls CallProc directly instead of through testsupport::MainWindow, so it prepares
  // the shared state itself. Dropping the kept connections first lets the count of 0 further down
  // speak for this call alone.
  workspace::resetState();
  db::Database::closeAllKept();
  ui::HeadlessFrontEnd frontEnd;
  frontEnd.scripted().setLenient(true);
  ui::setFrontEnd(&frontEnd);
  plugin::ArgumentsCallProc a;
  a.legend = "Prelvanto";
  // The folder "missing" is never created, so the connection must fail, and the word serves below
  // to recognise the client's message in the box and in the log.
  a.dbName = (stores.folder() / "missing" / "voq.fdb").string();
  a.usuario = "DEMO";
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  // Failure is not signalled by a null result: the caller still gets a window, and has to look at
  // its connection to learn the outcome.
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(frontEnd.scripted().shown().size(), 1u);
  const auto& box = frontEnd.scripted().shown()[0];
  EXPECT_EQ(box.icon, ui::MsgIcon::Information);
  EXPECT_EQ(box.buttons, ui::MsgButtons{ui::MsgButton::Ok});
  EXPECT_NE(box.text.find("missing"), std::string::npos) << "the client's message: " << box.text;
  EXPECT_EQ(box.text.find("Administrador"), std::string::npos);
  EXPECT_FALSE(box.failed);
  EXPECT_FALSE(w->AIBVOQ.connected());
  EXPECT_EQ(workspace::state().BancoRetorno, "");
  EXPECT_EQ(frontEnd.activeForm(), nullptr);
  EXPECT_EQ(db::Database::keptCount(), 0u);
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("Tipo de Erro.........: EIBInterBaseError"), std::string::npos) << log;
  EXPECT_NE(log.find("missing"), std::string::npos) << log;
  // The search starts in the middle of the label's word, so the letters before it, and how the log
  // encodes them, do not matter.
  EXPECT_NE(log.find("dulo...............: Prelvanto"), std::string::npos) << log;
  // The windows go first, while the front end still exists. The global pointer is then cleared
  // because frontEnd is a local that dies with this test.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
}

// Closing the last window, or destroying the windows, leaves no attachment
// of the window's user, kept or in use.
TEST_F(CallProcTest, ClosingTheLastWindowReleasesEveryAttachment) {
  const auto demoAttachments = [&] {
    // MON$ATTACHMENTS is Firebird's own list of live connections, so this sees what the server
    // holds and not what the program believes. The filter on DEMO leaves out the connection that
    // asks, without which the count could not reach 0.
    return stores.queryInt(stores.mainStorePath(), "select count(*) from MON$ATTACHMENTS where MON$USER = 'DEMO'");
  };
  {
    testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
    auto& w = mainWindow.w();
    // Going to another store and back exercises the connections kept between switches. How many
    // remain open is left free, hence "at least 1", but closing must bring both the kept count and
    // the server's count to 0.
    mainWindow.pickStore("ARVEL");
    mainWindow.pickStore("BRAVON");
    EXPECT_GE(demoAttachments(), 1);
    mainWindow.event([&] { w.close(); });
    EXPECT_EQ(db::Database::keptCount(), 0u);
    EXPECT_EQ(demoAttachments(), 0);
  }
  {
    testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
    EXPECT_GE(demoAttachments(), 1);
    // The second way out: the windows are destroyed without having been closed, and the
    // attachments must go all the same.
    plugin::destroyAllWindows();
    EXPECT_EQ(demoAttachments(), 0);
  }
}

// Two windows share the process-wide state; the newest one reports errors.
TEST_F(CallProcTest, TwoCallsGiveTwoWindowsSharingTheState) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& first = mainWindow.w();
  // Moves the shared state off BRAVON first; otherwise the later check that the second CallProc
  // set the store again would pass without it doing anything.
  mainWindow.pickStore("ARVEL");
  plugin::ArgumentsCallProc a;
  a.legend = "Segunda";
  a.dbName = stores.mainStorePath();
  a.usuario = "DEMO";
  workspace::TFormPrincipal* segunda = plugin::CallProc(a);
  ASSERT_NE(segunda, nullptr);
  EXPECT_NE(segunda, &first);
  EXPECT_EQ(plugin::openWindows().size(), 2u);
  EXPECT_EQ(workspace::currentMainWindow(), segunda);
  EXPECT_EQ(workspace::state().LojaAtual, "BRAVON") << "the second CallProc set it again";
  EXPECT_TRUE(first.AIBVOQ.connected());
  // The exception is thrown through the first window's fixture, yet the log names "Segunda", the
  // legend of the second call: errors go to the current main window, not to the one that was
  // opened first.
  mainWindow.event([] { throw std::runtime_error("na segunda"); });
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("Segunda"), std::string::npos) << log;
}

TEST_F(CallProcTest, ClosingDisconnectsAndHidesTheWindow) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  mainWindow.event([&] { w.close(); });
  EXPECT_FALSE(w.AIBVOQ.connected());
  EXPECT_FALSE(w.visible());
  // Closing keeps the object in openWindows(), so references such as w stay usable afterwards;
  // destroyAllWindows() is what ends them.
  EXPECT_EQ(plugin::openWindows().size(), 1u) << "hidden, not destroyed";
}

TEST_F(CallProcTest, EscAndTheFooterBoxReturnToTheCodeField) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  // The window opens with the focus already on eCodigo, so it has to be moved away first, and the
  // ASSERT confirms that it did; otherwise the check after Escape would prove nothing.
  mainWindow.event([&] { w.eNF->setFocus(); });
  ASSERT_EQ(w.focused(), w.eNF);
  mainWindow.event([&] { w.pressKey(ui::Key::Escape); });
  EXPECT_EQ(w.focused(), w.eCodigo);
  mainWindow.event([&] { w.eRodape->setFocus(); });
  // The focus alone does not send the user back; the click on the box does.
  mainWindow.event([&] { w.eRodape->click(); });
  EXPECT_EQ(w.focused(), w.eCodigo);
}

}  // namespace
