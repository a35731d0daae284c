// "Desfazer último cálculo" in the Qt front end with real key and mouse
// events: the save clicked, a price changed since by another connection,
// F11; the dialog of the values left as they stand shows them, takes the
// focus on its list, and Esc closes it. Its screenshot goes under the build
// folder.
#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QtMainWindow.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

using SaveUndoWindow = testsupport::StoreTest;

TEST_F(SaveUndoWindow, FElevenListsThePriceChangedSinceTheSaveAndEscClosesTheList) {
  const std::string dbName = stores.storePath("KELDANOR");
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  win.click("VlCalculado2");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type("250,00");
  win.key(Qt::Key_Return);
  win.click("btGravar");
  ASSERT_EQ(win.focused(), "eCodigo") << "saved";
  stores.execute(dbName, "update Produtos set Bravon2 = 99.99 where Codigo = :c", {{"c", demo::kWalkThrough}});

  win.dialogs().queue(ui::MsgButton::Yes);
  bool closed = false;
  EXPECT_TRUE(withModal(
      "FormConflitos",
      [&](qtview::FormView& dialog) {
        ASSERT_EQ(dialog.form()->focused()->name(), "gdConflitos");
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("gdConflitos"));
        ASSERT_NE(table, nullptr);
        const QAbstractItemModel& rows = *table->model();
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.headerData(3, Qt::Horizontal).toString().toStdString(), "Valor atual");
        EXPECT_EQ(rows.index(0, 0).data().toString().toStdString(), "PRODUTOS");
        EXPECT_EQ(rows.index(0, 1).data().toString().toStdString(), "1234567");
        EXPECT_EQ(rows.index(0, 2).data().toString().toStdString(), "BRAVON2");
        EXPECT_EQ(rows.index(0, 3).data().toString().toStdString(), "99,99");
        // Prices as the window writes them, two decimals at least.
        EXPECT_EQ(rows.index(0, 4).data().toString().toStdString(), "250,00");
        EXPECT_EQ(rows.index(0, 5).data().toString().toStdString(), "183,50");
        EXPECT_TRUE(qtview::saveScreenshot(
            dialog, (std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / "dialog-undo-conflicts.png").string()));
        QTest::keyClick(table, Qt::Key_Escape);
        closed = dialog.form() == nullptr || dialog.form()->modalResult() != ui::modal::None;
      },
      [&] { win.key(Qt::Key_F11); }));
  EXPECT_TRUE(closed) << "Esc closes the list";
  EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kWalkThrough}}),
            99.99);
  EXPECT_EQ(win.text("eCodigo"), "1234567") << "the product shown again";
}

// The button is reached with Tab after "Exibir rodapé" and pressed with the
// space bar; answered No, the question leaves the save as it is.
TEST_F(SaveUndoWindow, TheButtonIsReachedWithTabAndAskedFirst) {
  const std::string dbName = stores.storePath("KELDANOR");
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  win.click("btGravar");
  const double gravado =
      stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kWalkThrough}});
  win.w().eRodape->setFocus();
  win.key(Qt::Key_Tab);
  ASSERT_EQ(win.focused(), "btDesfazer");
  win.dialogs().queue(ui::MsgButton::No);
  win.key(Qt::Key_Space);
  ASSERT_FALSE(win.shownTexts().empty());
  EXPECT_EQ(win.shownTexts().back().rfind("Desfazer o último cálculo gravado nesta janela (código 1234567, ", 0), 0u);
  EXPECT_TRUE(win.w().lastSave) << "kept for a later undo";
  EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kWalkThrough}}),
            gravado);
}

}  // namespace
}  // namespace qtwindowtest
