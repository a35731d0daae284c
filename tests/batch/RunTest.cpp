// The batch run as a person runs it: the list window, "Executar", "Yes",
// the rows, the review window; its worked examples and its ways out.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "ListWindowSteps.h"
#include "Sheets.h"
#include "UndoFileText.h"
#include "batch/BatchRun.h"
#include "batch/TFrmProgressoLote.h"
#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "workspace/ProcessState.h"

namespace batchtest {
namespace {

using batch::TFrmLote;
using ui::MsgButton;
using ui::Reply;

using Precos = std::array<double, 6>;

// A product row of the tests' own (its prices in Bravon1..6).
void produto(const testsupport::StoreFixture& s, const std::string& banco, int codigo, int referencia,
             const char* tabela, const Precos& p) {
  s.execute(banco,
            "update or insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Tipo, Cor, Bravon1, Bravon2, "
            "Bravon3, Bravon4, Bravon5, Bravon6) values (:c, :r, :t, 'PRODUTO LOTE', 'TIPO', 'COR', :p1, :p2, :p3, "
            ":p4, :p5, :p6) matching (Codigo)",
            {{"c", codigo}, {"r", referencia}, {"t", tabela}, {"p1", p[0]}, {"p2", p[1]}, {"p3", p[2]},
             {"p4", p[3]}, {"p5", p[4]}, {"p6", p[5]}});
}

Precos precosDe(const testsupport::StoreFixture& s, const std::string& banco, int codigo) {
  const auto r = s.queryRow(banco, "select * from Produtos where Codigo = " + std::to_string(codigo));
  Precos p;
  for (int i = 0; i < 6; ++i) p[i] = r.asDouble("Bravon" + std::to_string(i + 1));
  return p;
}

// The column map: code A, store B, flag 1 C, the normal price 2 in F, the
// 50 000 price 2 in H and quantity in J, the 60 000 price 2 in G.
void gravarMapa(const testsupport::StoreFixture& stores, bool regra) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  ini.writeInteger("LINHA", "Cabecalho", 1);
  ini.writeInteger("ABA", "Aba", 1);
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("COLUNA", "Flag1", "C");
  ini.writeString("NORMAL", "Preco2", "F");
  ini.writeBool("NORMAL", "RegraPrecoCalculo", regra);
  ini.writeString("50000", "Preco2", "H");
  ini.writeString("50000", "Quantidade", "J");
  ini.writeBool("50000", "RegraPrecoCalculo", regra);
  ini.writeString("60000", "Preco2", "G");
  ini.writeBool("60000", "RegraPrecoCalculo", regra);
}

// What a run leaves to see: the review window's rows by code.
struct Revisao {
  std::map<std::string, std::string> calculado;  // Codigo -> "SIM" / "NÃO"
  std::map<std::string, std::string> lucro;      // Codigo -> Lucro as shown
  int linhas = -1;                               // -1: no review window
};

struct Opcoes {
  bool naoCalcular = false;
  bool lucroNegativo = false;
  // Run in the list window after the list is made, before "Executar".
  std::function<void(TFrmLote&)> editar;
  MsgButton resposta = MsgButton::Yes;
  static Opcoes precos() {
    Opcoes o;
    o.naoCalcular = true;
    return o;
  }
};

class RunTest : public testsupport::StoreTest {
 protected:
  // The run: the list made by `fazer` in the list window, the options,
  // "Executar", the answer to the question, the review window read and
  // closed.
  Revisao rodar(testsupport::MainWindow& b, const std::function<void(TFrmLote&)>& fazer, const Opcoes& o = {}) {
    Revisao r;
    b.onModal([&](ui::Form& f) {
      auto& lote = dynamic_cast<TFrmLote&>(f);
      fazer(lote);
      if (o.editar) o.editar(lote);
      if (o.naoCalcular) ui::runEvent([&] { lote.eNaoCalcular->click(); });
      if (o.lucroNegativo) ui::runEvent([&] { lote.eLucroNegativo->click(); });
      b.dialogs().queue(o.resposta);
      testsupport::clickButton(lote, "btCalcular");
    });
    b.onModal([&](ui::Form& f) {
      auto& revisao = dynamic_cast<TFrmLote&>(f);
      r.linhas = revisao.csDados.recordCount();
      for (int i = 0; i < r.linhas; ++i) {
        r.calculado[cell(revisao, i, "Codigo")] = cell(revisao, i, "Calculado");
        r.lucro[cell(revisao, i, "Codigo")] = cell(revisao, i, "Lucro");
      }
      EXPECT_FALSE(revisao.btCalcular->enabled());
      EXPECT_FALSE(revisao.DBGrid1->column("Perc")->visible);
      testsupport::clickButton(revisao, "btFechar");
    });
    b.clickAutomatico();
    return r;
  }

  // A list from a sheet through the import.
  std::function<void(TFrmLote&)> importando(testsupport::MainWindow& b, const std::vector<Linha>& linhas) {
    const auto arquivo = stores.folder() / "precos.xlsx";
    gravarXlsx(arquivo, linhas);
    return [&b, arquivo](TFrmLote& lote) {
      b.onNextModal([](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
      b.dialogs().queue(Reply::ofText(arquivo.string()));
      testsupport::clickButton(lote, "Button1");
    };
  }
};

struct RegraCase {
  const char* loja;
  int codigo;
  double preco2;
  Precos esperado;
};

class RuleExamples : public RunTest, public testing::WithParamInterface<RegraCase> {};

TEST_P(RuleExamples, PriceSettingByRuleWritesTheSixPricesOfTheStore) {
  const RegraCase& c = GetParam();
  gravarMapa(stores, true);
  const std::string banco = stores.storePath(c.loja);
  produto(stores, banco, 2000000, 2000000, "NR", {1, 2, 3, 4, 5, 6});
  produto(stores, banco, 6000000, 2000000, "60", {1, 2, 3, 4, 5, 6});
  testsupport::MainWindow b(stores, testsupport::opening().at(c.loja));
  Linha linha{{"A", num(2000000)}, {"B", txt(c.loja)}};
  linha.push_back({c.codigo == 2000000 ? "F" : "G", num(c.preco2)});
  const Revisao r = rodar(b, importando(b, {linha}), Opcoes::precos());
  EXPECT_EQ(r.calculado.at(std::to_string(c.codigo)), "SIM");
  const Precos p = precosDe(stores, banco, c.codigo);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(p[i], c.esperado[i]) << c.loja << " level " << i + 1;
  // A price for the normal product lists its 60 000 variant too (marked for
  // its table by the map); a price for the variant alone lists the variant.
  EXPECT_EQ(b.shownTexts().back(), std::string("Deseja apena atualizar os preços de todos os ") +
                                       (c.codigo == 2000000 ? "2" : "1") + " itens?");
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RuleExamples,
    testing::Values(RegraCase{"BRAVON", 2000000, 100, {95.50, 100.00, 102.50, 105.00, 105.00, 110.25}},
                    RegraCase{"ROLDAMIR", 2000000, 100, {95.50, 100.00, 102.50, 105.00, 100.00, 110.00}},
                    RegraCase{"ROLDAMIR", 6000000, 20, {0, 20.00, 0, 0, 22.60, 24.86}}));

// The main window's activation after the list window and after the question
// put the connection back on the host's database (BRAVON's), so a run at
// another store wrote into BRAVON's database.
TEST_F(RunTest, ARunAtAnotherStoreWritesThatStoresDatabaseNotTheHosts) {
  gravarMapa(stores, true);
  const std::string roldamir = stores.storePath("ROLDAMIR"), bravon = stores.mainStorePath();
  for (const std::string& banco : {roldamir, bravon}) produto(stores, banco, 2000000, 2000000, "NR", {1, 2, 3, 4, 5, 6});
  testsupport::MainWindow b(stores, testsupport::opening().at("ROLDAMIR"));
  rodar(b, importando(b, {{{"A", num(2000000)}, {"B", txt("ROLDAMIR")}, {"F", num(100)}}}), Opcoes::precos());
  EXPECT_EQ(precosDe(stores, roldamir, 2000000)[1], 100);
  EXPECT_EQ(precosDe(stores, bravon, 2000000), (Precos{1, 2, 3, 4, 5, 6}));
}

TEST_F(RunTest, IndividualPricesWriteTheCurrentPricesBackUnlessOneOfThemIsZero) {
  gravarMapa(stores, false);
  const std::string banco = stores.mainStorePath();
  produto(stores, banco, 3000000, 3000000, "NR", {10.126, 20, 30, 40, 50, 60});
  produto(stores, banco, 4000000, 4000000, "NR", {10, 20, 0, 40, 50, 60});
  testsupport::MainWindow b(stores);
  Opcoes o = Opcoes::precos();
  o.editar = [](TFrmLote& lote) {
    editCell(lote, 1, "Tabela", "S");
    editCell(lote, 0, "Tabela", "S");
  };
  const Revisao r = rodar(b,
                          importando(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"C", num(1)}},
                                         {{"A", num(4000000)}, {"B", txt("BRAVON")}, {"C", num(2)}}}),
                          o);
  EXPECT_EQ(r.calculado, (std::map<std::string, std::string>{{"3000000", "SIM"}, {"4000000", "NÃO"}}));
  EXPECT_EQ(precosDe(stores, banco, 3000000), (Precos{10.13, 20, 30, 40, 50, 60}));
  EXPECT_EQ(precosDe(stores, banco, 4000000), (Precos{10, 20, 0, 40, 50, 60}));
  EXPECT_EQ(stores.queryString(banco, "select Promocao from Tabela where Codigo = 3000000"), "INDICAR");
  EXPECT_EQ(stores.queryInt(banco, "select count(*) from Tabela where Codigo = 4000000"), 0);
  // Flags are written in every mode.
  EXPECT_EQ(stores.queryInt(banco, "select Flag1 from N_Promocao where Produto = 4000000"), 2);
}

TEST_F(RunTest, TableMarksDeleteOrWriteTheProductsTableRows) {
  gravarMapa(stores, true);
  const std::string banco = stores.mainStorePath();
  produto(stores, banco, 3000000, 3000000, "NR", {9, 10, 11, 12, 13, 14});
  produto(stores, banco, 5000000, 3000000, "50", {9, 10, 11, 12, 13, 14});
  produto(stores, banco, 4000000, 4000000, "NR", {9, 10, 11, 12, 13, 14});
  stores.execute(banco, "insert into Tabela (Codigo, Promocao, CodRef) values (4000000, '70000', 4000000)");
  testsupport::MainWindow b(stores);
  Opcoes o = Opcoes::precos();
  o.editar = [](TFrmLote& lote) {
    // Rows: 3000000, 5000000 (its variant, marked "S" by the map), 4000000.
    editCell(lote, 0, "Tabela", "S");
    editCell(lote, 2, "Tabela", "N");
  };
  const Revisao r = rodar(b,
                          importando(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"F", num(100)}, {"H", num(50)}},
                                         {{"A", num(4000000)}, {"B", txt("BRAVON")}, {"C", num(1)}}}),
                          o);
  EXPECT_EQ(r.linhas, 3);
  const auto t50 = stores.queryRow(banco, "select * from Tabela where Codigo = 5000000");
  EXPECT_EQ(t50.asString("Promocao"), "50000");
  EXPECT_EQ(t50.asString("Titulo"), "CALCULO EM LOTE");
  EXPECT_EQ(t50.asString("Loja"), "PELUNDA");
  EXPECT_EQ(t50.asInt("CodRef"), 3000000);
  EXPECT_EQ(stores.queryString(banco, "select Promocao from Tabela where Codigo = 3000000"), "INDICAR");
  EXPECT_EQ(stores.queryInt(banco, "select count(*) from Tabela where Codigo = 4000000"), 0);
  // 5000000 by the 50 000 rule: x * 0,97, x, x / 0,985, that / 0,985.
  EXPECT_EQ(precosDe(stores, banco, 5000000), (Precos{48.50, 50, 50.76, 51.53, 51.53, 54.11}));
}

TEST_F(RunTest, FlagsOnlyMarksTheRowsWithFlagsSaved) {
  const std::string banco = stores.mainStorePath();
  dataset::Table t(dataset::batchListFields());
  for (int codigo : {schema::demo::kWalkThrough, schema::demo::kPneu}) {
    t.append();
    t.field("Codigo").setInteger(codigo);
    t.field("Empresa").setString("BRAVON");
    t.field("ABC").setString(codigo == schema::demo::kPneu ? "-" : "B");
    if (codigo != schema::demo::kPneu) {
      t.field("Flag1").setString("1");
      t.field("Flag2").setString("22");
    }
    t.post();
  }
  testsupport::MainWindow b(stores);
  std::filesystem::create_directories(b.listFolder());
  dataset::writeListFile(b.listFolder() / "flags.xml", t);
  const Precos antes = precosDe(stores, banco, schema::demo::kWalkThrough);
  const Revisao r = rodar(b, [&](TFrmLote& lote) {
    b.dialogs().queue(Reply::ofText((b.listFolder() / "flags.xml").string()));
    testsupport::clickButton(lote, "Button4");
    testsupport::clickButton(lote, "Button1111");  // enables "Executar"
  });
  EXPECT_EQ(r.calculado, (std::map<std::string, std::string>{{std::to_string(schema::demo::kWalkThrough), "SIM"},
                                                             {std::to_string(schema::demo::kPneu), "NÃO"}}));
  const auto f = stores.queryRow(banco, "select * from N_Promocao where Produto = " +
                                            std::to_string(schema::demo::kWalkThrough));
  EXPECT_EQ(f.asInt("Flag1"), 1);
  EXPECT_EQ(f.asInt("Flag2"), 22);
  EXPECT_EQ(f.asString("Flag_Abc"), "B");
  EXPECT_EQ(precosDe(stores, banco, schema::demo::kWalkThrough), antes);
}

TEST_F(RunTest, CalculationModeSavesNoRowWithoutPriceOrWithoutMarginUnlessAllowed) {
  const std::string banco = stores.mainStorePath();
  produto(stores, banco, 4100000, 4100000, "NR", {0, 0, 0, 0, 0, 0});
  // Without an earlier calculation the purchase inputs are 0, so any price
  // leaves a margin; with the walk-through product's earlier purchase a
  // price of 0,50 leaves none.
  const int comLucro = schema::demo::kPneu, semLucro = schema::demo::kWalkThrough;
  auto lista = [&](TFrmLote& lote) {
    typeCode(lote, 4100000);
    typeCode(lote, comLucro);
    typeCode(lote, semLucro);
    editCell(lote, 2, "NovoPreco2", "0,50");
  };
  for (bool permitir : {false, true}) {
    testsupport::MainWindow b(stores);
    Opcoes o;
    o.lucroNegativo = permitir;
    const Revisao r = rodar(b, lista, o);
    EXPECT_EQ(r.calculado.at("4100000"), "NÃO");
    EXPECT_EQ(r.calculado.at(std::to_string(comLucro)), "SIM");
    EXPECT_EQ(r.calculado.at(std::to_string(semLucro)), permitir ? "SIM" : "NÃO") << r.lucro.at(std::to_string(semLucro));
    EXPECT_EQ(b.shownTexts()[0], "Deseja calcular todos os 3 itens?");
    EXPECT_EQ(stores.queryDouble(banco, "select Bravon2 from Produtos where Codigo = " + std::to_string(semLucro)) ==
                  0.50,
              permitir);
  }
  EXPECT_EQ(stores.queryInt(banco, "select count(*) from Calculo where Codigo = 4100000"), 0);
}

TEST_F(RunTest, NoRunWithoutExecutarOrYesOrForAnotherStore) {
  const std::string banco = stores.mainStorePath();
  const int codigo = schema::demo::kWalkThrough;
  const Precos antes = precosDe(stores, banco, codigo);
  {  // "No" to the question.
    testsupport::MainWindow b(stores);
    Opcoes o;
    o.resposta = MsgButton::No;
    const Revisao r = rodar(b, [&](TFrmLote& lote) { typeCode(lote, codigo); }, o);
    EXPECT_EQ(r.linhas, -1);
    EXPECT_EQ(b.dialogs().shown().back().defaultButton, MsgButton::No);
  }
  {  // A list of another store.
    testsupport::MainWindow b(stores);
    const Revisao r = rodar(b, [&](TFrmLote& lote) {
      typeCode(lote, codigo);
      lote.csDados.first();
      lote.csDados.edit();
      lote.csDados.field("Empresa").setString("ROLDAMIR");
      lote.csDados.post();
    });
    EXPECT_EQ(r.linhas, -1);
    EXPECT_EQ(b.shownTexts().back(), "Cálculo não realizado.");
  }
  {  // The list window closed by its close box.
    testsupport::MainWindow b(stores);
    b.onModal([&](ui::Form& f) { typeCode(dynamic_cast<TFrmLote&>(f), codigo); });
    b.clickAutomatico();
    EXPECT_EQ(b.modalForms(), std::vector<std::string>{"FrmLote"});
    EXPECT_FALSE(workspace::state().EmLote);
  }
  EXPECT_EQ(precosDe(stores, banco, codigo), antes);
  EXPECT_TRUE(batch::lastUndoFile().empty());
}

TEST_F(RunTest, AnErrorStopsTheRunAtItsRowWithoutReviewAndClearsTheFlags) {
  gravarMapa(stores, true);
  const std::string banco = stores.mainStorePath();
  produto(stores, banco, 3000000, 3000000, "NR", {9, 10, 11, 12, 13, 14});
  produto(stores, banco, 5000000, 3000000, "50", {9, 10, 11, 12, 13, 14});
  testsupport::MainWindow b(stores);
  const Revisao r = rodar(
      b, importando(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"F", num(100)}, {"H", num(50)}, {"J", txt("dez")}}}),
      Opcoes::precos());
  EXPECT_EQ(r.linhas, -1);
  EXPECT_NE(b.shownTexts().back().find("Linha 2 da lista, código 5000000: 'dez' is not a valid integer value"),
            std::string::npos)
      << b.shownTexts().back();
  EXPECT_FALSE(workspace::state().EmLote);
  EXPECT_FALSE(workspace::state().SemConfirmacao);
  EXPECT_FALSE(b.w().eRodape->checked());
  // The row before the failing one was written.
  EXPECT_EQ(precosDe(stores, banco, 3000000)[1], 100);
  EXPECT_EQ(precosDe(stores, banco, 5000000)[1], 10);
}

// A database error names the list row and the code it stopped at; what
// the rows before wrote is in the undo file, which is whole.
TEST_F(RunTest, ADatabaseErrorNamesTheRowAndTheCodeAndTheUndoFileKeepsTheRowsBefore) {
  gravarMapa(stores, true);
  const std::string banco = stores.mainStorePath();
  produto(stores, banco, 3000000, 3000000, "NR", {9, 10, 11, 12, 13, 14});
  produto(stores, banco, 5000000, 3000000, "50", {9, 10, 11, 12, 13, 14});
  stores.execute(banco, "create exception e_recusado 'preço recusado pelo ERP'");
  stores.execute(banco, "grant usage on exception e_recusado to public");
  stores.execute(banco,
                 "create trigger produtos_recusa for produtos before update as begin "
                 "if (new.codigo = 5000000) then exception e_recusado; end");
  testsupport::MainWindow b(stores);
  const Revisao r = rodar(
      b, importando(b, {{{"A", num(3000000)}, {"B", txt("BRAVON")}, {"F", num(100)}, {"H", num(50)}}}),
      Opcoes::precos());
  EXPECT_EQ(r.linhas, -1);
  const std::string texto = b.shownTexts().back();
  EXPECT_NE(texto.find("Linha 2 da lista, código 5000000: "), std::string::npos) << texto;
  EXPECT_NE(texto.find("preço recusado pelo ERP"), std::string::npos) << texto;
  EXPECT_EQ(precosDe(stores, banco, 3000000)[1], 100);
  ASSERT_FALSE(batch::lastUndoFile().empty());
  const std::string desfazer = textOf(batch::lastUndoFile());
  EXPECT_NE(desfazer.find("LINHA\t1\t3000000\nMUDA\tPRODUTOS\t3000000\t"), std::string::npos) << desfazer;
  EXPECT_NE(desfazer.find("\nFIM\t"), std::string::npos);
}

TEST_F(RunTest, EscInTheMainWindowAsksToStopInsteadOfClearingTheRowAndNoGoesOn) {
  const std::string banco = stores.mainStorePath();
  const auto codigos = stores.query(banco, "select first 3 Codigo from Produtos where Codigo < 5000000 order by Codigo");
  testsupport::MainWindow b(stores);
  bool pedido = false;
  b.frontEnd().onProcessMessages = [&] {
    if (pedido || b.w().Label8->caption().find("registro 2/3") == std::string::npos) return;
    pedido = true;
    b.dialogs().queue(MsgButton::No);
    ui::runEvent([&] { b.w().pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
  };
  const Revisao r = rodar(b, [&](TFrmLote& lote) {
    for (const auto& c : codigos) typeCode(lote, c.asInt("Codigo"));
  });
  EXPECT_TRUE(pedido);
  EXPECT_EQ(r.linhas, 3);
  for (const auto& [codigo, calculado] : r.calculado) EXPECT_EQ(calculado, "SIM") << codigo;
  const ui::ShownDialog& pergunta = b.dialogs().shown()[1];
  EXPECT_EQ(pergunta.text, batch::TFrmProgressoLote::kPergunta);
  EXPECT_EQ(pergunta.defaultButton, MsgButton::No);
}

TEST_F(RunTest, PararEndsTheRunAfterTheCurrentRowAndShowsTheRowsDone) {
  const std::string banco = stores.mainStorePath();
  const auto codigos = stores.query(banco, "select first 5 Codigo from Produtos where Codigo < 5000000 order by Codigo");
  testsupport::MainWindow b(stores);
  bool pedido = false;
  b.frontEnd().onProcessMessages = [&] {
    if (pedido || b.w().Label8->caption().find("registro 2/5") == std::string::npos) return;
    pedido = true;
    auto* progresso = dynamic_cast<batch::TFrmProgressoLote*>(b.frontEnd().activeForm());
    ASSERT_NE(progresso, nullptr);
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(*progresso, "btParar");
  };
  const Revisao r = rodar(b, [&](TFrmLote& lote) {
    for (const auto& c : codigos) typeCode(lote, c.asInt("Codigo"));
  });
  EXPECT_TRUE(pedido);
  EXPECT_EQ(r.linhas, 2);
  EXPECT_EQ(dataset::readListFile(b.listFolder() / "CalcTemp.xml").recordCount(), 2);
  EXPECT_NE(std::find(b.shownTexts().begin(), b.shownTexts().end(), batch::TFrmProgressoLote::kPergunta),
            b.shownTexts().end());
  EXPECT_EQ(stores.queryInt(banco, "select count(*) from Calculo where Codigo = " +
                                       std::to_string(codigos[2].asInt("Codigo")) + " and Data = current_date"),
            0);
}

}  // namespace
}  // namespace batchtest
