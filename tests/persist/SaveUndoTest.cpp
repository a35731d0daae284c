// "Desfazer último cálculo" (F11, btDesfazer): the last save of the window
// is put back only where it still stands, with the save's rights, on the
// save's store and database only, once.
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/TFormConflitos.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/NumberText.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;

// The walk-through product's table products, one per table.
constexpr int kCod50 = 5234567, kCod60 = 6234567, kCod70 = 7234567, kCod80 = 8234567, kCod90 = 9234567;
constexpr int kFamily[] = {demo::kWalkThrough, kCod50, kCod60, kCod70, kCod80, kCod90};

constexpr const char* kNothingForUndo = "Não há cálculo gravado nesta janela para desfazer.";

// Every row and column of a table, by key; doubles exactly.
using Tabela = std::map<std::string, std::map<std::string, std::string>>;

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
  Tabela products, tabela, calculations;
  long long logs = 0;
  bool operator==(const Estado&) const = default;
};

Estado state(const testsupport::StoreFixture& s, const std::string& dbName) {
  return {everything(s, dbName, "Produtos", "Codigo"), everything(s, dbName, "Tabela", "Codigo"),
          everything(s, dbName, "Calculo", "Codigo"), s.queryInt(dbName, "select count(*) from log_calculo")};
}

// A stored price as the conflict list shows it: as the window writes a
// price, with the thousands dot and two decimals.
std::string texto(double v) { return workspace::FormatNumber(v, "#,##0.00"); }

class SaveUndo : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    dbName = stores.storePath("TABRELIO");
    // Rows the save's purge deletes.
    ASSERT_GT(stores.queryInt(dbName, "select count(*) from Tabela where promocao in ('90000', 'NULO')"), 0);
  }
  // Loads the walk-through product (or `codigo`) and saves it at a new
  // 30-day price with "Gravar (F5)".
  void write(testsupport::MainWindow& win, long long codigo = demo::kWalkThrough) {
    win.load(codigo);
    win.fill("VlCalculado2", "250,00");
    win.clickWrite();
    ASSERT_TRUE(win.dialogs().failures().empty());
  }
  // F11 answered Yes; returns the texts of the boxes it showed.
  std::vector<std::string> undo(testsupport::MainWindow& win) {
    win.boxesSinceLastLook();
    win.dialogs().queue(ui::MsgButton::Yes);
    win.press(ui::Key::F11);
    EXPECT_TRUE(win.dialogs().failures().empty());
    return win.boxesSinceLastLook();
  }
  double preco(long long codigo, int level) {
    return stores.queryDouble(dbName, "select Bravon" + std::to_string(level) + " from Produtos where Codigo = :c",
                              {{"c", codigo}});
  }
  std::string dbName;
};

TEST_F(SaveUndo, PutsBackOnlyWhatStillStandsAndListsTheValuesChangedSince) {
  const Estado antes = state(stores, dbName);
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  write(win);
  const Estado gravado = state(stores, dbName);
  ASSERT_EQ(gravado.logs, antes.logs + 6) << "the product and its five table products";
  const double saved2 = preco(demo::kWalkThrough, 2);
  ASSERT_NE(saved2, preco(kCod50, 2));

  // Another connection: a price the save wrote, the stock and a name, which
  // the save did not write.
  stores.execute(dbName, "update Produtos set Bravon2 = 99.99, Estoque_Atual = 5 where Codigo = :c",
                 {{"c", demo::kWalkThrough}});
  stores.execute(dbName, "update Produtos set Nome = 'RENOMEADO' where Codigo = :c", {{"c", kCod50}});

  std::vector<persist::UndoConflict> listados;
  std::string putBack;
  win.onModal([&](ui::Form& f) {
    auto& dialog = dynamic_cast<persist::TFormConflitos&>(f);
    putBack = dialog.lblResto->caption();
    ASSERT_EQ(dialog.gdConflitos->source()->rowCount(), 1);
    listados.push_back({dialog.gdConflitos->cellText(0, "Tabela"),
                        std::stoll(dialog.gdConflitos->cellText(0, "Codigo")),
                        dialog.gdConflitos->cellText(0, "Coluna"), dialog.gdConflitos->cellText(0, "Atual"),
                        dialog.gdConflitos->cellText(0, "Gravado"), dialog.gdConflitos->cellText(0, "Anterior")});
    testsupport::clickButton(f, "btFechar");
  });
  const std::vector<std::string> boxes = undo(win);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "Desfazer o último cálculo gravado nesta janela (código 1234567, loja TABRELIO, às " +
                boxes[0].substr(boxes[0].find(" às ") + 5, 8) +
                ")? Os valores que ainda estão como o cálculo os gravou voltam ao que eram antes.");
  ASSERT_EQ(win.modalForms(), std::vector<std::string>{"FormConflitos"});
  ASSERT_EQ(listados.size(), 1u);
  // Under the value left, what was put back: the other values of the same
  // product row among them.
  EXPECT_EQ(putBack.rfind("Desfeitos os outros ", 0), 0u) << putBack;
  EXPECT_NE(putBack.find(" valores: 6 produtos, "), std::string::npos) << putBack;
  EXPECT_EQ(listados[0].table, "PRODUTOS");
  EXPECT_EQ(listados[0].key, demo::kWalkThrough);
  EXPECT_EQ(listados[0].column, "BRAVON2");
  EXPECT_EQ(listados[0].now, "99,99");
  EXPECT_EQ(listados[0].written, texto(saved2));
  EXPECT_EQ(listados[0].before, texto(std::stod(antes.products.at("1234567").at("BRAVON2"))));

  const Estado undone = state(stores, dbName);
  // In the product row, the price changed since is left as it stands, with
  // the stock sold; the other values the save wrote go back.
  auto produto = antes.products.at("1234567");
  produto["BRAVON2"] = undone.products.at("1234567").at("BRAVON2");
  produto["ESTOQUE_ATUAL"] = "5";
  EXPECT_EQ(undone.products.at("1234567"), produto);
  EXPECT_EQ(preco(demo::kWalkThrough, 2), 99.99);
  // Its table products are back, the new name kept.
  for (int codigo : {kCod50, kCod60, kCod70, kCod80, kCod90}) {
    auto line = antes.products.at(std::to_string(codigo));
    if (codigo == kCod50) line["NOME"] = "RENOMEADO";
    EXPECT_EQ(undone.products.at(std::to_string(codigo)), line) << codigo;
  }
  auto withoutFamily = [](Tabela t) {
    for (int codigo : kFamily) t.erase(std::to_string(codigo));
    return t;
  };
  EXPECT_EQ(withoutFamily(undone.products), withoutFamily(antes.products)) << "no other product touched";
  // The calculation records are back, each naming the user who undid it.
  auto records = antes.calculations;
  for (auto& [codigo, record] : records)
    if (gravado.calculations.at(codigo) != record && gravado.calculations.count(codigo))
      record["USUARIO"] = win.w().UsuarioAtual;
  EXPECT_EQ(undone.calculations, records);
  EXPECT_EQ(undone.tabela, antes.tabela) << "the purged promotion rows are back";

  // The window shows the product again, with the price that stands.
  EXPECT_EQ(win.text("eCodigo"), "1234567");
  EXPECT_EQ(win.focused(), "eData");
  EXPECT_EQ(win.value("vlAtual2"), 99.99);
}

// The log gains one entry for each calculation record put back over the
// save's, none for a record the save made (deleted again) or one changed
// since (left), none for any other code.
TEST_F(SaveUndo, TheCalculationLogGainsAnEntryOnlyForEachRecordPutBack) {
  // The walk-through product and its 50 000 product have a record before
  // the save; the others get their first one from it.
  stores.execute(dbName, "delete from Calculo where Codigo in (:a, :b, :c, :d)",
                 {{"a", kCod60}, {"b", kCod70}, {"c", kCod80}, {"d", kCod90}});
  for (int codigo : {demo::kWalkThrough, kCod50})
    stores.execute(dbName, "update or insert into Calculo (Codigo, Loja, Usuario, Vlr_30dd) values (:c, 'PELUNDA', "
                          "'GERENTE', 10) matching (Codigo)",
                   {{"c", codigo}});
  const Estado antes = state(stores, dbName);
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  write(win);
  ASSERT_EQ(state(stores, dbName).logs, antes.logs + 6);
  // The 50 000 product's record is written again by someone else.
  stores.execute(dbName, "update Calculo set Vlr_30dd = 77 where Codigo = :c", {{"c", kCod50}});
  const long long byCode = stores.queryInt(
      dbName, "select count(*) from log_calculo where Codigo = :c", {{"c", demo::kWalkThrough}});
  const long long all = stores.queryInt(dbName, "select count(*) from log_calculo");

  win.onModal([](ui::Form& f) { testsupport::clickButton(f, "btFechar"); });
  undo(win);
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from log_calculo"), all + 1);
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from log_calculo where Codigo = :c", {{"c", demo::kWalkThrough}}),
            byCode + 1);
  // The line names who undid, not the user of the calculation put back.
  EXPECT_EQ(stores.queryString(dbName, "select first 1 Usuario from log_calculo where Codigo = :c order by Id desc",
                               {{"c", demo::kWalkThrough}}),
            win.w().UsuarioAtual);
  EXPECT_NE(win.w().UsuarioAtual, "GERENTE");
  EXPECT_EQ(stores.queryDouble(dbName, "select Vlr_30dd from Calculo where Codigo = :c", {{"c", demo::kWalkThrough}}),
            10.0);
  EXPECT_EQ(stores.queryDouble(dbName, "select Vlr_30dd from Calculo where Codigo = :c", {{"c", kCod50}}), 77.0);
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from Calculo where Codigo in (:a, :b, :c, :d)",
                            {{"a", kCod60}, {"b", kCod70}, {"c", kCod80}, {"d", kCod90}}),
            0);
}

TEST_F(SaveUndo, ASecondUndoHasNothingToPutBack) {
  const Estado antes = state(stores, dbName);
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  write(win);
  const std::vector<std::string> first = undo(win);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].rfind("Último cálculo desfeito: ", 0), 0u) << first[1];
  Estado undone = state(stores, dbName);
  EXPECT_EQ(undone.products, antes.products);
  EXPECT_EQ(undone.tabela, antes.tabela);

  win.boxesSinceLastLook();
  win.press(ui::Key::F11);
  EXPECT_EQ(win.boxesSinceLastLook(), std::vector<std::string>{kNothingForUndo});
  EXPECT_EQ(state(stores, dbName), undone);
}

struct RightCase {
  const char* name;
  int codigo;
  const char* right;  // the right taken away after the save
  const char* texto;
  const char* without = "GERENTE";  // the right's value without the user
};

class SaveUndoRights : public SaveUndo, public ::testing::WithParamInterface<RightCase> {};

// The rights are read when the undo runs: taken away since the save, the
// undo writes nothing and keeps the record for when they are back.
TEST_P(SaveUndoRights, WithoutTheRightOfTheSaveNothingIsWritten) {
  const RightCase& c = GetParam();
  const Estado antes = state(stores, dbName);
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  write(win, c.codigo);
  const Estado gravado = state(stores, dbName);
  ASSERT_NE(gravado.products, antes.products);
  const std::string valor =
      stores.queryString(stores.supportPath(), "select VALOR from Propriedade where NOME = :n", {{"n", c.right}});
  stores.execute(stores.supportPath(), "update Propriedade set VALOR = :v where NOME = :n",
                 {{"v", c.without}, {"n", c.right}});

  win.boxesSinceLastLook();
  win.press(ui::Key::F11);
  EXPECT_EQ(win.boxesSinceLastLook(), std::vector<std::string>{c.texto});
  EXPECT_EQ(state(stores, dbName), gravado);
  EXPECT_EQ(win.w().btDesfazer->visible(), std::string(c.right) != "PERMISSAO_CALCULO");

  // The box's closing read the rights again, without the save's right the
  // window hides its save buttons; the next activation shows them.
  stores.execute(stores.supportPath(), "update Propriedade set VALOR = :v where NOME = :n",
                 {{"v", valor}, {"n", c.right}});
  win.reactivate();
  EXPECT_EQ(undo(win).size(), 2u);
  EXPECT_EQ(state(stores, dbName).products, antes.products);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveUndoRights,
    ::testing::Values(RightCase{"SaveRight", demo::kWalkThrough, "PERMISSAO_CALCULO",
                                "Usuário não tem permissão para gravar cálculos. Nada foi desfeito."},
                      RightCase{"Table50000Right", kCod50, "PERMISSAO_CALCULO_50000",
                                "Usuário não tem permissão para calcular essa tabela. Nada foi desfeito."},
                      RightCase{"ProtectedPromotionRight", demo::kPromotionProtected, "PERMISSAO_CALCULO_PROMOCOES",
                                "Usuário não tem permissão para calcular produtos dessa promoção. Nada foi desfeito.",
                                "PROMOCOES: [77;132;450], GERENTE"}),
    [](const ::testing::TestParamInfo<RightCase>& info) { return std::string(info.param.name); });

// On another store the undo refuses and keeps the record; back on the
// save's store it puts back there, and the other store is never written.
TEST_F(SaveUndo, RunsOnlyOnTheStoreOfTheSave) {
  const std::string other = stores.storePath("KELDANOR");
  const Estado antes = state(stores, dbName);
  const Estado otherBefore = state(stores, other);
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  write(win);
  const Estado gravado = state(stores, dbName);

  win.pickStore("KELDANOR");
  win.boxesSinceLastLook();
  win.press(ui::Key::F11);
  EXPECT_EQ(win.boxesSinceLastLook(),
            std::vector<std::string>{"O último cálculo foi gravado na loja TABRELIO e a janela está na loja "
                                     "KELDANOR. Escolha a loja TABRELIO para desfazê-lo."});
  EXPECT_EQ(state(stores, dbName), gravado);
  EXPECT_EQ(state(stores, other), otherBefore);

  win.pickStore("TABRELIO");
  EXPECT_EQ(undo(win).size(), 2u);
  EXPECT_EQ(state(stores, dbName).products, antes.products);
  EXPECT_EQ(state(stores, other), otherBefore);
}

// The store's entry in "dbconfig.ini" now names another database: the
// window on that store is not on the database the save wrote, and the undo
// writes neither.
TEST_F(SaveUndo, RunsOnlyOnTheDatabaseOfTheSave) {
  const std::string other = stores.storePath("KELDANOR");
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO").lenient());
  write(win);
  const Estado gravado = state(stores, dbName);
  const Estado otherBefore = state(stores, other);
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", "TABRELIO", other);
  win.reactivate();
  win.pickStore("KELDANOR");
  win.pickStore("TABRELIO");
  ASSERT_EQ(win.w().AIBVOQ.databaseName(), other);

  win.boxesSinceLastLook();
  win.press(ui::Key::F11);
  EXPECT_EQ(win.boxesSinceLastLook(),
            std::vector<std::string>{"O último cálculo foi gravado no banco " + dbName +
                                     ", mas a loja TABRELIO está agora no banco " + other + ". Nada foi desfeito."});
  EXPECT_EQ(state(stores, dbName), gravado);
  EXPECT_EQ(state(stores, other), otherBefore);
}

// A save stopped by a database error keeps no record, and the record of
// the save before it is gone too: it is no longer the last save.
TEST_F(SaveUndo, ASaveThatFailedLeavesNothingToUndo) {
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO").lenient());
  write(win);
  db::Database outra;
  outra.params() = testsupport::StoreFixture::params();
  outra.setDatabaseName(dbName);
  outra.connect();
  db::Transaction lock(outra);
  db::Query update(lock);
  update.setSql("update Produtos set Nome = Nome where Codigo = :c");
  update.param("c").setInt(kCod70);
  update.execute();
  win.w().Tra_Geral.setLockTimeout(0);
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "260,00");
  win.press(ui::Key::F5);
  ASSERT_EQ(preco(demo::kWalkThrough, 2), 260.0) << "the save stopped after its first rows";
  lock.rollback();
  const Estado interrompido = state(stores, dbName);

  win.boxesSinceLastLook();
  win.press(ui::Key::F11);
  EXPECT_EQ(win.boxesSinceLastLook(), std::vector<std::string>{kNothingForUndo});
  EXPECT_EQ(state(stores, dbName), interrompido);
}

}  // namespace
}  // namespace persisttest
