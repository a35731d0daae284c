// The undo file of a run puts back what the run wrote, only where it still
// stands, and refuses a file that is not one a run wrote.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "ListWindowSteps.h"
#include "Sheets.h"
#include "UndoFileText.h"
#include "batch/BatchRun.h"
#include "persist/UndoFile.h"
#include "persist/UndoRun.h"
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
Tabela everything(const testsupport::StoreFixture& s, const std::string& dbName, const std::string& tabela,
            const std::string& chave) {
  Tabela out;
  for (const auto& r : s.query(dbName, "select * from " + tabela)) {
    auto& l = out[r.asString(chave)];
    for (const db::Field& f : r.fields()) {
      char d[64];
      std::snprintf(d, sizeof d, "%a", f.type() == db::Field::Type::Double ? f.asDouble() : 0.0);
      l[f.name()] = f.isNull() ? "null" : f.type() == db::Field::Type::Double ? std::string(d) : f.asString();
    }
  }
  return out;
}

struct Estado {
  Tabela products, tabela, flags, calculations;
  bool operator==(const Estado&) const = default;
};

Estado state(const testsupport::StoreFixture& s, const std::string& dbName) {
  return {everything(s, dbName, "Produtos", "Codigo"), everything(s, dbName, "Tabela", "Codigo"),
          everything(s, dbName, "N_Promocao", "Produto"), everything(s, dbName, "Calculo", "Codigo")};
}

persist::UndoOutcome undo(const std::string& dbName, const std::string& filePath,
                            persist::UndoMode mode = persist::UndoMode::Write) {
  db::Database d;
  d.setDatabaseName(dbName);
  d.params() = testsupport::StoreFixture::params();
  d.connect();
  persist::UndoFileReader reader(filePath);
  persist::UndoOptions options;
  options.mode = mode;
  options.user = "DEMO";
  persist::UndoOutcome o = persist::undoRun(d, reader, options);
  d.disconnect();
  return o;
}

constexpr long long kVariant50 = 5234567;  // the 50 000 table product of kWalkThrough

class UndoTest : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    dbName = stores.mainStorePath();
    // A row of the promotions every save run purges, and table rows the
    // list's removal deletes.
    stores.execute(dbName, "update or insert into Tabela (Codigo, Promocao, CodRef) values (9310011, 'NULO', 1310011) "
                          "matching (Codigo)");
    stores.execute(dbName, "update or insert into Tabela (Codigo, Promocao, CodRef, Valor1) values (5234567, '50000', "
                          "1234567, 1.125) matching (Codigo)");
  }
  // A price-setting run from a sheet: kWalkThrough's price 2 by rule, its
  // 50 000 product's price 2 and quantity. Returns the undo file.
  std::string runPrices() {
    platform::IniFile ini((stores.folder() / "config_columns.ini").string());
    ini.writeString("COLUNA", "Codigo", "A");
    ini.writeString("COLUNA", "Empresa", "B");
    ini.writeString("NORMAL", "Preco2", "F");
    ini.writeString("50000", "Preco2", "H");
    ini.writeString("50000", "Quantidade", "J");
    const auto sheet = stores.folder() / "precos.xlsx";
    saveXlsx(sheet, {{{"A", num(schema::demo::kWalkThrough)}, {"B", txt("BRAVON")}, {"F", num(321.5)},
                           {"H", num(300)}, {"J", num(6)}}});
    testsupport::MainWindow b(stores);
    b.onModal([&](ui::Form& f) {
      auto& l = dynamic_cast<TFrmLote&>(f);
      b.onNextModal([](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
      b.dialogs().queue(Reply::ofText(sheet.string()));
      testsupport::clickButton(l, "Button1");
      ui::runEvent([&] { l.eNaoCalcular->click(); });
      b.dialogs().queue(MsgButton::Yes);
      testsupport::clickButton(l, "btCalcular");
    });
    b.clickAutomatic();
    return batch::lastUndoFile();
  }
  double preco(long long codigo, int level) {
    return stores.queryDouble(dbName, "select Bravon" + std::to_string(level) + " from Produtos where Codigo = :c",
                              {{"c", codigo}});
  }
  std::string dbName;
};

TEST_F(UndoTest, ACalculationRunUndoneLeavesEveryRowAsBefore) {
  const Estado antes = state(stores, dbName);
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    for (int c : {schema::demo::kWalkThrough, schema::demo::kTyre, schema::demo::kCamara}) typeCode(l, c);
    editCell(l, 0, "Tabela", "N");
    editCell(l, 1, "Flag1", "5");
    editCell(l, 1, "ABC", "C");
    editCell(l, 2, "NovoPreco2", "77,7");
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatic();
  const std::string filePath = batch::lastUndoFile();
  ASSERT_FALSE(filePath.empty());
  EXPECT_EQ(std::filesystem::path(filePath).parent_path(), b.listFolder());
  const Estado depois = state(stores, dbName);
  EXPECT_NE(depois.products, antes.products);
  EXPECT_NE(depois.tabela, antes.tabela);
  EXPECT_NE(depois.flags, antes.flags);
  EXPECT_NE(depois.calculations, antes.calculations);

  const long long logLines = stores.queryInt(dbName, "select max(Id) from Log_Calculo");
  const persist::UndoOutcome o = undo(dbName, filePath);
  EXPECT_TRUE(o.conflicts.empty());
  const Estado undone = state(stores, dbName);
  EXPECT_EQ(undone.products, antes.products);
  EXPECT_EQ(undone.tabela, antes.tabela);
  EXPECT_EQ(undone.flags, antes.flags);
  // Every calculation record is as before, but that it names the user who
  // put it back; so does the log line the ERP's trigger wrote for it.
  Tabela expected = antes.calculations;
  for (auto& [codigo, record] : expected)
    if (depois.calculations.at(codigo) != record) record["USUARIO"] = "DEMO";
  EXPECT_EQ(undone.calculations, expected);
  EXPECT_GT(stores.queryInt(dbName, "select max(Id) from Log_Calculo"), logLines);
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Log_Calculo where Id > :n and Usuario <> 'DEMO'",
                            {{"n", logLines}}),
            0);
}

TEST_F(UndoTest, APriceSettingRunUndoneLeavesEveryRowAsBeforeAndLogsNoCalculation) {
  const Estado antes = state(stores, dbName);
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  EXPECT_NE(state(stores, dbName), antes);
  EXPECT_EQ(state(stores, dbName).calculations, antes.calculations) << "a price-setting run writes no calculation";
  const long long records = stores.queryInt(dbName, "select count(*) from Log_Calculo");

  const persist::UndoOutcome o = undo(dbName, filePath);
  EXPECT_TRUE(o.conflicts.empty());
  EXPECT_FALSE(o.putBack.empty());
  for (const persist::PutBack& p : o.putBack) EXPECT_NE(p.table, "CALCULO");
  EXPECT_EQ(state(stores, dbName), antes);
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Log_Calculo"), records);
}

// The undo reads the rows of a product's group a few keys at a time: a
// reference with more products than one read takes leaves the table
// products, sorted after them, in a later read, and their changes are kept
// all the same.
TEST_F(UndoTest, AGroupLargerThanOneReadOfKeysIsUndoneWhole) {
  for (long long c = schema::demo::kWalkThrough + 1; c <= schema::demo::kWalkThrough + 9; ++c)
    stores.execute(dbName,
                   "insert into Produtos (Codigo, Codigo_Referencia, Nome, Tipo, Cor, Bravon1, Bravon2, Bravon3, "
                   "Bravon4, Bravon5, Bravon6) values (:c, :r, 'VARIANTE', 'T', 'C', 10, 10, 10, 10, 10, 10)",
                   {{"c", c}, {"r", static_cast<long long>(schema::demo::kWalkThrough)}});
  const Estado antes = state(stores, dbName);
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    typeCode(l, schema::demo::kWalkThrough);
    editCell(l, 0, "NovoPreco2", "211,3");
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatic();
  ASSERT_FALSE(batch::lastUndoFile().empty());
  ASSERT_NE(preco(kVariant50, 2), 0.0);
  ASSERT_NE(state(stores, dbName).products.at(std::to_string(kVariant50)), antes.products.at(std::to_string(kVariant50)))
      << "the run re-prices the 50 000 product";

  const Estado depois = state(stores, dbName);
  const persist::UndoOutcome o = undo(dbName, batch::lastUndoFile());
  EXPECT_TRUE(o.conflicts.empty());
  const Estado undone = state(stores, dbName);
  EXPECT_EQ(undone.products, antes.products);
  EXPECT_EQ(undone.tabela, antes.tabela);
  EXPECT_EQ(undone.flags, antes.flags);
  // The calculation records put back name the user who put them back.
  Tabela expected = antes.calculations;
  for (auto& [codigo, record] : expected)
    if (depois.calculations.at(codigo) != record) record["USUARIO"] = "DEMO";
  EXPECT_EQ(undone.calculations, expected);
}

// After the run, another connection sells, renames and re-prices: the undo
// puts back the run's own values where they stand and leaves the rest.
TEST_F(UndoTest, ChangesMadeSinceTheRunAreLeftAndListedAsConflicts) {
  const long long a = schema::demo::kWalkThrough;
  const double beforeA1 = preco(a, 1), beforeA2 = preco(a, 2), beforeV2 = preco(kVariant50, 2);
  const long long beforeQuant = stores.queryInt(dbName, "select Quant1 from Produtos where Codigo = :c", {{"c", kVariant50}});
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  ASSERT_EQ(preco(a, 2), 321.5);
  ASSERT_EQ(preco(kVariant50, 2), 300);
  const double roundA1 = preco(a, 1);

  stores.execute(dbName, "update Produtos set Bravon2 = 99.99, Nome = 'NOVO NOME' where Codigo = :c", {{"c", a}});
  stores.execute(dbName, "update Produtos set Estoque_Atual = Estoque_Atual - 7, Obs = 'vendido' where Codigo = :c",
                 {{"c", kVariant50}});
  const long long estoque =
      stores.queryInt(dbName, "select Estoque_Atual from Produtos where Codigo = :c", {{"c", kVariant50}});

  // The dry run tells the same and writes nothing.
  const Estado beforeOfDryRun = state(stores, dbName);
  const persist::UndoOutcome dryRun = undo(dbName, filePath, persist::UndoMode::DryRun);
  EXPECT_EQ(state(stores, dbName), beforeOfDryRun);

  const persist::UndoOutcome o = undo(dbName, filePath);
  ASSERT_EQ(o.conflicts.size(), 1u);
  const persist::UndoConflict& c = o.conflicts[0];
  EXPECT_EQ(c.table, "PRODUTOS");
  EXPECT_EQ(c.key, a);
  EXPECT_EQ(c.column, "BRAVON2");
  EXPECT_EQ(c.now, "99.99");
  EXPECT_EQ(c.written, "321.5");
  char antes[32];
  std::snprintf(antes, sizeof antes, "%.15g", beforeA2);
  EXPECT_EQ(c.before, antes);
  EXPECT_EQ(dryRun.conflicts.size(), o.conflicts.size());
  EXPECT_EQ(dryRun.putBack.size(), o.putBack.size());

  // The column changed since stays as it is, and the clerk's name; the
  // row's other prices the run wrote go back.
  EXPECT_EQ(preco(a, 2), 99.99);
  EXPECT_NE(roundA1, beforeA1);
  EXPECT_EQ(preco(a, 1), beforeA1);
  EXPECT_EQ(stores.queryString(dbName, "select Nome from Produtos where Codigo = :c", {{"c", a}}), "NOVO NOME");
  // The other row gets the run's values back, and keeps the sale and note.
  EXPECT_EQ(preco(kVariant50, 2), beforeV2);
  EXPECT_EQ(stores.queryInt(dbName, "select Quant1 from Produtos where Codigo = :c", {{"c", kVariant50}}), beforeQuant);
  EXPECT_EQ(stores.queryInt(dbName, "select Estoque_Atual from Produtos where Codigo = :c", {{"c", kVariant50}}),
            estoque);
  EXPECT_EQ(stores.queryString(dbName, "select Obs from Produtos where Codigo = :c", {{"c", kVariant50}}), "vendido");

  // Undone once, a second undo finds nothing of the run's left to put back,
  // and the same conflict.
  const persist::UndoOutcome outra = undo(dbName, filePath);
  EXPECT_TRUE(outra.putBack.empty());
  EXPECT_EQ(outra.conflicts.size(), 1u);
}

// After the run another user deletes one of its table products: that
// product's values are listed, everything else is put back.
TEST_F(UndoTest, ARowDeletedSinceIsListedAndEverythingElseIsPutBack) {
  const Estado antes = state(stores, dbName);
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  stores.execute(dbName, "delete from Produtos where Codigo = :c", {{"c", kVariant50}});

  const persist::UndoOutcome o = undo(dbName, filePath);
  ASSERT_FALSE(o.conflicts.empty());
  for (const persist::UndoConflict& c : o.conflicts) {
    EXPECT_EQ(c.key, kVariant50) << c.table << " " << c.column;
    if (c.table == "PRODUTOS") {
      EXPECT_EQ(c.now, "(sem linha)") << c.column;
    }
  }
  const auto listed = [&](const std::string& column) {
    return std::any_of(o.conflicts.begin(), o.conflicts.end(),
                       [&](const persist::UndoConflict& c) { return c.table == "PRODUTOS" && c.column == column; });
  };
  EXPECT_TRUE(listed("BRAVON2"));
  EXPECT_TRUE(listed("QUANT1"));
  Estado expected = antes;
  expected.products.erase(std::to_string(kVariant50));
  const Estado undone = state(stores, dbName);
  EXPECT_EQ(undone.products, expected.products);
  EXPECT_EQ(undone.flags, expected.flags);
}

// A file whose calculation record was edited to name another user: the
// record put back names the user who undoes, and so does its log line.
TEST_F(UndoTest, ACalculationRecordPutBackNamesTheUserWhoUndoesWhateverTheFileSays) {
  const long long codigo = stores.queryInt(
      dbName, "select first 1 c.Codigo from Calculo c join Produtos p on p.Codigo = c.Codigo "
              "where c.Usuario = 'GERENTE' and c.Codigo < 5000000 order by c.Codigo");
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    typeCode(l, static_cast<int>(codigo));
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatic();
  const std::string texto = textOf(batch::lastUndoFile());
  ASSERT_NE(texto.find("USUARIO=S:GERENTE"), std::string::npos) << texto;
  const auto f = stores.folder() / "editado.txt";
  writeText(f, resealed(replacedAll(texto, "USUARIO=S:GERENTE", "USUARIO=S:DIRETOR")));
  const long long lastLine = stores.queryInt(dbName, "select max(Id) from Log_Calculo");

  EXPECT_TRUE(undo(dbName, f.string()).conflicts.empty());
  EXPECT_EQ(stores.queryString(dbName, "select Usuario from Calculo where Codigo = :c", {{"c", codigo}}), "DEMO");
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Log_Calculo where Usuario = 'DIRETOR'"), 0);
  EXPECT_EQ(stores.queryString(dbName, "select Usuario from Log_Calculo where Id > :n and Codigo = :c",
                               {{"n", lastLine}, {"c", codigo}}),
            "DEMO");
}

// Values no field of the window holds, sealed again with the public
// checksum: the file is refused, naming its list row, and nothing changes.
struct EditedValue {
  const char* name;
  const char* value;  // the price before the run, as the file writes a double
};

// `text` with the first value after `at` (up to the next tab) replaced.
std::string withValueAfter(std::string text, const std::string& at, const std::string& value) {
  const std::size_t from = text.find(at);
  if (from == std::string::npos) return text;
  const std::size_t start = from + at.size();
  return text.replace(start, text.find('\t', start) - start, value);
}

class UndoEditedValue : public UndoTest, public ::testing::WithParamInterface<EditedValue> {};

TEST_P(UndoEditedValue, IsRefusedNamingTheListRowAndChangesNothing) {
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  const std::string texto = textOf(filePath);
  const std::string at = "MUDA\tPRODUTOS\t1234567\tBRAVON1=D:";
  ASSERT_NE(texto.find(at), std::string::npos) << texto;
  const Estado depois = state(stores, dbName);
  const auto f = stores.folder() / "editado.txt";
  writeText(f, resealed(withValueAfter(texto, at, GetParam().value)));
  try {
    undo(dbName, f.string());
    ADD_FAILURE() << "accepted";
  } catch (const persist::UndoError& e) {
    EXPECT_NE(std::string(e.what()).find("linha 1 da lista"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("nada foi desfeito"), std::string::npos) << e.what();
  }
  EXPECT_EQ(state(stores, dbName), depois);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UndoEditedValue,
    ::testing::Values(EditedValue{"Infinite", "inf"}, EditedValue{"NotANumber", "nan"},
                      EditedValue{"Negative", "-0x1p+4"}, EditedValue{"Huge", "0x1p+60"},
                      EditedValue{"FourteenWholeDigits", "0x1.6bcc41e9p+46"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that someone edited to reach rows or columns a run does not write
// is refused as a whole, even with its closing line made to match.
TEST_F(UndoTest, AnEditedFileNamingRowsOrColumnsNoRunWritesIsRefusedAndChangesNothing) {
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  const std::string texto = textOf(filePath);
  ASSERT_NE(texto.find("MUDA\tPRODUTOS\t1234567\tBRAVON1="), std::string::npos) << texto;
  const Estado depois = state(stores, dbName);

  const std::pair<std::string, std::string> edited[] = {
      {"outro produto", resealed(replaced(texto, "MUDA\tPRODUTOS\t1234567\t", "MUDA\tPRODUTOS\t1310011\t"))},
      {"outra coluna", resealed(replaced(texto, "MUDA\tPRODUTOS\t1234567\tBRAVON1=", "MUDA\tPRODUTOS\t1234567\tNOME="))},
      {"sem reselar", replaced(texto, "MUDA\tPRODUTOS\t1234567\t", "MUDA\tPRODUTOS\t1310011\t")},
      {"bloco do meio cortado", replaced(texto, "\nLINHA\t1\t", "\nLINHA\t1\t\n")},
      {"versão anterior", replaced(texto, "PRELVANTO-DESFAZER 3", "PRELVANTO-DESFAZER 2")},
      {"outro arquivo", "LOJA\tBRAVON\n"},
  };
  for (const auto& [nome, content] : edited) {
    SCOPED_TRACE(nome);
    const auto f = stores.folder() / "editado.txt";
    writeText(f, content);
    EXPECT_THROW(undo(dbName, f.string()), persist::UndoError);
  }
  EXPECT_EQ(state(stores, dbName), depois);
  EXPECT_TRUE(undo(dbName, filePath).conflicts.empty());
  EXPECT_NE(state(stores, dbName), depois);
}

// A file cut at any byte (a killed run, a full disk) is read up to its last
// whole block: never refused, its list rows growing with the cut, ended
// only when whole; and its undo runs. The same with the zeros that a killed
// writer leaves laid out past its data (GrowingFile).
TEST_F(UndoTest, AFileCutAtAnyByteIsReadUpToItsLastWholeBlock) {
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  const std::string texto = textOf(filePath);
  ASSERT_EQ(texto.find('\0'), std::string::npos) << "the zeros past the data are cut off when the run ends";
  const auto f = stores.folder() / "cortado.txt";
  const auto zeros = stores.folder() / "cortado-zeros.txt";
  std::size_t rows = 0;
  for (std::size_t size = 0; size <= texto.size(); ++size) {
    SCOPED_TRACE(size);
    writeText(f, texto.substr(0, size));
    writeText(zeros, texto.substr(0, size) + std::string(4096 - size % 4096, '\0'));
    try {
      persist::UndoFileReader reader(f), laidOut(zeros);
      EXPECT_GE(reader.blockCount(), rows);
      rows = reader.blockCount();
      EXPECT_EQ(reader.ended(), size == texto.size());
      EXPECT_EQ(laidOut.blockCount(), reader.blockCount());
      EXPECT_EQ(laidOut.ended(), reader.ended());
      EXPECT_EQ(laidOut.cutAtLine(), reader.cutAtLine());
      if (size % 97 == 0) undo(dbName, f.string(), persist::UndoMode::DryRun);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_EQ(rows, 2u);
}

TEST_F(UndoTest, TheUndoFileIsReadableByItsOwnerOnlyAndNoTemporaryFileStays) {
  const std::string filePath = runPrices();
  ASSERT_FALSE(filePath.empty());
  struct stat st {};
  ASSERT_EQ(::lstat(filePath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(filePath).parent_path()))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// The batch run's saves are kept in its undo file: after a run, the main
// window's "Desfazer último cálculo" has nothing of its own to put back,
// not even the save made before the run.
TEST_F(UndoTest, ABatchRunLeavesTheMainWindowNothingToUndo) {
  testsupport::MainWindow b(stores);
  b.load(schema::demo::kWalkThrough);
  b.clickWrite();
  ASSERT_TRUE(b.w().lastSave);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    typeCode(l, schema::demo::kTyre);
    b.dialogs().queue(MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatic();
  ASSERT_FALSE(batch::lastUndoFile().empty());
  EXPECT_FALSE(b.w().lastSave);
  b.boxesSinceLastLook();
  b.press(ui::Key::F11);
  EXPECT_EQ(b.boxesSinceLastLook(), std::vector<std::string>{"Não há cálculo gravado nesta janela para desfazer."});
}

}  // namespace
}  // namespace batchtest
