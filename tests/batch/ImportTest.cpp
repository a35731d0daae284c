// The spreadsheet import from real .xlsx and .xls files through the column
// map dialog, as a person runs it from the list window.
#include <gtest/gtest.h>

#include <fstream>

#include "ListWindowSteps.h"
#include "Sheets.h"
#include "batch/TFormConfig.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "workspace/ProcessState.h"

namespace batchtest {
namespace {

using batch::TFormConfig;
using batch::TFrmLote;
using ui::Reply;

constexpr int kRef = schema::demo::kWalkThrough;  // table products in all five families
constexpr int kVariante50 = 5234567;
constexpr int kOutra = schema::demo::kPneu;

// The map of these tests: code A, store B, flag 1 C, flag 2 D, ABC E; the
// normal price 2 in F; the 50 000 table's price 2 in H, its S/N mark in I
// and its quantity in J, each only when a case asks for it.
struct Mapa {
  bool normal = true;
  bool tabela50 = false;
  bool abc = true;
  bool semArquivo = false;
};

void gravarMapa(const testsupport::StoreFixture& stores, const Mapa& m) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  ini.writeInteger("LINHA", "Cabecalho", 1);
  ini.writeInteger("ABA", "Aba", 1);
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("COLUNA", "Flag1", "C");
  ini.writeString("COLUNA", "Flag2", "D");
  ini.writeString("COLUNA", "ABC", m.abc ? "E" : "");
  ini.writeString("NORMAL", "Preco2", m.normal ? "F" : "");
  ini.writeBool("NORMAL", "RegraPrecoCalculo", false);
  ini.writeString("50000", "Preco2", m.tabela50 ? "H" : "");
  ini.writeString("50000", "EntraSaiTabela", m.tabela50 ? "I" : "");
  ini.writeString("50000", "Quantidade", m.tabela50 ? "J" : "");
  ini.writeBool("50000", "RegraPrecoCalculo", true);
}

struct Importado {
  std::vector<std::string> linhas;  // "codigo codref novo2 tabela abc flag1 qtd"
  std::vector<std::string> caixas;  // texts of the message boxes
  bool executar = false;
};

class ImportTest : public testsupport::StoreTest {
 protected:
  // Opens the list window, imports `arquivo` confirming the column map as it
  // stands, reads the list and leaves with "Fechar".
  Importado importar(testsupport::MainWindow& b, const std::filesystem::path& arquivo,
                     const std::function<void(TFrmLote&)>& antes = {}) {
    Importado r;
    b.onModal([&](ui::Form& f) {
      auto& lote = dynamic_cast<TFrmLote&>(f);
      if (antes) antes(lote);
      b.onModal([&](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
      b.dialogs().queue(Reply::ofText(arquivo.string()));
      testsupport::clickButton(lote, "Button1");
      for (int i = 0; i < lote.csDados.recordCount(); ++i) {
        std::string l;
        for (const char* campo : {"Codigo", "CodRef", "NovoPreco2", "Tabela", "ABC", "Flag1", "Quantidade"})
          l += (l.empty() ? "" : " ") + std::string(cell(lote, i, campo).empty() ? "_" : cell(lote, i, campo));
        r.linhas.push_back(l);
      }
      r.executar = lote.btCalcular->enabled();
      testsupport::clickButton(lote, "btFechar");
    });
    b.clickAutomatico();
    for (const ui::ShownDialog& d : b.dialogs().shown())
      if (d.kind == ui::DialogKind::MessageBox) r.caixas.push_back(d.text);
    return r;
  }
};

const std::string kRefTexto = std::to_string(kRef);
const std::string kVarTexto = std::to_string(kVariante50);

struct ImportCase {
  const char* nome;
  Mapa mapa;
  std::vector<Linha> planilha;
  std::vector<std::string> linhas;
  std::vector<std::string> caixas;
};

class ImportCases : public ImportTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCases, GivesTheRowsAndMessagesOfTheSheet) {
  const ImportCase& c = GetParam();
  gravarMapa(stores, c.mapa);
  for (const char* formato : {"xlsx", "xls"}) {
    testsupport::MainWindow b(stores);
    const auto arquivo = stores.folder() / (std::string("lista.") + formato);
    if (std::string(formato) == "xlsx")
      gravarXlsx(arquivo, c.planilha);
    else
      gravarXls(arquivo, c.planilha);
    const Importado r = importar(b, arquivo);
    EXPECT_EQ(r.linhas, c.linhas) << c.nome << " " << formato;
    EXPECT_EQ(r.caixas, c.caixas) << c.nome << " " << formato;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, ImportCases,
    testing::Values(
        ImportCase{"the 50 000 variant gets a row, its reference product none",
                   Mapa{false, true},
                   {{{"A", num(kRef)}, {"B", txt("bravon ")}, {"H", num(99.9)}, {"I", txt("n")}}},
                   {kVarTexto + " " + kRefTexto + " 99,90 S - _ _"},
                   {}},
        ImportCase{"a price of 0 or an empty text is no price",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(0)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", txt("")}, {"E", txt("")}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", txt("12,5")}}},
                   {kRefTexto + " " + kRefTexto + " 12,50 _ _ _ _"},
                   {}},
        ImportCase{"a point as decimal separator stops the import, earlier rows stay",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}, {"E", txt("A")}},
                    {{"A", num(kOutra)}, {"B", txt("BRAVON")}, {"F", txt("12.5")}},
                    {{"A", num(kOutra)}, {"B", txt("BRAVON")}, {"F", num(11)}}},
                   {kRefTexto + " " + kRefTexto + " 10,00 _ A _ _"},
                   {"Erro: '12.5' is not a valid floating point value"}},
        ImportCase{"empty flag and ABC cells give empty texts, not the no-flags mark",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}},
                   {kRefTexto + " " + kRefTexto + " 10,00 _ _ _ _"},
                   {}},
        ImportCase{"the first empty code ends the import; lines of other stores are skipped",
                   Mapa{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", num(3)}},
                    {{"A", num(kOutra)}, {"B", txt("ROLDAMIR")}, {"C", num(4)}},
                    {},
                    {{"A", num(kOutra)}, {"B", txt("BRAVON")}, {"C", num(5)}}},
                   {kRefTexto + " " + kRefTexto + " 0,00 _ _ 3 _"},
                   {}},
        ImportCase{"two lines of one reference give two rows per product",
                   Mapa{true, true, false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}, {"H", num(9)}, {"J", num(12)}},
                    {{"A", txt("1234567")}, {"B", txt("BRAVON")}, {"F", num(20)}, {"H", num(19)}}},
                   {kRefTexto + " " + kRefTexto + " 10,00 _ - _ _", kVarTexto + " " + kRefTexto + " 9,00 S - _ 12",
                    kRefTexto + " " + kRefTexto + " 20,00 _ - _ _", kVarTexto + " " + kRefTexto + " 19,00 S - _ _"},
                   {}},
        ImportCase{"an unknown reference is reported and the import goes on",
                   Mapa{},
                   {{{"A", num(1999998)}, {"B", txt("BRAVON")}, {"F", num(10)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}},
                   {kRefTexto + " " + kRefTexto + " 10,00 _ _ _ _"},
                   {"Código 1999998 não encontrado"}},
        ImportCase{"an error value in a price cell stops the import",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", err("#N/A")}}},
                   {},
                   {"Erro: A célula F2 contém o erro #N/A"}},
        ImportCase{"a flag longer than its field is refused, not cut; the rows before stay",
                   Mapa{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", num(3)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", txt("1234")}}},
                   {kRefTexto + " " + kRefTexto + " 0,00 _ _ 3 _"},
                   {"Erro: Na planilha \"Lista\", coluna C, linha 3, o texto \"1234\" tem 4 caracteres, mais do que "
                    "os 3 que o campo Flag1 da lista guarda."}},
        ImportCase{"an ABC class longer than one character is refused",
                   Mapa{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"E", txt("A; DROP TABLE CALCULO")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna E, linha 2, o texto \"A; DROP TABLE CALCULO\" tem 21 "
                    "caracteres, mais do que os 1 que o campo ABC da lista guarda."}},
        ImportCase{"a flag that is not a whole number is refused",
                   Mapa{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"D", txt("S")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna D, linha 2, o valor \"S\" não serve para o Flag2: um flag "
                    "é um número inteiro (de -2147483648 a 2147483647)."}},
        ImportCase{"blanks in a flag are no whole number",
                   Mapa{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", txt("   ")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna C, linha 2, o valor \"   \" não serve para o Flag1: um "
                    "flag é um número inteiro (de -2147483648 a 2147483647)."}},
        ImportCase{"a date in a price column is refused",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", data(46387)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna F, linha 2, a célula está formatada como data (número de "
                    "série 46387), não como um preço: formate-a como número."}},
        ImportCase{"a percentage in a price column is refused",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", porcento(0.15)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna F, linha 2, a célula está formatada como porcentagem "
                    "(valor 0,15), não como um preço: formate-a como número."}},
        ImportCase{"a price beyond what the prices can hold is refused",
                   Mapa{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(1e308)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna F, linha 2, o preço 1E308 é grande demais: os preços "
                    "precisam ficar abaixo de 10.000.000.000.000."}},
        ImportCase{"a price whose rule-derived prices cannot be held is refused",
                   Mapa{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9.99e12)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna H, linha 2, o preço 9990000000000 é grande demais para os "
                    "preços que a regra calcula dele: os preços precisam ficar abaixo de 10.000.000.000.000."}},
        ImportCase{"a quantity and a table mark longer than their fields are refused",
                   Mapa{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", txt("1234567")}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"I", txt("SIM")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna J, linha 2, o texto \"1234567\" tem 7 caracteres, mais do "
                    "que os 6 que o campo Quantidade da lista guarda."}}),
    [](const testing::TestParamInfo<ImportCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(ImportTest, AFileThatIsNoWorkbookOrASheetThatIsMissingLeavesTheListAsItWas) {
  gravarMapa(stores, Mapa{});
  const auto texto = stores.folder() / "nada.xlsx";
  std::ofstream(texto) << "Codigo;Empresa\n1234567;BRAVON\n";
  const auto umaAba = stores.folder() / "uma.xlsx";
  gravarXlsx(umaAba, {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}});
  for (const auto& [arquivo, aba] : {std::pair{texto, 1}, std::pair{umaAba, 3}}) {
    platform::IniFile((stores.folder() / "config_columns.ini").string()).writeInteger("ABA", "Aba", aba);
    testsupport::MainWindow b(stores);
    const Importado r = importar(b, arquivo, [&](TFrmLote& lote) { typeCode(lote, kOutra); });
    EXPECT_EQ(r.linhas, std::vector<std::string>{std::to_string(kOutra) + " _ _ _ - _ _"}) << arquivo;
    ASSERT_EQ(r.caixas.size(), 1u);
    EXPECT_NE(r.caixas[0].find(arquivo.filename().string()), std::string::npos) << r.caixas[0];
  }
}

TEST_F(ImportTest, WithoutAColumnFileTheDialogShowsZerosAndIndividualAndTheSheetZeroFails) {
  testsupport::MainWindow b(stores);
  const auto arquivo = stores.folder() / "uma.xlsx";
  gravarXlsx(arquivo, {{{"A", num(kRef)}, {"B", txt("BRAVON")}}});
  b.onModal([&](ui::Form& f) {
    auto& lote = dynamic_cast<TFrmLote&>(f);
    typeCode(lote, kOutra);
    b.onModal([&](ui::Form& c) {
      auto& config = dynamic_cast<TFormConfig&>(c);
      EXPECT_EQ(config.eLinhaCabecalho->text(), "0");
      EXPECT_EQ(config.eNumeroAba->text(), "0");
      for (const auto& coluna : config.colunas) EXPECT_EQ(coluna.cbRegra->text(), "Individual");
      testsupport::clickButton(config, "btOk");
    });
    b.dialogs().queue(Reply::ofText(arquivo.string()));
    testsupport::clickButton(lote, "Button1");
    EXPECT_EQ(lote.csDados.recordCount(), 1);
    testsupport::clickButton(lote, "btFechar");
  });
  b.clickAutomatico();
  const platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  EXPECT_EQ(ini.readString("LINHA", "Cabecalho", "?"), "0");
  EXPECT_EQ(ini.readString("ABA", "Aba", "?"), "0");
  EXPECT_EQ(ini.readString("70000", "RegraPrecoCalculo", "?"), "0");
  EXPECT_EQ(ini.readString("90000", "EntraSaiTabela", "?"), "");
  EXPECT_FALSE(ini.valueExists("NORMAL", "Quantidade"));
  EXPECT_FALSE(ini.valueExists("90000", "Quantidade"));
}

TEST_F(ImportTest, EscCancelsTheDialogAndABadHeaderRowStillConfirmsIt) {
  gravarMapa(stores, Mapa{});
  const auto arquivo = stores.folder() / "lista.xlsx";
  gravarXlsx(arquivo, {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}});
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& lote = dynamic_cast<TFrmLote&>(f);
    typeCode(lote, kOutra);
    // Esc in a letter field cancels: nothing else happens.
    b.onNextModal([](ui::Form& c) {
      auto& config = dynamic_cast<TFormConfig&>(c);
      ui::runEvent([&] { config.eFlag[2]->setFocus(); });
      ui::runEvent([&] { config.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
    });
    testsupport::clickButton(lote, "Button1");
    EXPECT_EQ(lote.csDados.recordCount(), 1);
    // "1.5" is typed (the point is let through), Enter walks on, "Ok".
    b.onNextModal([](ui::Form& c) {
      auto& config = dynamic_cast<TFormConfig&>(c);
      ui::runEvent([&] {
        config.eLinhaCabecalho->setFocus();
        config.eLinhaCabecalho->selectAll();
        config.typeText("1x.5");
      });
      EXPECT_EQ(config.eLinhaCabecalho->text(), "1.5");
      ui::runEvent([&] { config.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
      EXPECT_EQ(config.focused(), config.eNumeroAba);
      testsupport::clickButton(config, "btOk");
    });
    b.dialogs().queue(Reply::ofText(arquivo.string()));
    testsupport::clickButton(lote, "Button1");
    // The map kept the old header row, so the import went on from row 2.
    EXPECT_EQ(lote.csDados.recordCount(), 1);
    EXPECT_EQ(cell(lote, 0, "Codigo"), kRefTexto);
    testsupport::clickButton(lote, "btFechar");
  });
  b.clickAutomatico();
  const auto textos = b.shownTexts();
  ASSERT_GE(textos.size(), 1u);
  EXPECT_NE(textos[0].find("'1.5' is not a valid integer value"), std::string::npos) << textos[0];
  EXPECT_EQ(platform::IniFile((stores.folder() / "config_columns.ini").string()).readString("LINHA", "Cabecalho", ""),
            "1");
}

TEST_F(ImportTest, TheCalculationRuleEmptiesAndLocksFiveLevelsAndLimparEmptiesAColumn) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  for (int i = 1; i <= 6; ++i) ini.writeString("70000", "Preco" + std::to_string(i), "K");
  ini.writeString("70000", "Quantidade", "L");
  ini.writeString("70000", "EntraSaiTabela", "");
  TFormConfig config((stores.folder() / "config_columns.ini").string());
  batch::MapaColunas mapa;
  batch::LerColunas(mapa, (stores.folder() / "config_columns.ini").string());
  EXPECT_EQ(mapa.LinhaCabecalho, 1);  // a missing key reads 1
  config.Preencher(mapa);
  auto& c70 = config.coluna(batch::Secao::T70000);
  EXPECT_EQ(c70.cbRegra->text(), "Cálculo");
  EXPECT_EQ(c70.ePreco[1]->text(), "K");
  EXPECT_TRUE(c70.ePreco[1]->enabled());
  for (int i : {0, 2, 3, 4, 5}) {
    EXPECT_EQ(c70.ePreco[i]->text(), "") << i;
    EXPECT_FALSE(c70.ePreco[i]->enabled()) << i;
  }
  EXPECT_TRUE(c70.chTabela->checked());  // prices and no S/N letter
  c70.cbRegra->select(1);
  EXPECT_TRUE(c70.ePreco[0]->enabled());
  config.Limpar(c70);
  EXPECT_EQ(c70.ePreco[1]->text(), "");
  EXPECT_EQ(c70.eQuantidade->text(), "");
  EXPECT_FALSE(c70.chTabela->checked());
}

TEST_F(ImportTest, AMapWithPricesEnablesNaoCalcularWhichLocksNegativeMargins) {
  gravarMapa(stores, Mapa{});
  const auto arquivo = stores.folder() / "lista.xlsx";
  gravarXlsx(arquivo, {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}});
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& lote = dynamic_cast<TFrmLote&>(f);
    EXPECT_FALSE(lote.eNaoCalcular->enabled());
    b.onModal([&](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
    b.dialogs().queue(Reply::ofText(arquivo.string()));
    testsupport::clickButton(lote, "Button1");
    EXPECT_TRUE(workspace::state().LoteCalcular);
    EXPECT_EQ(workspace::state().UltimaPlanilha, arquivo.string());
    EXPECT_TRUE(lote.eNaoCalcular->enabled());
    ui::runEvent([&] { lote.eNaoCalcular->click(); });
    EXPECT_FALSE(lote.eLucroNegativo->enabled());
    ui::runEvent([&] { lote.eLucroNegativo->click(); });
    EXPECT_FALSE(lote.eLucroNegativo->checked());
    ui::runEvent([&] { lote.eNaoCalcular->click(); });
    EXPECT_TRUE(lote.eLucroNegativo->enabled());
    testsupport::clickButton(lote, "btFechar");
  });
  b.clickAutomatico();
}

}  // namespace
}  // namespace batchtest
