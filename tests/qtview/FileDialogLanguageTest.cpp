// The file dialog in Portuguese whatever the desktop's language: a list
// file's size with a decimal comma, its type's name and its date as
// dd/mm/aaaa, as the clerk reads them. Its screenshot is written under the
// build folder (file-dialog.png).
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qtview/QtDialogs.h"
#include "qtview/QtTranslations.h"
#include "qtview/Screenshot.h"

namespace qtview_test {
namespace {

// The row of `name` in the dialog's list, once the folder has been read.
QModelIndex rowOf(QTreeView& files, const QString& name) {
  QAbstractItemModel& model = *files.model();
  // Only the children of the list's root index, the folder on show, are searched. A missing name
  // gives an invalid index, which the wait below takes as "not there yet".
  const QModelIndex root = files.rootIndex();
  for (int row = 0; row < model.rowCount(root); ++row) {
    const QModelIndex index = model.index(row, 0, root);
    if (index.data().toString() == name) return index;
  }
  return {};
}

TEST(FileDialogLanguage, SizesDatesAndTypesAreWrittenInPortuguese) {
  const std::filesystem::path dir = std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / "file-dialog-language";
  // Files left by an earlier run would add rows to the list, so the folder starts empty. Creating
  // the subfolder also creates the folder itself, which the streams below need.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Listas antigas");
  const QString list = QString::fromStdString((dir / "pneus.xml").string());
  // Each temporary stream closes at the end of its statement, so the file has its full size before
  // it is opened again for its date.
  std::ofstream(dir / "pneus.xml", std::ios::binary) << std::string(51958, 'x');
  std::ofstream(dir / "planilha.xlsx", std::ios::binary) << std::string(1536, 'x');
  QFile file(list);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The date is set after the content, since a later write would move the modification time to
  // now.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2027, 1, 4), QTime(10, 30)), QFileDevice::FileModificationTime));
  file.close();

  // Qt's own texts as the front end installs them.
  QTranslator* translation = qtview::installQtTranslations();
  qtview::QtDialogs dialogs;
  // Stays false if the lambda never runs or leaves before its last check, so the test cannot pass
  // without having read the list.
  bool checked = false;
  // openFile below blocks in the modal dialog. The timer is therefore started first, and the
  // checks run inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    const bool shown = QTest::qWaitFor(
        [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 10000);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(shown && dialog);
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_NE(files, nullptr);
    // A plain if instead of an ASSERT: the reject() after it must still run, as it is what lets
    // openFile return.
    if (files) {
      // The request's first filter takes only *.xml, which would keep planilha.xlsx out of the
      // list.
      dialog->selectNameFilter(QStringLiteral("Todos (*)"));
      // Qt's file model reads a folder in the background, so the rows are polled for instead of
      // being expected at once.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            return rowOf(*files, QStringLiteral("pneus.xml")).isValid() &&
                   rowOf(*files, QStringLiteral("planilha.xlsx")).isValid() &&
                   rowOf(*files, QStringLiteral("Listas antigas")).isValid();
          },
          10000));
      const QModelIndex xml = rowOf(*files, QStringLiteral("pneus.xml"));
      const auto cell = [&](const QModelIndex& row, int column) {
        return row.siblingAtColumn(column).data().toString().toStdString();
      };
      // 51958 / 1024 = 50.740, shown with two decimals and a comma; the sheet's 1536 / 1024 = 1.5
      // gives "1,50 kB".
      EXPECT_EQ(cell(xml, 1), "50,74 kB");
      EXPECT_EQ(cell(xml, 2), "Documento XML");
      EXPECT_EQ(cell(xml, 3), "04/01/2027 10:30");
      const QModelIndex sheet = rowOf(*files, QStringLiteral("planilha.xlsx"));
      EXPECT_EQ(cell(sheet, 1), "1,50 kB");
      EXPECT_EQ(cell(sheet, 2), "Planilha do Microsoft Excel");
      EXPECT_EQ(cell(rowOf(*files, QStringLiteral("Listas antigas")), 2), "Pasta de arquivos");
      const std::string title = files->model()->headerData(1, Qt::Horizontal).toString().toStdString();
      EXPECT_EQ(title, "Tamanho") << "the columns' titles from Qt's Portuguese translation";
      files->setCurrentIndex(xml);
      EXPECT_TRUE(qtview::saveScreenshot(*dialog, (std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / "file-dialog.png").string()));
      checked = true;
    }
    dialog->reject();
  });
  ui::FileDialogRequest open{"Abrir lista", "Listas (*.xml)|*.xml|Todos (*.*)|*.*", dir.string(), "", ""};
  // A rejected dialog yields no path, not an empty one.
  EXPECT_EQ(dialogs.openFile(open), std::nullopt);
  EXPECT_TRUE(checked);
  // The translator belongs to the whole application, so it is taken out again before other tests
  // of the process run.
  qtview::removeQtTranslations(translation);
}

}  // namespace
}  // namespace qtview_test
