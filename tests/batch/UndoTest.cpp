// The undo file of a run puts the store's rows back exactly as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "BatchWindow.h"
#include "Sheets.h"
#include "batch/BatchRun.h"
#include "batch/UndoFile.h"
#include "db/Database.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"

namespace batchtest {
namespace {

using batch::TFrmLote;
using ui::MsgButton;
using ui::Reply;

using Tabela = std::map<std::string, std::map<std::string, std::string>>;

// Every row and column of a table, by key, nulls and doubles exactly.
Tabela tudo(const testsupport::StoreFixture& s, const std::string& banco, const std::string& tabela,
            const std::string& chave) {
  Tabela out;
  for (const auto& r : s.query(banco, "select * from " + tabela)) {
    auto& l = out[r.asString(chave)];
    for (const db::Field& f : r.fields()) {
      char d[64];
      std::snprintf(d, sizeof d, "%a", f.d_);
      l[f.name()] = f.isNull() ? "null" : f.type_ == db::Field::Type::Double ? std::string(d) : f.asString();
    }
  }
  return out;
}

struct Estado {
  Tabela produtos, tabela, flags, calculos;
  bool operator==(const Estado&) const = default;
};

Estado estado(const testsupport::StoreFixture& s, const std::string& banco) {
  return {tudo(s, banco, "Produtos", "Codigo"), tudo(s, banco, "Tabela", "Codigo"),
          tudo(s, banco, "N_Promocao", "Produto"), tudo(s, banco, "Calculo", "Codigo")};
}

void desfazer(const std::string& banco, const std::string& arquivo) {
  db::Database d;
  d.setDatabaseName(banco);
  d.params() = testsupport::StoreFixture::params();
  d.connect();
  batch::restoreRows(d, batch::readUndoFile(arquivo));
  d.disconnect();
}

class UndoTest : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    banco = stores.mainStorePath();
    // A row of the promotions every save run purges, and table rows the
    // list's removal deletes.
    stores.execute(banco, "update or insert into Tabela (Codigo, Promocao, CodRef) values (9310011, 'NULO', 1310011) "
                          "matching (Codigo)");
    stores.execute(banco, "update or insert into Tabela (Codigo, Promocao, CodRef, Valor1) values (5234567, '50000', "
                          "1234567, 1.125) matching (Codigo)");
  }
  std::string banco;
};

TEST_F(UndoTest, ACalculationRunUndoneLeavesEveryRowAsBefore) {
  const Estado antes = estado(stores, banco);
  BatchWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    for (int c : {schema::demo::kWalkThrough, schema::demo::kPneu, schema::demo::kCamara}) BatchWindow::typeCode(l, c);
    BatchWindow::editCell(l, 0, "Tabela", "N");
    BatchWindow::editCell(l, 1, "Flag1", "5");
    BatchWindow::editCell(l, 1, "ABC", "C");
    BatchWindow::editCell(l, 2, "NovoPreco2", "77,7");
    b.dialogs().queue(MsgButton::Yes);
    BatchWindow::click(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatico();
  const std::string arquivo = batch::lastUndoFile();
  ASSERT_FALSE(arquivo.empty());
  EXPECT_EQ(std::filesystem::path(arquivo).parent_path(), b.listFolder());
  const Estado depois = estado(stores, banco);
  EXPECT_NE(depois.produtos, antes.produtos);
  EXPECT_NE(depois.tabela, antes.tabela);
  EXPECT_NE(depois.flags, antes.flags);
  EXPECT_NE(depois.calculos, antes.calculos);

  desfazer(banco, arquivo);
  const Estado desfeito = estado(stores, banco);
  EXPECT_EQ(desfeito.produtos, antes.produtos);
  EXPECT_EQ(desfeito.tabela, antes.tabela);
  EXPECT_EQ(desfeito.flags, antes.flags);
  EXPECT_EQ(desfeito.calculos, antes.calculos);
}

TEST_F(UndoTest, APriceSettingRunUndoneLeavesEveryRowAsBefore) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("NORMAL", "Preco2", "F");
  ini.writeString("50000", "Preco2", "H");
  ini.writeString("50000", "Quantidade", "J");
  const auto planilha = stores.folder() / "precos.xlsx";
  gravarXlsx(planilha, {{{"A", num(schema::demo::kWalkThrough)}, {"B", txt("BRAVON")}, {"F", num(321.5)},
                         {"H", num(300)}, {"J", num(6)}}});
  const Estado antes = estado(stores, banco);
  BatchWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    b.onNextModal([](ui::Form& c) { BatchWindow::click(c, "btOk"); });
    b.dialogs().queue(Reply::ofText(planilha.string()));
    BatchWindow::click(l, "Button1");
    ui::runEvent([&] { l.eNaoCalcular->click(); });
    b.dialogs().queue(MsgButton::Yes);
    BatchWindow::click(l, "btCalcular");
  });
  b.clickAutomatico();
  ASSERT_FALSE(batch::lastUndoFile().empty());
  EXPECT_NE(estado(stores, banco), antes);
  desfazer(banco, batch::lastUndoFile());
  EXPECT_EQ(estado(stores, banco), antes);
}

TEST_F(UndoTest, AFileThatIsNoUndoFileOrNamesAnotherColumnIsRefusedAndChangesNothing) {
  db::Database d;
  d.setDatabaseName(banco);
  d.params() = testsupport::StoreFixture::params();
  d.connect();
  const batch::UndoRecord guardado = batch::keepRows(d, {schema::demo::kWalkThrough});
  const auto arquivo = stores.folder() / "desfazer.txt";
  batch::writeUndoFile(arquivo, guardado);
  std::ifstream f(arquivo, std::ios::binary);
  const std::string texto{std::istreambuf_iterator<char>(f), {}};
  ASSERT_NE(texto.find("\tBRAVON2=D:"), std::string::npos);

  std::string trocada = texto;
  trocada.replace(trocada.find("\tBRAVON2=D:"), 11, "\tBRAVON2 = 0 --=D:");
  const std::pair<std::string, std::string> ruins[] = {
      {"cortado.txt", texto.substr(0, texto.size() / 2)},
      {"semfim.txt", texto.substr(0, texto.rfind("FIM"))},
      {"outro.txt", "LOJA\tBRAVON\n"},
      {"coluna.txt", trocada}};
  stores.execute(banco, "update Produtos set Bravon2 = 1 where Codigo = 1234567");
  for (const auto& [nome, conteudo] : ruins) {
    std::ofstream(stores.folder() / nome, std::ios::binary) << conteudo;
    EXPECT_THROW(batch::restoreRows(d, batch::readUndoFile(stores.folder() / nome)), batch::UndoFileError) << nome;
  }
  EXPECT_EQ(stores.queryDouble(banco, "select Bravon2 from Produtos where Codigo = 1234567"), 1);
  batch::restoreRows(d, batch::readUndoFile(arquivo));
  EXPECT_NE(stores.queryDouble(banco, "select Bravon2 from Produtos where Codigo = 1234567"), 1);
  d.disconnect();
}

}  // namespace
}  // namespace batchtest
