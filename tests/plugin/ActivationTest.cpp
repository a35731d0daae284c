// A failed activation is reported once: the activation that the closing of
// its error box brings is not run again, whether the front end brings it
// while the box is shown (headless) or later, when the window gets the
// focus back (a display's window system).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"

namespace {

// Dialogs of a display: a box takes the activation away from the window and
// gives none back; the window system does that later.
class DisplayDialogs : public ui::Dialogs {
 public:
  explicit DisplayDialogs(ui::Form& window) : window_(window) {}
  ui::MsgButton messageBox(const ui::MessageBoxRequest& request) override {
    window_.deactivate();
    texts.push_back(request.text);
    return ui::MsgButton::Ok;
  }
  std::optional<std::string> inputQuery(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
  void beep() override {}
  void setWaitCursor(bool) override {}
  void processMessages() override {}
  std::vector<std::string> texts;

 private:
  ui::Form& window_;
};

class DisplayFrontEnd : public ui::FrontEnd {
 public:
  explicit DisplayFrontEnd(ui::Form& window) : dialogs_(window) {}
  void show(ui::Form& form, void*) override { form.setVisible(true); }
  int showModal(ui::Form&) override { return ui::modal::Cancel; }
  void hide(ui::Form& form) override { form.setVisible(false); }
  void forget(ui::Form&) override {}
  ui::Dialogs& dialogs() override { return dialogs_; }
  DisplayDialogs dialogs_;
};

class Activation : public testsupport::StoreTest {};

TEST_F(Activation, AFailedActivationIsReportedOnceWhenTheFocusComesBackLater) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  auto& w = mainWindow.w();
  DisplayFrontEnd display(w);
  ui::setFrontEnd(&display);
  plugintest::setDbConfig(stores, "SUPORTE", (stores.folder() / "missing.fdb").string());

  ui::runEvent([&] {
    w.deactivate();
    w.activate();
  });
  ASSERT_EQ(display.dialogs_.texts.size(), 1u);
  EXPECT_FALSE(w.active()) << "the box took the activation";

  ui::runEvent([&] { w.activate(); });  // the window gets the focus back from the box
  EXPECT_EQ(display.dialogs_.texts.size(), 1u) << "not run again for the box's return";

  ui::runEvent([&] {
    w.deactivate();
    w.activate();
  });  // a later activation of the person's: checked, and failing, again
  EXPECT_EQ(display.dialogs_.texts.size(), 2u);
  ui::setFrontEnd(&mainWindow.frontEnd());
}

TEST_F(Activation, AFailedActivationIsReportedOnceHeadless) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  plugintest::setDbConfig(stores, "SUPORTE", "");
  mainWindow.dialogs().clearShown();
  mainWindow.reactivate();
  EXPECT_EQ(mainWindow.dialogs().shown().size(), 1u);
  mainWindow.reactivate();
  EXPECT_EQ(mainWindow.dialogs().shown().size(), 2u) << "each activation of the person's fails the same way";
}

// Two stores whose entries name the same database: the activation warns
// once, naming both; a new such pair warns again.
TEST_F(Activation, TwoStoresOnOneDatabaseAreWarnedOfOnceNamingBoth) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening());
  auto& w = mainWindow.w();
  // The same file, written another way.
  const std::filesystem::path bravon = stores.mainStorePath();
  const std::string sameFile = (bravon.parent_path() / "." / bravon.filename()).string();
  plugintest::setDbConfig(stores, "KELDANOR", sameFile);
  mainWindow.dialogs().clearShown();
  mainWindow.reactivate();
  ASSERT_EQ(mainWindow.dialogs().shown().size(), 1u);
  const auto& box = mainWindow.dialogs().shown()[0];
  EXPECT_EQ(box.icon, ui::MsgIcon::Warning);
  EXPECT_NE(box.text.find("As lojas BRAVON e KELDANOR"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("mesmo banco de dados"), std::string::npos) << box.text;
  EXPECT_TRUE(w.PermiteCalculo) << "the activation went on";
  mainWindow.reactivate();
  mainWindow.reactivate();
  EXPECT_EQ(mainWindow.dialogs().shown().size(), 1u) << "once";

  plugintest::setDbConfig(stores, "OSTRELA", stores.storePath("ARVEL"));
  mainWindow.reactivate();
  ASSERT_EQ(mainWindow.dialogs().shown().size(), 2u);
  const std::string& second = mainWindow.dialogs().shown()[1].text;
  EXPECT_NE(second.find("As lojas ARVEL e OSTRELA"), std::string::npos) << second;
  EXPECT_NE(second.find("As lojas BRAVON e KELDANOR"), std::string::npos) << "still both pairs: " << second;
}

}  // namespace
