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

// The sheets also write this code as the text "1234567" in one case and expect the same product,
// so the demo catalogue's value and that text have to stay equal.
constexpr int kRef = schema::demo::kWalkThrough;  // table products in all five families
// The 50 000 table's product that belongs to kRef. A price in column H makes a row with this code
// and with kRef as its CodRef, as in "5234567 1234567 99,90 S - _ _".
constexpr int kVariant50 = 5234567;
constexpr int kOther = schema::demo::kTyre;

// The map of these tests: code A, store B, flag 1 C, flag 2 D, ABC E; the
// normal price 2 in F; the 50 000 table's price 2 in H, its S/N mark in I
// and its quantity in J, each only when a case asks for it.
struct Map {
  // Cases fill this struct by position: Map{false, true} means no normal price but the 50 000
  // columns on. A field put in between would silently change the meaning of the cases below.
  bool normal = true;
  bool table50 = false;
  bool abc = true;
  bool withoutFile = false;
};

// Writes the whole column map to config_columns.ini, the file the dialog reads when it opens, so
// it has to run before the import is started. A column that is off is written as an empty letter,
// not left out, because an absent key can read as a default.
void writeMap(const testsupport::StoreFixture& stores, const Map& m) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  // With the header on row 1 the first Linha of a case lies on row 2, which is why an error in it
  // is expected as "linha 2".
  ini.writeInteger("LINHA", "Cabecalho", 1);
  ini.writeInteger("ABA", "Aba", 1);
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("COLUNA", "Flag1", "C");
  ini.writeString("COLUNA", "Flag2", "D");
  // With the letter E an empty cell gives the normal product's row an empty ABC ("_" in the
  // expected lines); without a letter that row gets "-", the same mark a typed code gets.
  ini.writeString("COLUNA", "ABC", m.abc ? "E" : "");
  ini.writeString("NORMAL", "Preco2", m.normal ? "F" : "");
  ini.writeBool("NORMAL", "RegraPrecoCalculo", false);
  // The three letters of the 50 000 table go on and off together. In the cases below its row has
  // Tabela "S" as soon as H holds a price, both with an empty mark and with "n" in column I.
  ini.writeString("50000", "Preco2", m.table50 ? "H" : "");
  ini.writeString("50000", "EntraSaiTabela", m.table50 ? "I" : "");
  ini.writeString("50000", "Quantidade", m.table50 ? "J" : "");
  // With the calculation rule on, the other prices are derived from price 2. This is how 9.99e12
  // in column H is refused: it is below the limit of 10.000.000.000.000 itself, but prices
  // calculated from it are not.
  ini.writeBool("50000", "RegraPrecoCalculo", true);
}

// What one import left behind, copied out while the list window is still open, so that a test can
// compare it after the window is gone.
struct Imported {
  // An empty field is written as "_", so a line always has seven parts and a missing value cannot
  // shift the ones after it.
  std::vector<std::string> lines;  // "codigo codref novo2 tabela abc flag1 qtd"
  std::vector<std::string> boxes;  // texts of the message boxes
  bool run = false;
};

// Adds to the store fixture the one path these tests share: main window, list window, column map
// dialog, file choice, list. The windows are modal, so each step is handed over as a handler
// before the click that opens its window.
class ImportTest : public testsupport::StoreTest {
 protected:
  // Opens the list window, imports `arquivo` confirming the column map as it
  // stands, reads the list and leaves with "Fechar".
  Imported importar(testsupport::MainWindow& b, const std::filesystem::path& filePath,
                     const std::function<void(TFrmLote&)>& antes = {}) {
    Imported r;
    // This handler runs inside clickAutomatic below, when the list window opens. It fills r by
    // reference, so r is complete only once that call has returned.
    b.onModal([&](ui::Form& f) {
      auto& batchWindow = dynamic_cast<TFrmLote&>(f);
      // `antes` runs before the import and lets a test put rows in the list, to see whether they
      // outlive it.
      if (antes) antes(batchWindow);
      // The dialog's handler and the file answer have to be in place before Button1 is clicked,
      // since that one click opens the column map, then asks for the file, and comes back only
      // when the import has ended or stopped.
      b.onModal([&](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
      b.dialogs().queue(Reply::ofText(filePath.string()));
      testsupport::clickButton(batchWindow, "Button1");
      // Reads whatever the list holds now. After an import that stopped halfway these are the rows
      // of the lines before the error.
      for (int i = 0; i < batchWindow.csDados.recordCount(); ++i) {
        std::string l;
        // The order of these names is the order of the parts in an expected line: code, reference,
        // new price 2, table mark, ABC, flag 1, quantity. Changing it means rewriting the expected
        // lines of the cases.
        for (const char* fieldName : {"Codigo", "CodRef", "NovoPreco2", "Tabela", "ABC", "Flag1", "Quantidade"})
          l += (l.empty() ? "" : " ") + std::string(cell(batchWindow, i, fieldName).empty() ? "_" : cell(batchWindow, i, fieldName));
        r.lines.push_back(l);
      }
      r.run = batchWindow.btCalcular->enabled();
      // The list window has to be closed here, or the modal run started by clickAutomatic would
      // not end.
      testsupport::clickButton(batchWindow, "btFechar");
    });
    b.clickAutomatic();
    // The file question is recorded among the shown dialogs too, so only message boxes are kept.
    // The texts stay in the order in which they appeared.
    for (const ui::ShownDialog& d : b.dialogs().shown())
      if (d.kind == ui::DialogKind::MessageBox) r.boxes.push_back(d.text);
    return r;
  }
};

const std::string kRefText = std::to_string(kRef);
const std::string kVarText = std::to_string(kVariant50);

// One sheet with its map and the exact outcome. Both vectors are compared whole, so a row or a
// message too many fails a case just as a missing one does.
struct ImportCase {
  // Printed when a check fails. It cannot serve as the test's name, because googletest takes only
  // letters, digits and underscores there; the suite names its cases by index instead.
  const char* nome;
  Map map;
  // A Linha lists only the cells that are filled; {} stands for an empty line, which still takes
  // up its row number.
  std::vector<Linha> sheet;
  std::vector<std::string> lines;
  // An empty list states that the import must end without any message box.
  std::vector<std::string> boxes;
};

// TEST_P needs a fixture with a parameter, while the TEST_F tests below use ImportTest without
// one, hence the separate class.
class ImportCases : public ImportTest, public testing::WithParamInterface<ImportCase> {};

// Runs each case through an .xlsx and an .xls file with the same cells and expects identical rows
// and messages, so both readers have to agree down to the wording of a number such as 1E308 or
// 1234567,5.
TEST_P(ImportCases, GivesTheRowsAndMessagesOfTheSheet) {
  const ImportCase& c = GetParam();
  writeMap(stores, c.map);
  for (const char* format : {"xlsx", "xls"}) {
    // Each format gets its own main window. The rows and boxes are compared whole, so anything
    // carried over from the .xlsx round would fail the .xls round.
    testsupport::MainWindow b(stores);
    const auto filePath = stores.folder() / (std::string("lista.") + format);
    // Converted to std::string because == between two char pointers compares addresses, not text.
    if (std::string(format) == "xlsx")
      saveXlsx(filePath, c.sheet);
    else
      saveXls(filePath, c.sheet);
    const Imported r = importar(b, filePath);
    // EXPECT rather than ASSERT: when .xlsx fails, the .xls result is still checked and reported,
    // which shows whether one reader or the shared import is at fault.
    EXPECT_EQ(r.lines, c.lines) << c.nome << " " << format;
    EXPECT_EQ(r.boxes, c.boxes) << c.nome << " " << format;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, ImportCases,
    testing::Values(
        ImportCase{"the 50 000 variant gets a row, its reference product none",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("bravon ")}, {"H", num(99.9)}, {"I", txt("n")}}},
                   {kVarText + " " + kRefText + " 99,90 S - _ _"},
                   {}},
        ImportCase{"a price of 0 or an empty text is no price",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(0)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", txt("")}, {"E", txt("")}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", txt("12,5")}}},
                   {kRefText + " " + kRefText + " 12,50 _ _ _ _"},
                   {}},
        ImportCase{"a point as decimal separator stops the import, earlier rows stay",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}, {"E", txt("A")}},
                    {{"A", num(kOther)}, {"B", txt("BRAVON")}, {"F", txt("12.5")}},
                    {{"A", num(kOther)}, {"B", txt("BRAVON")}, {"F", num(11)}}},
                   {kRefText + " " + kRefText + " 10,00 _ A _ _"},
                   {"Erro: '12.5' não é um número válido"}},
        ImportCase{"empty flag and ABC cells give empty texts, not the no-flags mark",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}},
                   {kRefText + " " + kRefText + " 10,00 _ _ _ _"},
                   {}},
        ImportCase{"an empty code before the last line stops the import naming its line; lines of other stores "
                   "are skipped",
                   Map{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", num(3)}},
                    {{"A", num(kOther)}, {"B", txt("ROLDAMIR")}, {"C", num(4)}},
                    {},
                    {{"A", num(kOther)}, {"B", txt("BRAVON")}, {"C", num(5)}}},
                   {kRefText + " " + kRefText + " 0,00 _ _ 3 _"},
                   {"Erro: Na planilha \"Lista\", coluna A, linha 4, o código está vazio, mas há 1 linha depois "
                    "dela: preencha o código ou apague a linha (a importação parou aqui)."}},
        ImportCase{"an empty code with only empty lines after it ends the import",
                   Map{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", num(3)}}, {}, {}},
                   {kRefText + " " + kRefText + " 0,00 _ _ 3 _"},
                   {}},
        ImportCase{"a code with decimals is refused, not rounded",
                   Map{},
                   {{{"A", num(1234567.5)}, {"B", txt("BRAVON")}, {"F", num(10)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna A, linha 2, o código é o número 1234567,5, que não é "
                    "inteiro: um código é um número inteiro (sem casas decimais)."}},
        ImportCase{"a quantity that is a text is refused naming its cell",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", txt("abc")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna J, linha 2, a quantidade é o texto \"abc\": uma quantidade "
                    "é um número inteiro de 0 a 999999."}},
        ImportCase{"a quantity shown as a percentage is refused",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", percent(0.5)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna J, linha 2, a quantidade é uma porcentagem (valor 0,5): "
                    "uma quantidade é um número inteiro de 0 a 999999."}},
        ImportCase{"a quantity with decimals is refused",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", num(2.5)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna J, linha 2, a quantidade é o número 2,5, que não é "
                    "inteiro: uma quantidade é um número inteiro de 0 a 999999."}},
        ImportCase{"a quantity shown as a date is refused",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", data(45292)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna J, linha 2, a quantidade é uma data (número de série "
                    "45292): uma quantidade é um número inteiro de 0 a 999999."}},
        ImportCase{"a whole quantity is kept as its digits",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", num(3)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", txt(" 12 ")}}},
                   {kVarText + " " + kRefText + " 9,00 S - _ 3", kVarText + " " + kRefText + " 9,00 S - _ 12"},
                   {}},
        ImportCase{"two lines of one reference give two rows per product",
                   Map{true, true, false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}, {"H", num(9)}, {"J", num(12)}},
                    {{"A", txt("1234567")}, {"B", txt("BRAVON")}, {"F", num(20)}, {"H", num(19)}}},
                   {kRefText + " " + kRefText + " 10,00 _ - _ _", kVarText + " " + kRefText + " 9,00 S - _ 12",
                    kRefText + " " + kRefText + " 20,00 _ - _ _", kVarText + " " + kRefText + " 19,00 S - _ _"},
                   {}},
        ImportCase{"an unknown reference is reported and the import goes on",
                   Map{},
                   {{{"A", num(1999998)}, {"B", txt("BRAVON")}, {"F", num(10)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}},
                   {kRefText + " " + kRefText + " 10,00 _ _ _ _"},
                   {"Código 1999998 não encontrado"}},
        ImportCase{"an error value in a price cell stops the import",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", err("#N/A")}}},
                   {},
                   {"Erro: A célula F2 contém o erro #N/A"}},
        ImportCase{"a flag longer than its field is refused, not cut; the rows before stay",
                   Map{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", num(3)}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", txt("1234")}}},
                   {kRefText + " " + kRefText + " 0,00 _ _ 3 _"},
                   {"Erro: Na planilha \"Lista\", coluna C, linha 3, o texto \"1234\" tem 4 caracteres, mais do que "
                    "os 3 que o campo Flag1 da lista guarda."}},
        ImportCase{"an ABC class longer than one character is refused",
                   Map{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"E", txt("A; DROP TABLE CALCULO")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna E, linha 2, o texto \"A; DROP TABLE CALCULO\" tem 21 "
                    "caracteres, mais do que os 1 que o campo ABC da lista guarda."}},
        ImportCase{"a flag that is not a whole number is refused",
                   Map{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"D", txt("S")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna D, linha 2, o valor \"S\" não serve para o Flag2: um flag "
                    "é um número inteiro (de -2147483648 a 2147483647)."}},
        ImportCase{"blanks in a flag are no whole number",
                   Map{false},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"C", txt("   ")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna C, linha 2, o valor \"   \" não serve para o Flag1: um "
                    "flag é um número inteiro (de -2147483648 a 2147483647)."}},
        ImportCase{"a date in a price column is refused",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", data(46387)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna F, linha 2, a célula está formatada como data (número de "
                    "série 46387), não como um preço: formate-a como número."}},
        ImportCase{"a percentage in a price column is refused",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", percent(0.15)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna F, linha 2, a célula está formatada como porcentagem "
                    "(valor 0,15), não como um preço: formate-a como número."}},
        ImportCase{"a price beyond what the prices can hold is refused",
                   Map{},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(1e308)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna F, linha 2, o preço 1E308 é grande demais: os preços "
                    "precisam ficar abaixo de 10.000.000.000.000."}},
        ImportCase{"a price whose rule-derived prices cannot be held is refused",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9.99e12)}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna H, linha 2, o preço 9990000000000 é grande demais para os "
                    "preços que a regra calcula dele: os preços precisam ficar abaixo de 10.000.000.000.000."}},
        ImportCase{"a quantity and a table mark longer than their fields are refused",
                   Map{false, true},
                   {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"J", txt("1234567")}},
                    {{"A", num(kRef)}, {"B", txt("BRAVON")}, {"H", num(9)}, {"I", txt("SIM")}}},
                   {},
                   {"Erro: Na planilha \"Lista\", coluna J, linha 2, a quantidade é o número 1234567, fora do "
                    "intervalo: uma quantidade é um número inteiro de 0 a 999999."}}),
    [](const testing::TestParamInfo<ImportCase>& i) { return "case" + std::to_string(i.index); });

// Two sources that cannot be read, a text file named .xlsx and a workbook without the wanted
// sheet, must both leave a row typed earlier in place and give one message naming the file.
TEST_F(ImportTest, AFileThatIsNoWorkbookOrASheetThatIsMissingLeavesTheListAsItWas) {
  writeMap(stores, Map{});
  const auto texto = stores.folder() / "nada.xlsx";
  // The temporary stream is destroyed at the end of this statement, which closes the file, so its
  // text is on disk before the import opens it.
  std::ofstream(texto) << "Codigo;Empresa\n1234567;BRAVON\n";
  const auto oneSheet = stores.folder() / "uma.xlsx";
  saveXlsx(oneSheet, {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}});
  // The text file is paired with sheet 1, so its content alone is the reason to fail; the workbook
  // is sound but has one sheet, so asking for sheet 3 is.
  for (const auto& [filePath, tab] : {std::pair{texto, 1}, std::pair{oneSheet, 3}}) {
    // Overwrites just the sheet number; the column letters written by writeMap above stay.
    platform::IniFile((stores.folder() / "config_columns.ini").string()).writeInteger("ABA", "Aba", tab);
    testsupport::MainWindow b(stores);
    const Imported r = importar(b, filePath, [&](TFrmLote& batchWindow) { typeCode(batchWindow, kOther); });
    // This is the row as typing made it: a code and the ABC mark "-", the other fields empty. The
    // sheet's product does not appear.
    EXPECT_EQ(r.lines, std::vector<std::string>{std::to_string(kOther) + " _ _ _ - _ _"}) << filePath;
    // ASSERT, because the next line reads boxes[0], which would not exist if no message had come.
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_NE(r.boxes[0].find(filePath.filename().string()), std::string::npos) << r.boxes[0];
  }
}

// No writeMap here: the dialog opens without a config file. Confirming it writes its zeros to a
// new file, although the import that follows fails on sheet 0 and the list keeps its row.
TEST_F(ImportTest, WithoutAColumnFileTheDialogShowsZerosAndIndividualAndTheSheetZeroFails) {
  testsupport::MainWindow b(stores);
  const auto filePath = stores.folder() / "uma.xlsx";
  saveXlsx(filePath, {{{"A", num(kRef)}, {"B", txt("BRAVON")}}});
  b.onModal([&](ui::Form& f) {
    auto& batchWindow = dynamic_cast<TFrmLote&>(f);
    typeCode(batchWindow, kOther);
    b.onModal([&](ui::Form& c) {
      auto& config = dynamic_cast<TFormConfig&>(c);
      // Zero is the value without a file. When the file exists but lacks the key, the header row
      // reads 1, as the calculation rule test below checks.
      EXPECT_EQ(config.eLinhaCabecalho->text(), "0");
      EXPECT_EQ(config.eNumeroAba->text(), "0");
      for (const auto& columnName : config.colunas) EXPECT_EQ(columnName.cbRegra->text(), "Individual");
      testsupport::clickButton(config, "btOk");
    });
    b.dialogs().queue(Reply::ofText(filePath.string()));
    testsupport::clickButton(batchWindow, "Button1");
    // Only the typed row is left, so the failed import has neither added a row nor emptied the
    // list.
    EXPECT_EQ(batchWindow.csDados.recordCount(), 1);
    testsupport::clickButton(batchWindow, "btFechar");
  });
  b.clickAutomatic();
  const platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  // The default "?" tells a key that is absent from one that was written empty: "0" and "" can
  // only come from the file.
  EXPECT_EQ(ini.readString("LINHA", "Cabecalho", "?"), "0");
  EXPECT_EQ(ini.readString("ABA", "Aba", "?"), "0");
  EXPECT_EQ(ini.readString("70000", "RegraPrecoCalculo", "?"), "0");
  // The S/N letter of the 90 000 table is written even when it is empty, so the result is "" and
  // not "?".
  EXPECT_EQ(ini.readString("90000", "EntraSaiTabela", "?"), "");
  // The normal price and the 90 000 table get no quantity key at all, unlike the 50 000 table,
  // whose quantity letter the other tests use.
  EXPECT_FALSE(ini.valueExists("NORMAL", "Quantidade"));
  EXPECT_FALSE(ini.valueExists("90000", "Quantidade"));
}

// Opens the column map twice from one list window, first cancelled and then confirmed with a
// header row that is no whole number, so the second part also shows that a cancelled dialog leaves
// the window usable.
TEST_F(ImportTest, EscCancelsTheDialogAndABadHeaderRowStillConfirmsIt) {
  writeMap(stores, Map{});
  const auto filePath = stores.folder() / "lista.xlsx";
  saveXlsx(filePath, {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}});
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& batchWindow = dynamic_cast<TFrmLote&>(f);
    typeCode(batchWindow, kOther);
    // Esc in a letter field cancels: nothing else happens.
    b.onNextModal([](ui::Form& c) {
      auto& config = dynamic_cast<TFormConfig&>(c);
      // Setting the focus and pressing the key are separate events, so the key reaches a field
      // that already has the focus.
      ui::runEvent([&] { config.eFlag[2]->setFocus(); });
      ui::runEvent([&] { config.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
    });
    // No file answer is queued for this click: cancelling has to end the import before the file is
    // asked for.
    testsupport::clickButton(batchWindow, "Button1");
    EXPECT_EQ(batchWindow.csDados.recordCount(), 1);
    // "1.5" is typed (the point is let through), Enter walks on, "Ok".
    b.onNextModal([](ui::Form& c) {
      auto& config = dynamic_cast<TFormConfig&>(c);
      ui::runEvent([&] {
        config.eLinhaCabecalho->setFocus();
        config.eLinhaCabecalho->selectAll();
        // The "x" is dropped and the point kept, so "1x.5" leaves "1.5". selectAll before it makes
        // the typing replace the old number instead of adding to it.
        config.typeText("1x.5");
      });
      EXPECT_EQ(config.eLinhaCabecalho->text(), "1.5");
      ui::runEvent([&] { config.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
      // Enter moves to the next field and does not confirm the dialog; it is the click on btOk
      // that does.
      EXPECT_EQ(config.focused(), config.eNumeroAba);
      testsupport::clickButton(config, "btOk");
    });
    b.dialogs().queue(Reply::ofText(filePath.string()));
    testsupport::clickButton(batchWindow, "Button1");
    // The map kept the old header row, so the import went on from row 2.
    EXPECT_EQ(batchWindow.csDados.recordCount(), 1);
    // The single row is now the sheet's product: an import that gets as far as the sheet replaces
    // the list, so the typed kOther row is gone.
    EXPECT_EQ(cell(batchWindow, 0, "Codigo"), kRefText);
    testsupport::clickButton(batchWindow, "btFechar");
  });
  b.clickAutomatic();
  const auto textList = b.shownTexts();
  // Guards the [0] below. The bad header row has to be the first message; further ones are
  // allowed.
  ASSERT_GE(textList.size(), 1u);
  EXPECT_NE(textList[0].find("'1.5' não é um número inteiro válido"), std::string::npos) << textList[0];
  // The text "1.5" was not stored either: the file still has the header row that writeMap put
  // there.
  EXPECT_EQ(platform::IniFile((stores.folder() / "config_columns.ini").string()).readString("LINHA", "Cabecalho", ""),
            "1");
}

// Fills a TFormConfig straight from an ini file, without any window around it, to follow the
// fields of the 70 000 column from the map to the screen.
TEST_F(ImportTest, TheCalculationRuleEmptiesAndLocksFiveLevelsAndLimparEmptiesAColumn) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  // All six levels get the letter K, so that it shows which of them the rule empties. The rule key
  // itself is left out on purpose.
  for (int i = 1; i <= 6; ++i) ini.writeString("70000", "Preco" + std::to_string(i), "K");
  ini.writeString("70000", "Quantidade", "L");
  ini.writeString("70000", "EntraSaiTabela", "");
  TFormConfig config((stores.folder() / "config_columns.ini").string());
  batch::MapColumns map;
  batch::LerColunas(map, (stores.folder() / "config_columns.ini").string());
  EXPECT_EQ(map.LinhaCabecalho, 1);  // a missing key reads 1
  config.Fill(map);
  auto& c70 = config.columnName(batch::PriceSection::T70000);
  // The missing rule key reads as "Cálculo", while a missing file gives "Individual" in the test
  // above.
  EXPECT_EQ(c70.cbRegra->text(), "Cálculo");
  // ePreco counts from 0 and the ini keys from 1, so ePreco[1] is "Preco2", the one level that
  // keeps its letter and stays open under this rule.
  EXPECT_EQ(c70.ePreco[1]->text(), "K");
  EXPECT_TRUE(c70.ePreco[1]->enabled());
  // Every index but 1: the five locked levels must also be empty, so letters of an older map
  // cannot linger in fields the user can no longer edit.
  for (int i : {0, 2, 3, 4, 5}) {
    EXPECT_EQ(c70.ePreco[i]->text(), "") << i;
    EXPECT_FALSE(c70.ePreco[i]->enabled()) << i;
  }
  EXPECT_TRUE(c70.chTabela->checked());  // prices and no S/N letter
  // Leaving the calculation rule opens the locked levels again.
  c70.cbRegra->select(1);
  EXPECT_TRUE(c70.ePreco[0]->enabled());
  // Limpar is checked on prices, quantity and the table box together, since Fill had set all
  // three.
  config.Limpar(c70);
  EXPECT_EQ(c70.ePreco[1]->text(), "");
  EXPECT_EQ(c70.eQuantidade->text(), "");
  EXPECT_FALSE(c70.chTabela->checked());
}

// Follows the two check boxes through an import: eNaoCalcular is locked until a map with prices
// has been imported, and ticking it locks eLucroNegativo.
TEST_F(ImportTest, AMapWithPricesEnablesNaoCalcularWhichLocksNegativeMargins) {
  writeMap(stores, Map{});
  const auto filePath = stores.folder() / "lista.xlsx";
  saveXlsx(filePath, {{{"A", num(kRef)}, {"B", txt("BRAVON")}, {"F", num(10)}}});
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& batchWindow = dynamic_cast<TFrmLote&>(f);
    EXPECT_FALSE(batchWindow.eNaoCalcular->enabled());
    b.onModal([&](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
    b.dialogs().queue(Reply::ofText(filePath.string()));
    testsupport::clickButton(batchWindow, "Button1");
    EXPECT_TRUE(workspace::state().LoteCalcular);
    // The path of the chosen file is remembered in the process state, not just in the window.
    EXPECT_EQ(workspace::state().UltimaPlanilha, filePath.string());
    EXPECT_TRUE(batchWindow.eNaoCalcular->enabled());
    ui::runEvent([&] { batchWindow.eNaoCalcular->click(); });
    EXPECT_FALSE(batchWindow.eLucroNegativo->enabled());
    // A click on the locked box must do nothing; the next line checks that it stayed unticked.
    ui::runEvent([&] { batchWindow.eLucroNegativo->click(); });
    EXPECT_FALSE(batchWindow.eLucroNegativo->checked());
    // The second click takes the tick off eNaoCalcular again, which has to unlock the other box.
    ui::runEvent([&] { batchWindow.eNaoCalcular->click(); });
    EXPECT_TRUE(batchWindow.eLucroNegativo->enabled());
    testsupport::clickButton(batchWindow, "btFechar");
  });
  b.clickAutomatic();
}

}  // namespace
}  // namespace batchtest
