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

namespace batchtest {
namespace {

using batch::TFrmLote;
using ui::MsgButton;
using ui::Reply;

constexpr int kProduto = schema::demo::kWalkThrough;

std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class ListWindowTest : public testsupport::StoreTest {
 protected:
  // Opens the list window through "Automático" and runs `step` in it; the
  // run then has nothing to do (the window is left with "Fechar").
  void inListWindow(testsupport::MainWindow& b, const std::function<void(TFrmLote&)>& step) {
    b.onModal([&](ui::Form& f) {
      auto& lote = dynamic_cast<TFrmLote&>(f);
      step(lote);
      if (lote.visible()) testsupport::clickButton(lote, "btFechar");
    });
    b.clickAutomatico();
  }
};

TEST_F(ListWindowTest, AnEmptyListSavedByItsButtonIsTheDescriptionAlone) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) {
    b.dialogs().queue(Reply::ofText("vazia"));
    testsupport::clickButton(lote, "Button3");
    b.dialogs().queue(Reply::ofText(""));
    testsupport::clickButton(lote, "Button3");
  });
  EXPECT_TRUE(std::filesystem::exists(b.listFolder() / ".xml"));
  const std::string bytes = bytesOf(b.listFolder() / "vazia.xml");
  ASSERT_EQ(bytes.size(), 765u);
  const unsigned char header[24] = {0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0,
                                    37,   0,    0,    0,    0, 0, 3, 0, 0, 0, 0xFD, 0x02};
  EXPECT_EQ(bytes.substr(0, 24), std::string(reinterpret_cast<const char*>(header), 24));
  EXPECT_EQ(b.shownTexts(), (std::vector<std::string>{"Digite o nome do arquivo a ser salvo", "Lista Salva",
                                                       "Digite o nome do arquivo a ser salvo", "Lista Salva"}));
}

TEST_F(ListWindowTest, AListSavedAndOpenedAgainKeepsEveryFieldAndItsSavedMark) {
  testsupport::MainWindow b(stores);
  std::optional<dataset::RowStore> salvas;
  inListWindow(b, [&](TFrmLote& lote) {
    typeCode(lote, kProduto);
    // What an earlier run and an import leave in a row.
    auto& t = lote.csDados;
    t.edit();
    t.field("CodRef").setInteger(kProduto);
    t.field("NovoPreco1").setFloat(12.5);
    t.field("NovoPreco6").setFloat(0.1);
    t.field("Lucro").setFloat(-3.25);
    t.field("CustoSaida").setFloat(77.125);
    t.field("Calculado").setString("NÃO");
    t.field("Flag3").setString("7");
    t.field("ABC").setString("B");
    t.field("Tabela").setString("S");
    t.field("RegraPrecoCalculo").setBoolean(true);
    t.field("Quantidade").setString("12");
    t.post();
    salvas = t.rows();
    b.dialogs().queue(Reply::ofText("lista1"));
    testsupport::clickButton(lote, "Button3");
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(lote, "Button2");
    EXPECT_EQ(lote.csDados.recordCount(), 0);
    b.dialogs().queue(Reply::ofText((b.listFolder() / "lista1.xml").string()));
    testsupport::clickButton(lote, "Button4");
    EXPECT_EQ(lote.csDados.rows(), *salvas);
    EXPECT_EQ(cell(lote, 0, "Calculado"), "NÃO");
  });
  ASSERT_TRUE(salvas);
  EXPECT_EQ(salvas->size(), 1);
}

TEST_F(ListWindowTest, ANameThatLeavesTheFolderIsRefusedAndNothingIsWritten) {
  const char* nomes[] = {"../fora", "sub/lista", "a\\b", ".."};
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) {
    for (const char* nome : nomes) {
      b.dialogs().queue(Reply::ofText(nome));
      testsupport::clickButton(lote, "Button3");
    }
  });
  ASSERT_EQ(b.dialogs().shown().size(), std::size(nomes) * 2);
  for (std::size_t i = 0; i < std::size(nomes); ++i) {
    const ui::ShownDialog& box = b.dialogs().shown()[i * 2 + 1];
    EXPECT_EQ(box.icon, ui::MsgIcon::Error) << nomes[i];
    EXPECT_NE(box.text.find("não pode conter"), std::string::npos) << box.text;
  }
  EXPECT_FALSE(std::filesystem::exists(stores.folder() / "fora.xml"));
  EXPECT_FALSE(std::filesystem::exists(b.listFolder() / "sub"));
  // Only the autosave of the closing is in the folder.
  std::vector<std::string> arquivos;
  for (const auto& e : std::filesystem::directory_iterator(b.listFolder())) arquivos.push_back(e.path().filename());
  EXPECT_EQ(arquivos, std::vector<std::string>{"CalcTemp.xml"});
}

TEST_F(ListWindowTest, ATruncatedOrForeignFileIsRefusedAndTheListStays) {
  testsupport::MainWindow b(stores);
  std::string salvo;
  inListWindow(b, [&](TFrmLote& lote) {
    typeCode(lote, kProduto);
    b.dialogs().queue(Reply::ofText("uma"));
    testsupport::clickButton(lote, "Button3");
    salvo = bytesOf(b.listFolder() / "uma.xml");
    const std::pair<std::string, std::string> ruins[] = {
        {"cortada.xml", salvo.substr(0, salvo.size() - 5)},
        {"meia.xml", salvo.substr(0, 400)},
        {"aleatoria.xml", std::string("\x96\x19\xE0\xBD\x01\x00\x00\x00\xff\xff\xff\x7f garbage", 21)},
        {"texto.xml", "<xml>not a list</xml>"}};
    for (const auto& [nome, conteudo] : ruins) {
      std::ofstream(b.listFolder() / nome, std::ios::binary) << conteudo;
      b.dialogs().queue(Reply::ofText((b.listFolder() / nome).string()));
      testsupport::clickButton(lote, "Button4");
      EXPECT_EQ(lote.csDados.recordCount(), 1) << nome;
      EXPECT_EQ(cell(lote, 0, "Codigo"), std::to_string(kProduto)) << nome;
    }
  });
  EXPECT_GT(salvo.size(), 765u);
  // Each refusal reached the error handler, which showed it naming the file.
  std::vector<std::string> recusas;
  for (const ui::ShownDialog& d : b.dialogs().shown())
    if (d.kind == ui::DialogKind::MessageBox && d.text != "Lista Salva") recusas.push_back(d.text);
  ASSERT_EQ(recusas.size(), 4u);
  const char* nomes[] = {"cortada.xml", "meia.xml", "aleatoria.xml", "texto.xml"};
  for (int i = 0; i < 4; ++i) EXPECT_NE(recusas[i].find(nomes[i]), std::string::npos) << recusas[i];
}

TEST_F(ListWindowTest, ATypedCodeAddsItsRowAndAnUnknownOneIsReported) {
  testsupport::MainWindow b(stores);
  const double bravon2 =
      stores.queryDouble(stores.mainStorePath(), "select Bravon2 from Produtos where Codigo = " + std::to_string(kProduto));
  inListWindow(b, [&](TFrmLote& lote) {
    EXPECT_FALSE(lote.btCalcular->enabled());
    typeCode(lote, kProduto);
    EXPECT_TRUE(lote.btCalcular->enabled());
    EXPECT_TRUE(workspace::state().LoteCalcular);
    EXPECT_EQ(lote.eQtd->caption(), "Qtd.: 1");
    lote.csDados.first();
    EXPECT_EQ(lote.csDados.field("Preco2").asFloat(), bravon2);
    EXPECT_EQ(lote.csDados.field("Valor").asFloat(), bravon2);
    EXPECT_EQ(lote.csDados.field("ABC").asString(), "-");
    EXPECT_EQ(lote.csDados.field("Empresa").asString(), "BRAVON");
    for (const char* vazio : {"Preco1", "Preco3", "Preco6", "Flag1", "Flag5", "CodRef"})
      EXPECT_TRUE(lote.csDados.field(vazio).isNull()) << vazio;
    EXPECT_EQ(lote.focused(), lote.eCodigo);
    EXPECT_EQ(lote.eCodigo->selectedText(), std::to_string(kProduto));

    typeCode(lote, 1999998);
    EXPECT_EQ(lote.csDados.recordCount(), 1);
    ui::runEvent([&] { lote.typeText("12ab"); });
    EXPECT_EQ(lote.eCodigo->text(), "12");
    ui::runEvent([&] { lote.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
    EXPECT_FALSE(lote.panInserir->visible());
  });
  EXPECT_EQ(b.shownTexts(), (std::vector<std::string>{"Código não encontrado"}));
  EXPECT_EQ(b.dialogs().shown()[0].icon, ui::MsgIcon::Error);
}

struct TodosCase {
  int percentual;
  double preco2, novoPreco2;
  bool percVisivel;
};

class TodosTest : public ListWindowTest, public testing::WithParamInterface<TodosCase> {};

TEST_P(TodosTest, SetsTheNewPrice2FromThePercentageAndEmptiesCostAndMargin) {
  const TodosCase c = GetParam();
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) {
    typeCode(lote, kProduto);
    editCell(lote, 0, "Preco2", dataset::valueToString(dataset::Value{c.preco2}));
    lote.csDados.edit();
    lote.csDados.field("Lucro").setFloat(5);
    lote.csDados.post();
    ui::runEvent([&] { lote.eValor->setValue(c.percentual); });
    testsupport::clickButton(lote, "Button1111");
    lote.csDados.first();
    EXPECT_DOUBLE_EQ(lote.csDados.field("NovoPreco2").asFloat(), c.novoPreco2);
    EXPECT_EQ(lote.csDados.field("Perc").asInteger(), c.percentual);
    EXPECT_TRUE(lote.csDados.field("Lucro").isNull());
    EXPECT_TRUE(lote.csDados.field("CustoSaida").isNull());
    EXPECT_EQ(lote.DBGrid1->column("Perc")->visible, c.percVisivel);
  });
}

INSTANTIATE_TEST_SUITE_P(Percentages, TodosTest,
                         testing::Values(TodosCase{-10, 50, 45, true}, TodosCase{0, 50, 50, false},
                                         TodosCase{10, 80, 88, true}));

TEST_F(ListWindowTest, TodosOnAnEmptyListEnablesExecutar) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) {
    testsupport::clickButton(lote, "Button1111");
    EXPECT_TRUE(lote.btCalcular->enabled());
  });
}

TEST_F(ListWindowTest, ClearingAsksAndDeletingAnEmptyListIsRefused) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) {
    typeCode(lote, kProduto);
    b.dialogs().queue(MsgButton::No);
    testsupport::clickButton(lote, "Button2");
    EXPECT_EQ(lote.csDados.recordCount(), 1);
    testsupport::clickButton(lote, "Button6");
    EXPECT_EQ(lote.csDados.recordCount(), 0);
    EXPECT_FALSE(lote.btCalcular->enabled());
    testsupport::clickButton(lote, "Button6");
  });
  const auto textos = b.shownTexts();
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_EQ(textos[0], "Confirma limpar lista ativa?");
  EXPECT_NE(textos[1].find("Cannot perform this operation on an empty dataset"), std::string::npos);
}

TEST_F(ListWindowTest, RemovingAFamilyCountsTheListRowsAndKeepsTheOtherFamilies) {
  const std::string banco = stores.mainStorePath();
  const std::string ref = std::to_string(kProduto);
  stores.execute(banco, "delete from Tabela where CodRef = " + ref);
  for (int codigo : {5234567, 9234567})
    stores.execute(banco, "insert into Tabela (Codigo, Promocao, CodRef) values (:c, 'X', :r)",
                   {{"c", codigo}, {"r", kProduto}});
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) {
    typeCode(lote, kProduto);
    typeCode(lote, schema::demo::kPneu);
    b.dialogs().queue(MsgButton::Yes);
    ui::runEvent([&] { lote.pmTabelas->pick("90.000"); });
  });
  const auto textos = b.shownTexts();
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_EQ(textos[0], "Deseja remover estes produtos da tabela 90.000 na empresa BRAVON?");
  EXPECT_EQ(textos[1], "2 produtos foram removidos da tabela 90.000");
  EXPECT_EQ(stores.queryInt(banco, "select count(*) from Tabela where CodRef = " + ref + " and Codigo = 9234567"), 0);
  EXPECT_EQ(stores.queryInt(banco, "select count(*) from Tabela where CodRef = " + ref + " and Codigo = 5234567"), 1);
}

TEST_F(ListWindowTest, ClosingSavesTheListAsCalcTempAndFecharRunsNothing) {
  testsupport::MainWindow b(stores);
  inListWindow(b, [&](TFrmLote& lote) { typeCode(lote, kProduto); });
  EXPECT_FALSE(workspace::state().LoteExecutar);
  EXPECT_FALSE(workspace::state().EmLote);
  const dataset::Table t = dataset::readListFile(b.listFolder() / "CalcTemp.xml");
  EXPECT_EQ(t.recordCount(), 1);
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
    std::filesystem::create_directories(b.listFolder() / "CalcTemp.xml" / "ocupado");
    b.dialogs().setLenient(true);
    bool fechada = false;
    b.onModal([&](ui::Form& f) {
      auto& lote = dynamic_cast<TFrmLote&>(f);
      typeCode(lote, kProduto);
      way.close(lote);
      fechada = !lote.visible();
      if (lote.visible()) lote.close();
    });
    b.clickAutomatico();
    EXPECT_TRUE(fechada);
    const std::vector<std::string> textos = b.shownTexts();
    ASSERT_FALSE(textos.empty());
    EXPECT_NE(textos.back().find("A lista não foi guardada em"), std::string::npos) << textos.back();
    EXPECT_NE(textos.back().find("CalcTemp.xml"), std::string::npos) << textos.back();
    EXPECT_NE(textos.back().find("o caminho é uma pasta"), std::string::npos) << textos.back();
    EXPECT_FALSE(workspace::state().EmLote);
    std::filesystem::remove_all(b.listFolder() / "CalcTemp.xml");
  }
}

}  // namespace
}  // namespace batchtest
