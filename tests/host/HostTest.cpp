// The host's code path as voq-host runs it: plug-ins loaded with dlopen,
// menus from their exports, CallProc with the host's window as owner, the
// plug-in's window driven with real key events. This test executable does
// not export SetLibOpen, so it is also the host without the call-back; the
// real voq-host is run as a process for what needs the export.
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QImage>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/HostSettings.h"
#include "host/HostWindow.h"
#include "host/LoginDialog.h"
#include "host/PluginLibrary.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

// Tests the host from inside this process and from outside it. The HostTest fixture loads the
// plug-ins and opens a HostWindow over them; its tests then trigger menu entries, send keys and
// read the widgets that appear. Other tests on the same fixture start the real executable through
// runHost and judge its exit code, output and picture. Both ways set PRELVANTO_EXE_DIR to the
// fixture's store folder, in-process before the libraries are loaded. The login dialog and the
// choice of the main database path are tested without a plug-in.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Types text as key events on a widget, a press and a release per character.
void typeKeys(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    // A digit gets its own key code, so '7' becomes Key_0 + 7 = Key_7. Other characters go out as
    // Key_unknown and count only through the event's text.
    const int key = ch.isDigit() ? Qt::Key_0 + (ch.unicode() - '0') : static_cast<int>(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    // sendEvent returns after the widget has handled the event, so an event on the stack is enough
    // and the characters arrive in order.
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// While it lives, a person who reads every message box and clicks its OK
// (or its default) button; the texts are kept in order.
class BoxReader {
 public:
  // A modal box can hold the test inside the key click that opened it. The timer still fires in
  // the box's own event loop, so the reader must exist before that key is sent.
  BoxReader() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The same box may still be active at the next tick, and this keeps its text from being
      // recorded twice. last_ is a QPointer, so it turns null when the box is destroyed and a
      // later box at the same address is still read.
      if (!box || box == last_) return;
      last_ = box;
      texts << box->text();
      QAbstractButton* choice = box->defaultButton();
      // A button labelled OK wins over the default one. With neither, nothing is clicked and the
      // box stays open.
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("OK")) choice = b;
      if (choice) QTest::mouseClick(choice, Qt::LeftButton);
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
  QPointer<QMessageBox> last_;
};

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    // The plug-in reads "dbconfig.ini" and writes its log in the host's
    // folder: the fixture's. The plug-in has its own copy of the platform
    // service, so it is told through the environment.
    setenv("PRELVANTO_EXE_DIR", stores.folderWithSlash().c_str(), 1);
    fs::create_directory(pluginDir.path() / "plugins");
    // The plug-in is linked under the file name the tests expect.
    fs::create_symlink(PRELVANTO_PLUGIN_FILE, pluginFolder() / "libprelvanto.so");
    fs::copy_file(NOT_A_PLUGIN_FILE, pluginFolder() / "libnotaplugin.so");
    // One call sorts the folder: usable libraries are returned, and the refused ones are reported
    // in skipped.
    plugins = host::loadPlugins(pluginFolder().string(), skipped);
  }
  ~HostTest() override {
    // The host window, and with it the plug-in windows it owns, goes before the PluginLibrary
    // objects. Those are members and are destroyed only after this body.
    window.reset();
    unsetenv("PRELVANTO_EXE_DIR");
  }
  fs::path pluginFolder() const { return pluginDir.path() / "plugins"; }

  // The fixture keeps ownership of the plug-ins, since the vector holds move-only pointers and is
  // passed as an lvalue. Calling this again replaces the previous window.
  host::HostWindow& openHost() {
    window = std::make_unique<host::HostWindow>(plugins, host::Session{"DEMO", "", stores.mainStorePath()});
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }
  // Opens the plug-in from the host's menu, as the person does.
  QWidget* openFromMenu() {
    for (QAction* menu : window->menuBar()->actions()) {
      // The ampersand is part of the action's text and marks the Alt+C mnemonic, so the comparison
      // has to include it.
      if (menu->text() != QStringLiteral("&Cálculos") || !menu->menu()) continue;
      for (QAction* item : menu->menu()->actions())
        if (item->text() == QStringLiteral("Prelvanto")) item->trigger();
    }
    // Null here means that no plug-in window was opened; callers check the result before using it.
    QWidget* shown = window->pluginWindow();
    if (shown) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
  }
    QTest::qWait(50);  // the window's activation (rights, buttons) runs
    return shown;
  }

  // Members are destroyed in reverse order, so both temporary folders outlive the plug-ins loaded
  // from them.
  testsupport::StoreFixture stores;
  testsupport::TempDir pluginDir{"prelvanto-host"};
  std::vector<std::string> skipped;
  std::vector<std::unique_ptr<host::PluginLibrary>> plugins;
  std::unique_ptr<host::HostWindow> window;
};

TEST_F(HostTest, ThePluginIsListedUnderItsCategoryFromItsExportsAndALibraryWithoutThemIsSkipped) {
  // Stops the test here if the count is wrong, because plugins[0] is read next.
  ASSERT_EQ(plugins.size(), 1u);
  EXPECT_EQ(plugins[0]->category(), "Cálculos");
  EXPECT_EQ(plugins[0]->description(), "Prelvanto");
  EXPECT_EQ(plugins[0]->categoryIcon(), 1);
  EXPECT_EQ(plugins[0]->selectIcon(), 1);
  ASSERT_EQ(skipped.size(), 1u);
  // rfind with start position 0 matches only at the beginning, so the entry must start with the
  // file name and a colon; the reason after it is left open.
  EXPECT_EQ(skipped[0].rfind("libnotaplugin.so: ", 0), 0u) << skipped[0];

  openHost();
  QStringList entries;
  for (QAction* menu : window->menuBar()->actions())
    if (menu->menu())
      for (QAction* item : menu->menu()->actions()) entries << menu->text() + " > " + item->text();
  EXPECT_TRUE(entries.contains(QStringLiteral("&Cálculos > Prelvanto"))) << entries.join(", ").toStdString();
  const fs::path picture = fs::path(PRELVANTO_SCREENSHOT_DIR) / "voq-host-window.png";
  fs::create_directories(picture.parent_path());
  EXPECT_TRUE(window->grab().save(q(picture.string()), "PNG"));
}

TEST_F(HostTest, AltCOpensTheCalculosMenuAndEnterOpensThePlugin) {
  openHost();
  QMenu* calculations = nullptr;
  for (QAction* menu : window->menuBar()->actions())
    if (menu->text() == QStringLiteral("&Cálculos")) calculations = menu->menu();
  ASSERT_NE(calculations, nullptr);
  QTest::keyClick(window.get(), Qt::Key_C, Qt::AltModifier);
  // The menu need not be visible when keyClick returns, so the test polls for up to two seconds
  // before sending keys to it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return calculations->isVisible(); }, 2000)) << "Alt+C opens the menu";
  QTest::keyClick(calculations, Qt::Key_Down);
  QTest::keyClick(calculations, Qt::Key_Return);
  QWidget* shown = nullptr;
  // The condition stores the window and tests it in one expression, so the wait ends as soon as
  // the plug-in has opened one.
  EXPECT_TRUE(QTest::qWaitFor([&] { return (shown = window->pluginWindow()) != nullptr; }, 5000));
}

TEST(LoginDialogTest, StartsWithTheDemoUserAndAnEmptyPasswordAndGivesWhatWasTyped) {
  host::LoginDialog login(QStringLiteral("DEMO"), QStringLiteral("/dados/voq.fdb"));
  // show() is used rather than exec(), which would block here until the dialog was closed.
  login.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
  auto* user = login.findChild<QLineEdit*>(QStringLiteral("user"));
  auto* password = login.findChild<QLineEdit*>(QStringLiteral("password"));
  ASSERT_TRUE(user && password);
  EXPECT_EQ(user->text(), QStringLiteral("DEMO"));
  EXPECT_TRUE(password->text().isEmpty());
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // The user name is filled in already, so the focus starts where typing is still needed.
  EXPECT_EQ(login.focusWidget(), password);
  QTest::keyClicks(password, QStringLiteral("s3nh4"));
  const fs::path picture = fs::path(PRELVANTO_SCREENSHOT_DIR) / "voq-host-login.png";
  fs::create_directories(picture.parent_path());
  EXPECT_TRUE(login.grab().save(q(picture.string()), "PNG"));
  // Return in the password field accepts the dialog. The result and both texts are read
  // afterwards, when it has already closed.
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(login.result(), QDialog::Accepted);
  EXPECT_EQ(login.user(), QStringLiteral("DEMO"));
  EXPECT_EQ(login.password(), QStringLiteral("s3nh4"));
}

TEST_F(HostTest, CallProcOpensTheWindowOverTheHostAndTypedKeysReachTheModel) {
  ASSERT_EQ(plugins.size(), 1u);
  openHost();
  QWidget* shown = openFromMenu();
  ASSERT_NE(shown, nullptr);
  // Owned by the host's window, and the model put the focus in the code.
  EXPECT_EQ(shown->parentWidget(), window.get());
  EXPECT_EQ(shown->windowTitle(), QStringLiteral("Prelvanto"));
  auto* codigo = shown->findChild<QLineEdit*>(QStringLiteral("eCodigo"));
  ASSERT_NE(codigo, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), codigo);
  // This host has no SetLibOpen: nothing came back, and the window opened.
  EXPECT_EQ(window->lastLibraryOpened(), 0);

  const int code = schema::demo::kWalkThrough;
  typeKeys(codigo, QString::number(code));
  EXPECT_EQ(codigo->text(), QString::number(code));
  BoxReader reader;  // the load tells the product's origin in a box
  QTest::keyClick(codigo, Qt::Key_Return);
  QTest::qWait(50);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Return in the code field loads the product and moves the focus on to the date, so the focus
  // shows that the load went through.
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("eData"));
  // The expected name is read straight from the store, so the test does not depend on the wording
  // of the demo data. It is trimmed below, so padding in the column does not matter.
  const std::string nome = stores.queryString(stores.mainStorePath(),
                                              "select Nome from Produtos where Codigo = :c", {{"c", code}});
  auto* produto = shown->findChild<QLabel*>(QStringLiteral("lblProduto"));
  ASSERT_NE(produto, nullptr);
  EXPECT_TRUE(produto->text().contains(q(nome).trimmed())) << produto->text().toStdString() << " / " << nome;

  const fs::path picture = fs::path(PRELVANTO_SCREENSHOT_DIR) / "host-prelvanto-product.png";
  fs::create_directories(picture.parent_path());
  ASSERT_TRUE(shown->grab().save(q(picture.string()), "PNG"));
  // A lower bound on the file size, to catch a picture with next to nothing in it.
  EXPECT_GT(fs::file_size(picture), 5000u);
}

TEST_F(HostTest, AnUnknownCodeShowsARealBoxAndTheFocusGoesBackToTheCode) {
  ASSERT_EQ(plugins.size(), 1u);
  openHost();
  QWidget* shown = openFromMenu();
  ASSERT_NE(shown, nullptr);
  auto* codigo = shown->findChild<QLineEdit*>(QStringLiteral("eCodigo"));
  ASSERT_NE(codigo, nullptr);
  typeKeys(codigo, QString::number(schema::demo::kMissing));
  BoxReader reader;
  QTest::keyClick(codigo, Qt::Key_Return);
  QTest::qWait(50);
  // The whole list is compared, so a second box would fail the test as well as a wrong text.
  EXPECT_EQ(reader.texts, QStringList{QStringLiteral("Código não encontrado")});
  EXPECT_EQ(QApplication::focusWidget(), codigo);
}

// The plug-in's attachments of the window's user, kept or in use, go when
// its last window is closed.
TEST_F(HostTest, ClosingThePluginsWindowReleasesEveryAttachment) {
  ASSERT_EQ(plugins.size(), 1u);
  // MON$ATTACHMENTS is Firebird's list of open connections and includes the one asking. The count
  // can reach 0 only because the fixture's query runs under another user than DEMO.
  const auto demoAttachments = [&] {
    return stores.queryInt(stores.mainStorePath(), "select count(*) from MON$ATTACHMENTS where MON$USER = 'DEMO'");
  };
  openHost();
  QPointer<QWidget> shown = openFromMenu();
  ASSERT_TRUE(shown);
  // Without an attachment at this point, the 0 after closing would prove nothing.
  EXPECT_GE(demoAttachments(), 1);
  shown->close();
  QTest::qWait(20);
  EXPECT_EQ(demoAttachments(), 0);
}

TEST_F(HostTest, AClosedWindowLivesUntilItsOwnerGoesAndASecondCallProcMakesAnother) {
  ASSERT_EQ(plugins.size(), 1u);
  openHost();
  QPointer<QWidget> first = openFromMenu();
  ASSERT_TRUE(first);
  first->close();
  QTest::qWait(20);
  ASSERT_TRUE(first);  // hidden, not destroyed
  EXPECT_FALSE(first->isVisible());
  QPointer<QWidget> second = openFromMenu();
  ASSERT_TRUE(second);
  // The first window still exists here, so different addresses really mean two windows.
  EXPECT_NE(second.data(), first.data());
  EXPECT_TRUE(second->isVisible());
  // Qt deletes child widgets with their parent, so dropping the host window must turn both
  // QPointers null.
  window.reset();
  QApplication::processEvents();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
}

// The real voq-host, run as a person's script would.
struct HostRun {
  // Stays -1 when the program did not end normally: not started, timed out or crashed.
  int exitCode = -1;
  QString out, err;
};

HostRun runHost(const QStringList& args, const std::string& exeDir) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("PRELVANTO_EXE_DIR"), q(exeDir));
  // A password set in the environment of whoever runs the tests must not reach the host.
  env.remove(QStringLiteral("VOQ_PASSWORD"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(VOQ_HOST_EXE), args);
  HostRun r;
  // Also false when the program could not be started. The result then keeps its -1 and empty
  // texts.
  if (!p.waitForFinished(60000)) {
    p.kill();
    // Waits for the killed process to end before the QProcess object is destroyed.
    p.waitForFinished();
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

TEST_F(HostTest, ListPrintsOneLinePerPluginAndReportsTheRest) {
  const HostRun r = runHost({"--list", "--plugins", q(pluginFolder().string())}, stores.folderWithSlash());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // One line of tab-separated values: file name, category, description and the two icon numbers.
  // The refused library appears only on the error stream and leaves the exit code at 0.
  EXPECT_EQ(r.out, QStringLiteral("libprelvanto.so\tCálculos\tPrelvanto\t1\t1\n"));
  EXPECT_TRUE(r.err.contains(QStringLiteral("libnotaplugin.so"))) << r.err.toStdString();
}

TEST_F(HostTest, TheRealHostGetsTheLibraryIdBackThroughSetLibOpenAndTakesAPicture) {
  const fs::path picture = fs::path(PRELVANTO_SCREENSHOT_DIR) / "voq-host-opened.png";
  // A picture from an earlier run would satisfy the exists check below even if this run wrote
  // none.
  fs::remove(picture);
  const HostRun r = runHost({"--plugins", q(pluginFolder().string()), "--user", "DEMO", "--database",
                             q(stores.mainStorePath()), "--open", "Prelvanto", "--screenshot", q(picture.string())},
                            stores.folderWithSlash());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("SetLibOpen 1"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(q(picture.string()))) << r.out.toStdString();
  ASSERT_TRUE(fs::exists(picture));
  // Taken once the window was painted: its controls are in it, not a blank
  // frame of one colour.
  const QImage image(q(picture.string()));
  ASSERT_FALSE(image.isNull());
  QSet<QRgb> colours;
  // Every fourth pixel in both directions is enough: an 800 by 600 picture gives 200 x 150 = 30000
  // samples.
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 8) << "a picture of " << colours.size() << " colours";
}

struct StopCase {
  const char* name;
  int signal;
};

constexpr StopCase kStopCases[] = {{"Term", SIGTERM}, {"Interrupt", SIGINT}};

class HostStopTest : public HostTest, public ::testing::WithParamInterface<StopCase> {};

// The Firebird client takes SIGTERM and SIGINT at the first attach; the
// host takes them first, and ends as closing its window does.
TEST_P(HostStopTest, TheRealHostEndsOnTheSignalWithEveryAttachmentClosed) {
  const auto attachments = [&] {
    return stores.queryInt(stores.mainStorePath(), "select count(*) from MON$ATTACHMENTS where MON$USER = 'PVSTOP'");
  };
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("PRELVANTO_EXE_DIR"), q(stores.folderWithSlash()));
  // No FIREBIRD: the host, started through a link, with the plug-in a link
  // in its plug-in folder and the executables' folder elsewhere, finds the
  // engine configuration of this build (shared files) beside its own file,
  // and so shares the fixture's files with this test process.
  env.remove(QStringLiteral("FIREBIRD"));
  p.setProcessEnvironment(env);
  const fs::path link = pluginDir.path() / "voq-host";
  fs::create_symlink(VOQ_HOST_EXE, link);
  p.start(q(link.string()), {"--plugins", q(pluginFolder().string()), "--user", "PVSTOP", "--database",
                                         q(stores.mainStorePath()), "--open", "Prelvanto"});
  ASSERT_TRUE(p.waitForStarted());
  // The host says when CallProc has returned.
  QByteArray out;
  while (!out.contains("SetLibOpen") && p.state() == QProcess::Running && p.waitForReadyRead(20000))
    out += p.readAllStandardOutput();
  ASSERT_TRUE(out.contains("SetLibOpen")) << out.toStdString() << p.readAllStandardError().toStdString();
  ASSERT_GT(attachments(), 0) << p.readAllStandardError().toStdString();

  ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), GetParam().signal), 0);
  ASSERT_TRUE(p.waitForFinished(20000)) << "the host still runs";
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 128 + GetParam().signal) << p.readAllStandardError().toStdString();
  EXPECT_EQ(attachments(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, HostStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, APasswordIsNeverTakenFromTheCommandLine) {
  const HostRun r = runHost({"--user", "DEMO", "--password", "segredo"}, stores.folderWithSlash());
  // The option is refused with exit code 2, and the messages must not echo its value on either
  // stream.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(r.out.contains(QStringLiteral("segredo")));
  EXPECT_FALSE(r.err.contains(QStringLiteral("segredo")));
}

// Where the main database comes from.
struct DatabaseCase {
  const char* name;
  const char* hostIni;      // voqhost.ini content, nullptr for none
  const char* dbconfig;     // dbconfig.ini content, nullptr for none
  const char* option;       // --database, nullptr for none
  const char* expected;
};

// Each row takes away the source that won in the row before: option, then voqhost.ini, then
// dbconfig.ini. The third row also shows that section and key match in lower case and that spaces
// around the equals sign are dropped. With no source the path is empty.
const DatabaseCase kDatabases[] = {
    {"option first", "[Host]\nDatabase=/a.fdb\n", "[DB]\nBRAVON=/b.fdb\n", "/c.fdb", "/c.fdb"},
    {"host setting over dbconfig", "[Host]\nDatabase=/a.fdb\n", "[DB]\nBRAVON=/b.fdb\n", nullptr, "/a.fdb"},
    {"main store of dbconfig", nullptr, "[db]\nbravon = srv:/b.fdb\n", nullptr, "srv:/b.fdb"},
    {"nothing configured", nullptr, nullptr, nullptr, ""},
};

// Lets a failing case be printed by its name instead of its raw bytes. GoogleTest finds it because
// it is in the namespace of DatabaseCase.
void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << c.name; }

class MainDatabaseTest : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(MainDatabaseTest, ComesFromTheOptionTheHostSettingOrTheMainStoresPath) {
  const DatabaseCase& c = GetParam();
  testsupport::TempDir dir{"prelvanto-hostini"};
  // The temporary stream is destroyed at the end of the statement, so the file is complete on disk
  // before the path is asked for.
  if (c.hostIni) std::ofstream(dir / "voqhost.ini") << c.hostIni;
  if (c.dbconfig) std::ofstream(dir / "dbconfig.ini") << c.dbconfig;
  host::HostOptions o;
  if (c.option) o.database = c.option;
  EXPECT_EQ(host::mainDatabasePath(o, dir.path().string() + "/"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, MainDatabaseTest, ::testing::ValuesIn(kDatabases), [](const auto& info) {
  std::string n;
  // GoogleTest accepts only letters, digits and underscores here, so "option first" becomes
  // "option_first". The cast is needed because isalnum is undefined for negative char values.
  for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

}  // namespace
}  // namespace host_test
