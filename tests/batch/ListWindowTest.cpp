// The list window as a person uses it: typed codes, "Todos", "Limpar
// Lista", "Deletar Item", "Salvar" and "Abrir", the family removals and the
// autosave on closing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "ListWindowSteps.h"
#include "batch/ListFolder.h"
#include "dataset/ListFile.h"
#include "schema/DemoCatalogue.h"
#include "ui/ExceptionHandler.h"
#include "workspace/ProcessState.h"
#include "support/CaseName.h"

namespace batchtest {
namespace {

using batch::TFrmLote;
using ui::MsgButton;
using ui::Reply;

constexpr int kProduct = schema::demo::kWalkThrough;

// Reads the file in binary mode, so no line end is translated and sizes can be compared exactly. A
// file that cannot be opened gives an empty string, not an error, so callers check the size.
std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class ListWindowTest : public testsupport::StoreTest {
 protected:
  // Opens the list window through "Automático" and runs `step` in it; the
  // run then has nothing to do (the window is left with "Fechar").
  void inListWindow(testsupport::MainWindow& b, const std::function<void(TFrmLote&)>& step) {
    // The step runs inside clickAutomatic, while the window is open. That call returns only after
    // the window has closed, so variables a step captures by reference are still alive and are
    // filled when the test goes on.
    b.onModal([&](ui::Form& f) {
      auto& batchWindow = dynamic_cast<TFrmLote&>(f);
      step(batchWindow);
      // A step may have closed the window itself; the button is clicked only while there is still
      // a window to leave.
      if (batchWindow.visible()) testsupport::clickButton(batchWindow, "btFechar");
    });
    b.clickAutomatic();
  }
};

// Saves an empty list under a normal name and under an empty one. Both are accepted, the second
// giving a file called just ".xml".
TEST_F(ListWindowTest, AnEmptyListSavedByItsButtonIsTheDescriptionAlone) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) {
    b.dialogs().queue(Reply::ofText("vazia"));
    testsupport::clickButton(batchWindow, "Button3");
    b.dialogs().queue(Reply::ofText(""));
    testsupport::clickButton(batchWindow, "Button3");
  });
  EXPECT_TRUE(std::filesystem::exists(b.listFolder() / ".xml"));
  const std::string bytes = bytesOf(b.listFolder() / "vazia.xml");
  // 765 bytes is the size of a list without rows; a later test relies on a list with a row being
  // larger. As an ASSERT it also keeps substr below within the text.
  ASSERT_EQ(bytes.size(), 765u);
  const unsigned char header[24] = {0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0,
                                    37,   0,    0,    0,    0, 0, 3, 0, 0, 0, 0xFD, 0x02};
  // The length 24 is given explicitly because the header contains zero bytes, at the first of
  // which a string built from the pointer alone would end.
  EXPECT_EQ(bytes.substr(0, 24), std::string(reinterpret_cast<const char*>(header), 24));
  // Each save shows the question for the name and then the confirmation, in this order, and the
  // empty name brings no extra message.
  EXPECT_EQ(b.shownTexts(), (std::vector<std::string>{"Digite o nome do arquivo a ser salvo", "Lista Salva",
                                                       "Digite o nome do arquivo a ser salvo", "Lista Salva"}));
}

// Takes a copy of the rows, saves, clears the list, opens the file and compares the rows as a
// whole, so a field the file format loses fails even if no line names it.
TEST_F(ListWindowTest, AListSavedAndOpenedAgainKeepsEveryFieldAndItsSavedMark) {
  testsupport::MainWindow b(stores);
  // Declared outside the step and optional, so that the check after the window has closed can tell
  // that the step really ran.
  std::optional<dataset::RowStore> salvas;
  inListWindow(b, [&](TFrmLote& batchWindow) {
    typeCode(batchWindow, kProduct);
    // What an earlier run and an import leave in a row.
    auto& t = batchWindow.csDados;
    // Typing the code leaves its new row current. Fields are set between edit and post.
    t.edit();
    t.field("CodRef").setInteger(kProduct);
    t.field("NovoPreco1").setFloat(12.5);
    // 0.1 has no exact binary form, while the other numbers here do, so a file that rounded its
    // values would show up in this field.
    t.field("NovoPreco6").setFloat(0.1);
    t.field("Lucro").setFloat(-3.25);
    t.field("CustoSaida").setFloat(77.125);
    // A text with an accent, so that the encoding has to survive the round trip as well.
    t.field("Calculado").setString("NÃO");
    t.field("Flag3").setString("7");
    t.field("ABC").setString("B");
    t.field("Tabela").setString("S");
    t.field("RegraPrecoCalculo").setBoolean(true);
    t.field("Quantidade").setString("12");
    t.post();
    // Copied after post and before saving, so it holds exactly what goes into the file.
    salvas = t.rows();
    b.dialogs().queue(Reply::ofText("lista1"));
    testsupport::clickButton(batchWindow, "Button3");
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(batchWindow, "Button2");
    // The list has to be empty at this point, or the comparison below could pass on rows that were
    // never read back.
    EXPECT_EQ(batchWindow.csDados.recordCount(), 0);
    b.dialogs().queue(Reply::ofText((b.listFolder() / "lista1.xml").string()));
    testsupport::clickButton(batchWindow, "Button4");
    EXPECT_EQ(batchWindow.csDados.rows(), *salvas);
    EXPECT_EQ(cell(batchWindow, 0, "Calculado"), "NÃO");
  });
  ASSERT_TRUE(salvas);
  EXPECT_EQ(salvas->size(), 1);
}

TEST_F(ListWindowTest, ANameThatLeavesTheFolderIsRefusedAndNothingIsWritten) {
  // One name for each way out of the folder: up, into a subfolder, with a backslash, and the bare
  // parent.
  const char* names[] = {"../fora", "sub/lista", "a\\b", ".."};
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) {
    for (const char* nome : names) {
      b.dialogs().queue(Reply::ofText(nome));
      testsupport::clickButton(batchWindow, "Button3");
    }
  });
  // Every attempt shows two dialogs, the question for the name and the refusal, 8 in all. The
  // refusals are therefore at 1, 3, 5 and 7, which is i * 2 + 1 below.
  ASSERT_EQ(b.dialogs().shown().size(), std::size(names) * 2);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const ui::ShownDialog& box = b.dialogs().shown()[i * 2 + 1];
    EXPECT_EQ(box.icon, ui::MsgIcon::Error) << names[i];
    EXPECT_NE(box.text.find("não pode conter"), std::string::npos) << box.text;
  }
  EXPECT_FALSE(std::filesystem::exists(stores.folder() / "fora.xml"));
  EXPECT_FALSE(std::filesystem::exists(b.listFolder() / "sub"));
  // Only the autosave of the closing is in the folder.
  std::vector<std::string> files;
  // The folder is listed after the window has closed, so the autosave is already there; comparing
  // the whole list catches a file written under any other name.
  for (const auto& e : std::filesystem::directory_iterator(b.listFolder())) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"CalcTemp.xml"});
}

// Makes four bad files from one good save and opens each in turn. After every refusal the list
// must still hold its typed row.
TEST_F(ListWindowTest, ATruncatedOrForeignFileIsRefusedAndTheListStays) {
  testsupport::MainWindow b(stores);
  std::string salvo;
  inListWindow(b, [&](TFrmLote& batchWindow) {
    typeCode(batchWindow, kProduct);
    b.dialogs().queue(Reply::ofText("uma"));
    testsupport::clickButton(batchWindow, "Button3");
    salvo = bytesOf(b.listFolder() / "uma.xml");
    // Two files are cut from the good one, 5 bytes short and at 400 bytes. The third begins like a
    // list; its length of 21 is given because it contains zero bytes: 12 escaped bytes, 8 of text
    // and the literal's closing zero. The last is plain text.
    const std::pair<std::string, std::string> ruins[] = {
        {"cortada.xml", salvo.substr(0, salvo.size() - 5)},
        {"meia.xml", salvo.substr(0, 400)},
        {"aleatoria.xml", std::string("\x96\x19\xE0\xBD\x01\x00\x00\x00\xff\xff\xff\x7f garbage", 21)},
        {"texto.xml", "<xml>not a list</xml>"}};
    for (const auto& [nome, content] : ruins) {
      // The temporary stream closes the file at the end of the statement, so the content is
      // complete when Button4 opens it.
      std::ofstream(b.listFolder() / nome, std::ios::binary) << content;
      b.dialogs().queue(Reply::ofText((b.listFolder() / nome).string()));
      testsupport::clickButton(batchWindow, "Button4");
      EXPECT_EQ(batchWindow.csDados.recordCount(), 1) << nome;
      EXPECT_EQ(cell(batchWindow, 0, "Codigo"), std::to_string(kProduct)) << nome;
    }
  });
  // More than the 765 bytes of an empty list, so the saved file really held the row and meia.xml,
  // at 400 bytes, ends before the rows begin.
  EXPECT_GT(salvo.size(), 765u);
  // Each refusal reached the error handler, which showed it naming the file.
  std::vector<std::string> refusals;
  // Leaves out the questions for a file and the "Lista Salva" of the good save, so just the four
  // refusals remain, in the order of the files.
  for (const ui::ShownDialog& d : b.dialogs().shown())
    if (d.kind == ui::DialogKind::MessageBox && d.text != "Lista Salva") refusals.push_back(d.text);
  ASSERT_EQ(refusals.size(), 4u);
  const char* names[] = {"cortada.xml", "meia.xml", "aleatoria.xml", "texto.xml"};
  for (int i = 0; i < 4; ++i) EXPECT_NE(refusals[i].find(names[i]), std::string::npos) << refusals[i];
}

TEST_F(ListWindowTest, ATypedCodeAddsItsRowAndAnUnknownOneIsReported) {
  testsupport::MainWindow b(stores);
  // The expected price is read from the store itself, so the test does not depend on the demo
  // catalogue's figures.
  const double bravon2 =
      stores.queryDouble(stores.mainStorePath(), "select Bravon2 from Produtos where Codigo = " + std::to_string(kProduct));
  inListWindow(b, [&](TFrmLote& batchWindow) {
    EXPECT_FALSE(batchWindow.btCalcular->enabled());
    typeCode(batchWindow, kProduct);
    EXPECT_TRUE(batchWindow.btCalcular->enabled());
    EXPECT_TRUE(workspace::state().LoteCalcular);
    EXPECT_EQ(batchWindow.eQtd->caption(), "Qtd.: 1");
    batchWindow.csDados.first();
    // Both the current price 2 and Valor start from the store's Bravon2.
    EXPECT_EQ(batchWindow.csDados.field("Preco2").asFloat(), bravon2);
    EXPECT_EQ(batchWindow.csDados.field("Valor").asFloat(), bravon2);
    EXPECT_EQ(batchWindow.csDados.field("ABC").asString(), "-");
    EXPECT_EQ(batchWindow.csDados.field("Empresa").asString(), "BRAVON");
    // Fields a typed code does not fill must be null, not 0 or an empty text.
    for (const char* emptyText : {"Preco1", "Preco3", "Preco6", "Flag1", "Flag5", "CodRef"})
      EXPECT_TRUE(batchWindow.csDados.field(emptyText).isNull()) << emptyText;
    // The box keeps the focus with its text selected, so the next code typed replaces the last
    // one.
    EXPECT_EQ(batchWindow.focused(), batchWindow.eCodigo);
    EXPECT_EQ(batchWindow.eCodigo->selectedText(), std::to_string(kProduct));

    typeCode(batchWindow, 1999998);
    EXPECT_EQ(batchWindow.csDados.recordCount(), 1);
    // Letters are dropped without a message. The result is "12" and not "199999812" because the
    // unknown code was still selected.
    ui::runEvent([&] { batchWindow.typeText("12ab"); });
    EXPECT_EQ(batchWindow.eCodigo->text(), "12");
    // Esc closes only the insert box; the list window stays open for the final "Fechar".
    ui::runEvent([&] { batchWindow.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
    EXPECT_FALSE(batchWindow.panInserir->visible());
  });
  EXPECT_EQ(b.shownTexts(), (std::vector<std::string>{"Código não encontrado"}));
  EXPECT_EQ(b.dialogs().shown()[0].icon, ui::MsgIcon::Error);
}

// The new price 2 is price 2 changed by the percentage: 50 at -10 gives 45, 80 at 10 gives 88, and
// 0 copies the price. The Perc column is shown only when the percentage is not 0.
struct AllCase {
  int percentage;
  double price2, newPrice2;
  bool percVisible;
};

class AllTest : public ListWindowTest, public testing::WithParamInterface<AllCase> {};

TEST_P(AllTest, SetsTheNewPrice2FromThePercentageAndEmptiesCostAndMargin) {
  const AllCase c = GetParam();
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) {
    typeCode(batchWindow, kProduct);
    // Sets price 2 through the grid as a person would, so the result does not hang on the
    // product's price in the store.
    editCell(batchWindow, 0, "Preco2", dataset::valueToString(dataset::Value{c.price2}));
    batchWindow.csDados.edit();
    batchWindow.csDados.field("Lucro").setFloat(5);
    batchWindow.csDados.post();
    ui::runEvent([&] { batchWindow.eValor->setValue(c.percentage); });
    testsupport::clickButton(batchWindow, "Button1111");
    batchWindow.csDados.first();
    // Compares with a tolerance of a few last binary digits, as a percentage such as 10 % has no
    // exact binary form.
    EXPECT_DOUBLE_EQ(batchWindow.csDados.field("NovoPreco2").asFloat(), c.newPrice2);
    EXPECT_EQ(batchWindow.csDados.field("Perc").asInteger(), c.percentage);
    EXPECT_TRUE(batchWindow.csDados.field("Lucro").isNull());
    EXPECT_TRUE(batchWindow.csDados.field("CustoSaida").isNull());
    EXPECT_EQ(batchWindow.DBGrid1->column("Perc")->visible, c.percVisible);
  });
}

// caseName is needed because a minus sign, as in -10, is not allowed in a googletest name.
INSTANTIATE_TEST_SUITE_P(Percentages, AllTest,
                         testing::Values(AllCase{-10, 50, 45, true}, AllCase{0, 50, 50, false},
                                         AllCase{10, 80, 88, true}),
                         [](const auto& info) { return "Percent" + testsupport::caseName(info.param.percentage); });

TEST_F(ListWindowTest, TodosOnAnEmptyListEnablesExecutar) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) {
    testsupport::clickButton(batchWindow, "Button1111");
    EXPECT_TRUE(batchWindow.btCalcular->enabled());
  });
}

// Clearing the list asks first, and "No" keeps the row. Deleting one item does not ask, but on an
// empty list it is refused with a message.
TEST_F(ListWindowTest, ClearingAsksAndDeletingAnEmptyListIsRefused) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) {
    typeCode(batchWindow, kProduct);
    b.dialogs().queue(MsgButton::No);
    testsupport::clickButton(batchWindow, "Button2");
    EXPECT_EQ(batchWindow.csDados.recordCount(), 1);
    testsupport::clickButton(batchWindow, "Button6");
    EXPECT_EQ(batchWindow.csDados.recordCount(), 0);
    EXPECT_FALSE(batchWindow.btCalcular->enabled());
    testsupport::clickButton(batchWindow, "Button6");
  });
  const auto textList = b.shownTexts();
  // The two texts are the question and the refusal; a count of two also shows that the successful
  // deletion between them displayed nothing.
  ASSERT_EQ(textList.size(), 2u);
  EXPECT_EQ(textList[0], "Confirma limpar lista ativa?");
  EXPECT_NE(textList[1].find("Não é possível fazer esta operação numa lista vazia"), std::string::npos);
}

TEST_F(ListWindowTest, RemovingAFamilyCountsTheListRowsAndKeepsTheOtherFamilies) {
  const std::string dbName = stores.mainStorePath();
  const std::string ref = std::to_string(kProduct);
  // Removes the product's own table rows first, so that exactly the two inserted below exist and
  // the counts at the end are known.
  stores.execute(dbName, "delete from Tabela where CodRef = " + ref);
  for (int codigo : {5234567, 9234567})
    stores.execute(dbName, "insert into Tabela (Codigo, Promocao, CodRef) values (:c, 'X', :r)",
                   {{"c", codigo}, {"r", kProduct}});
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) {
    typeCode(batchWindow, kProduct);
    typeCode(batchWindow, schema::demo::kTyre);
    // The answer is queued before the menu entry is picked, because the question appears during
    // that call.
    b.dialogs().queue(MsgButton::Yes);
    ui::runEvent([&] { batchWindow.pmTabelas->pick("90.000"); });
  });
  const auto textList = b.shownTexts();
  ASSERT_EQ(textList.size(), 2u);
  EXPECT_EQ(textList[0], "Deseja remover estes produtos da tabela 90.000 na empresa BRAVON?");
  // The 2 counts the rows of the list, here the typed product and the tyre.
  EXPECT_EQ(textList[1], "2 produtos foram removidos da tabela 90.000");
  // The 90 000 row is gone while the 50 000 row with the same CodRef remains: the removal goes by
  // family, not by reference alone.
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Tabela where CodRef = " + ref + " and Codigo = 9234567"), 0);
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Tabela where CodRef = " + ref + " and Codigo = 5234567"), 1);
}

TEST_F(ListWindowTest, ClosingSavesTheListAsCalcTempAndFecharRunsNothing) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& batchWindow) { typeCode(batchWindow, kProduct); });
  EXPECT_FALSE(workspace::state().LoteExecutar);
  EXPECT_FALSE(workspace::state().EmLote);
  // Read from disk after the window has closed, since it is the closing that writes this file.
  const dataset::Table t = dataset::readListFile(b.listFolder() / "CalcTemp.xml");
  EXPECT_EQ(t.recordCount(), 1);
  // The list window is the only form that opened, so leaving with "Fechar" did not start a run.
  EXPECT_EQ(b.modalForms(), std::vector<std::string>{"FrmLote"});
}

// The autosave cannot write "CalcTemp.xml" (here a folder holds its name,
// as a full disk would refuse it): "Fechar" and the close box still close
// the window, which says why the list was not kept.
TEST_F(ListWindowTest, TheWindowClosesWhenTheAutosaveFails) {
  struct Way {
    const char* name;
    std::function<void(TFrmLote&)> close;
  };
  const Way ways[] = {
      {"Fechar", [](TFrmLote& l) { testsupport::clickButton(l, "btFechar"); }},
      {"the close box", [](TFrmLote& l) { ui::runEvent([&] { l.close(); }); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    testsupport::MainWindow b(stores);
    // The folder is given content, so it cannot simply be replaced by or removed for the new file,
    // and the autosave has to fail.
    std::filesystem::create_directories(b.listFolder() / "CalcTemp.xml" / "ocupado");
    b.dialogs().setLenient(true);
    bool closed = false;
    b.onModal([&](ui::Form& f) {
      auto& batchWindow = dynamic_cast<TFrmLote&>(f);
      typeCode(batchWindow, kProduct);
      way.close(batchWindow);
      closed = !batchWindow.visible();
      // If the window refused to close, this second call ends the modal run, so the test fails on
      // `closed` instead of waiting forever.
      if (batchWindow.visible()) batchWindow.close();
    });
    b.clickAutomatic();
    EXPECT_TRUE(closed);
    // The reason has to be the last text shown, naming the file and saying that the path is a
    // folder.
    const std::vector<std::string> textList = b.shownTexts();
    ASSERT_FALSE(textList.empty());
    EXPECT_NE(textList.back().find("A lista não foi guardada em"), std::string::npos) << textList.back();
    EXPECT_NE(textList.back().find("CalcTemp.xml"), std::string::npos) << textList.back();
    EXPECT_NE(textList.back().find("o caminho é uma pasta"), std::string::npos) << textList.back();
    EXPECT_FALSE(workspace::state().EmLote);
    // Frees the name again, so the second way of closing sets up its own obstacle from the same
    // starting point.
    std::filesystem::remove_all(b.listFolder() / "CalcTemp.xml");
  }
}

}  // namespace
}  // namespace batchtest
