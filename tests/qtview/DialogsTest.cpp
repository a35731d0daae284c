// The dialogs service shows real Qt dialogs; a timer answers them as a
// person would, and the model receives the answer.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Typing.h"
#include "qtview/QtDialogs.h"
#include "qtview/Screenshot.h"
#include "support/CaseName.h"

namespace qtview_test {
namespace {

// Waits for the next modal dialog of type D and hands it to `answer`.
template <class D>
void whenShown(std::function<void(D&)> answer) {
  // On the heap because it has to outlive this function: the caller goes on to open a dialog that
  // blocks, and the timer fires from that dialog's event loop. It must therefore be armed before
  // the dialog is opened.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // A modal dialog of another type gives null here, and the timer simply tries again 10 ms
    // later.
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      // Stopped before answering, since an answer that processes events would otherwise be called
      // a second time for the same dialog.
      timer->stop();
      // Deleted later rather than now, because this code runs inside the timer's own signal.
      timer->deleteLater();
      answer(*d);
    }
  });
  timer->start();
}

// While it lives, a dialog still open `seconds` after it was made (a file
// dialog, or a box the file dialog put over itself) is rejected and fails
// the test, so that a dialog which did not take its answer ends the test
// instead of waiting for ever.
class FileDialogLimit {
 public:
  explicit FileDialogLimit(int seconds) {
    // The clock starts once, when the object is made, and is not restarted for each dialog: with a
    // limit of 10, a dialog that opens in the eleventh second is rejected at the next tick.
    since_.start();
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this, seconds] {
      // Cast to QDialog and not QFileDialog, so that a message box lying over the file dialog is
      // caught too. Once that is rejected, a later tick finds the file dialog beneath it.
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d && since_.elapsed() > 1000LL * seconds) {
        // Records the failure without leaving the function, so the reject below still runs and
        // frees the waiting call.
        ADD_FAILURE() << "a dialog (" << d->metaObject()->className() << ", \""
                      << d->windowTitle().toStdString() << "\") was still open after " << seconds << " seconds";
        d->reject();
      }
    });
    timer_.start();
  }

 private:
  QElapsedTimer since_;
  // The handler keeps `this`, so the timer must not outlive the object; as a member it stops when
  // the object is destroyed.
  QTimer timer_;
};

struct BoxCase {
  const char* name;
  ui::MessageBoxRequest request;
  QMessageBox::Icon icon;
  QString title;
  QStringList buttons;       // texts, in order
  QString defaultButton;     // text
  QString clicked;           // text of the button the person clicks; empty: Esc
  ui::MsgButton answer;
};

// With an empty caption the title follows the icon: "Informação" for information, "Aviso" for a
// warning. With no default named, the first button listed is the default. Esc answers Cancel where
// there is such a button and No where the choice is Yes or No.
const BoxCase kBoxes[] = {
    {"information", {"Produto gravado", "", ui::MsgIcon::Information, {ui::MsgButton::Ok}, std::nullopt},
     QMessageBox::Information, "Informação", {"OK"}, "OK", "OK", ui::MsgButton::Ok},
    {"error with caption", {"Código não encontrado", "Prelvanto", ui::MsgIcon::Error, {ui::MsgButton::Ok}, std::nullopt},
     QMessageBox::Critical, "Prelvanto", {"OK"}, "OK", "OK", ui::MsgButton::Ok},
    {"confirmation answered No",
     {"Deseja gravar?", "Confirmação", ui::MsgIcon::Confirmation, {ui::MsgButton::Yes, ui::MsgButton::No}, ui::MsgButton::No},
     QMessageBox::Question, "Confirmação", {"&Sim", "&Não"}, "&Não", "&Não", ui::MsgButton::No},
    {"confirmation answered Yes",
     {"Deseja gravar?", "Confirmação", ui::MsgIcon::Confirmation, {ui::MsgButton::Yes, ui::MsgButton::No}, std::nullopt},
     QMessageBox::Question, "Confirmação", {"&Sim", "&Não"}, "&Sim", "&Sim", ui::MsgButton::Yes},
    {"closed with Esc answers No",
     {"Continuar?", "Confirmação", ui::MsgIcon::Confirmation, {ui::MsgButton::Yes, ui::MsgButton::No}, std::nullopt},
     QMessageBox::Question, "Confirmação", {"&Sim", "&Não"}, "&Sim", "", ui::MsgButton::No},
    {"warning with Cancel closed",
     {"Atenção", "", ui::MsgIcon::Warning, {ui::MsgButton::Ok, ui::MsgButton::Cancel}, std::nullopt},
     QMessageBox::Warning, "Aviso", {"OK", "Cancelar"}, "OK", "", ui::MsgButton::Cancel},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, ShowsTheIconButtonsDefaultAndCaptionAskedForAndReturnsTheAnswer) {
  const BoxCase& c = GetParam();
  qtview::QtDialogs dialogs;
  bool seen = false;
  // The references captured here stay valid because messageBox, called below, returns only after
  // the box has been answered.
  whenShown<QMessageBox>([&](QMessageBox& box) {
    seen = true;
    EXPECT_EQ(box.icon(), c.icon);
    EXPECT_EQ(box.windowTitle(), c.title);
    EXPECT_EQ(box.text(), QString::fromUtf8(c.request.text.c_str()));
    QStringList texts;
    // Stays null when the case names no button, and Esc is then pressed instead of a click.
    QAbstractButton* toClick = nullptr;
    for (QAbstractButton* b : box.buttons()) {
      texts << b->text();
      if (b->text() == c.clicked) toClick = b;
    }
    // Both lists are sorted because Qt arranges the buttons by platform style; only the texts are
    // compared, not their places.
    texts.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(texts, expected);
    ASSERT_NE(box.defaultButton(), nullptr);
    EXPECT_EQ(box.defaultButton()->text(), c.defaultButton);
    qtview::saveScreenshot(box, std::string(PRELVANTO_SCREENSHOT_DIR "/message-box-") + std::to_string(c.icon) + ".png");
    if (toClick)
      QTest::mouseClick(toClick, Qt::LeftButton);
    else
      QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_EQ(dialogs.messageBox(c.request), c.answer);
  // Guards against messageBox returning the right answer without ever having shown a box.
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) {
                           std::string n;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "closed with Esc answers No" becomes
                           // "closed_with_Esc_answers_No".
                           for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST(TextPromptTest, ReturnsTheTypedTextOrNothingWhenCancelled) {
  qtview::QtDialogs dialogs;
  whenShown<QInputDialog>([](QInputDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Lista"));
    EXPECT_EQ(d.labelText(), QStringLiteral("Nome da lista:"));
    EXPECT_EQ(d.textValue(), QStringLiteral("CalcTemp"));
    QLineEdit* e = d.findChild<QLineEdit*>();
    // Makes the typed text replace "CalcTemp" instead of being added to it.
    e->selectAll();
    typeKeys(e, QStringLiteral("Pneus março"));
    QTest::keyClick(e, Qt::Key_Return);
  });
  EXPECT_EQ(dialogs.inputQuery("Lista", "Nome da lista:", "CalcTemp"), std::optional<std::string>("Pneus março"));
  whenShown<QInputDialog>([](QInputDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  // Cancelling gives no value at all, which differs from an empty text even though the suggested
  // text was empty.
  EXPECT_EQ(dialogs.inputQuery("Lista", "Nome da lista:", ""), std::nullopt);
}

TEST(FileDialogTest, OpenAndSaveReturnThePathChosenWithTheRequestsFilterAndExtension) {
  const std::filesystem::path dir = std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / "file-dialog";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the dialog looks for it.
  std::ofstream(dir / "lista.xlsx") << "x";
  qtview::QtDialogs dialogs;
  // One limit covers all three dialogs below. Its 10 seconds are longer than the 5 that the first
  // answer may wait for its window.
  const FileDialogLimit limit(10);
  ui::FileDialogRequest open{"Abrir planilha", "Planilhas (*.xlsx;*.xls)|*.xlsx;*.xls", dir.string(), "", ""};
  whenShown<QFileDialog>([](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Abrir planilha"));
    EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("Planilhas (*.xlsx *.xls)")});
    // The clerk types the name into the dialog once it is active, as on a
    // slow machine where the answer comes late. (QFileDialog::selectFile
    // leaves the name field alone once it has the focus, so an answer given
    // through it was taken only when it came before the dialog was active.)
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 5000));
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("lista.xlsx"));
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(&d, "accept");
  });
  EXPECT_EQ(dialogs.openFile(open), std::optional<std::string>((dir / "lista.xlsx").string()));

  // The suggested name "nova" has no ending, so the expected "nova.xml" shows that the default
  // extension was added; the dialog is accepted without typing.
  ui::FileDialogRequest save{"Salvar lista", "Listas (*.xml)|*.xml", dir.string(), "xml", "nova"};
  whenShown<QFileDialog>([](QFileDialog& d) { QMetaObject::invokeMethod(&d, "accept"); });
  EXPECT_EQ(dialogs.saveFile(save), std::optional<std::string>((dir / "nova.xml").string()));
  whenShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_EQ(dialogs.saveFile(save), std::nullopt);
}

struct FilterCase {
  const char* windows;
  const char* qt;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << '"' << c.windows << '"'; }

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, WindowsFiltersBecomeQtFilters) {
  EXPECT_EQ(qtview::toQtFilter(GetParam().windows), QString::fromUtf8(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterTest,
                         ::testing::Values(FilterCase{"", ""},
                                           FilterCase{"Planilhas (*.xlsx;*.xls)|*.xlsx;*.xls", "Planilhas (*.xlsx *.xls)"},
                                           FilterCase{"Listas|*.xml|Todos (*.*)|*.*", "Listas (*.xml);;Todos (*)"},
                                           FilterCase{"Sem padrão|", ""}),
                         [](const auto& info) { return testsupport::caseName(info.param.windows); });

TEST(WaitCursorTest, IsASwitchNotACounter) {
  qtview::QtDialogs dialogs;
  dialogs.setWaitCursor(true);
  // Qt keeps override cursors on a stack, so two pushes would need two restores. Asking twice here
  // and switching off once must leave no override cursor.
  dialogs.setWaitCursor(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  dialogs.setWaitCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace qtview_test
