// A calculation-mode run over a few hundred products of the scaled demo
// catalogue saves every row as a typed calculation saves it.
#include <gtest/gtest.h>

#include <map>

#include "ListWindowSteps.h"
#include "db/Database.h"
#include "schema/DemoCatalogueScale.h"

namespace batchtest {
namespace {

using batch::TFrmLote;

constexpr int kLinhas = 200;

// Every column of the rows a select gives, by key, as text ("" for null),
// leaving out the named columns.
std::map<long long, std::map<std::string, std::string>> linhas(const testsupport::StoreFixture& s,
                                                               const std::string& banco, const std::string& sql,
                                                               const std::vector<std::string>& fora = {}) {
  std::map<long long, std::map<std::string, std::string>> out;
  for (const auto& r : s.query(banco, sql)) {
    auto& l = out[r.asInt("CODIGO")];
    for (const db::Field& f : r.fields()) {
      if (std::find(fora.begin(), fora.end(), f.name()) != fora.end()) continue;
      l[f.name()] = f.isNull() ? "null" : f.asString();
    }
  }
  return out;
}

void ampliarCatalogo(const testsupport::StoreFixture& s) {
  db::Database banco;
  banco.setDatabaseName(s.mainStorePath());
  banco.params() = testsupport::StoreFixture::params();
  banco.connect();
  schema::seedScaledCatalogue(banco, 0, 2, platform::Date::today());
  banco.disconnect();
}

const char* kSqlAmostra =
    "select p.Codigo from Produtos p where p.Codigo < 5000000 and exists (select 1 from Calculo c where c.Codigo = "
    "p.Codigo) order by p.Codigo";

struct Resultado {
  std::vector<long long> lista;
  std::map<long long, std::map<std::string, std::string>> produtos, calculos;
};

// The rows of the sampled products and of their table products.
void lerAmostra(const testsupport::StoreFixture& s, const std::vector<long long>& amostra, Resultado& r) {
  const std::string banco = s.mainStorePath();
  for (long long c : amostra) {
    const std::string grupo = "(select Codigo from Produtos where Codigo_Referencia = " + std::to_string(c) + ")";
    for (auto& [k, v] : linhas(s, banco, "select * from Produtos where Codigo in " + grupo)) r.produtos[k] = v;
    for (auto& [k, v] : linhas(s, banco, "select * from Calculo where Codigo in " + grupo, {"DATA", "HORA"}))
      r.calculos[k] = v;
  }
}

TEST(FullRunTest, EveryRowIsSavedAsATypedCalculationSavesIt) {
  std::vector<long long> amostra;
  Resultado lote;
  {
    testsupport::StoreFixture stores;
    ampliarCatalogo(stores);
    for (const auto& r : stores.query(stores.mainStorePath(),
                                      "select first " + std::to_string(kLinhas) +
                                          " Codigo from Produtos where Codigo < 5000000 order by Codigo"))
      lote.lista.push_back(r.asInt("Codigo"));
    ASSERT_EQ(lote.lista.size(), static_cast<std::size_t>(kLinhas));
    // Products calculated before (their purchase inputs come from that
    // calculation in both runs), spread over the list.
    std::vector<long long> calculados;
    for (const auto& r : stores.query(stores.mainStorePath(), kSqlAmostra)) {
      const long long c = r.asInt("Codigo");
      if (std::find(lote.lista.begin(), lote.lista.end(), c) != lote.lista.end()) calculados.push_back(c);
    }
    ASSERT_GE(calculados.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) amostra.push_back(calculados[i * (calculados.size() - 1) / 3]);

    testsupport::MainWindow b(stores);
    b.onModal([&](ui::Form& f) {
      auto& l = dynamic_cast<TFrmLote&>(f);
      for (long long c : lote.lista) typeCode(l, c);
      b.dialogs().queue(ui::MsgButton::Yes);
      testsupport::clickButton(l, "btCalcular");
    });
    int sim = 0;
    b.onModal([&](ui::Form& f) {
      auto& revisao = dynamic_cast<TFrmLote&>(f);
      EXPECT_EQ(revisao.csDados.recordCount(), kLinhas);
      for (int i = 0; i < revisao.csDados.recordCount(); ++i) sim += cell(revisao, i, "Calculado") == "SIM";
    });
    b.dialogs().setLenient(true);  // the save run's own refusals, if any
    b.clickAutomatico();
    EXPECT_GT(sim, kLinhas / 2);
    EXPECT_EQ(stores.queryInt(stores.mainStorePath(), "select count(*) from Calculo where Data = current_date"),
              stores.queryInt(stores.mainStorePath(),
                              "select count(*) from Calculo c where c.Data = current_date and exists (select 1 from "
                              "Produtos p where p.Codigo = c.Codigo)"));
    lerAmostra(stores, amostra, lote);
  }

  Resultado mao;
  {
    testsupport::StoreFixture stores;
    ampliarCatalogo(stores);
    testsupport::MainWindow b(stores);
    auto& w = b.w();
    // The run loads its products without the sales footer (which would set
    // the entry date to the last arrival); so does this person.
    ui::runEvent([&] { w.eRodape->click(); });
    ASSERT_FALSE(w.eRodape->checked());
    for (long long c : amostra) {
      const double preco2 =
          stores.queryDouble(stores.mainStorePath(), "select Bravon2 from Produtos where Codigo = " + std::to_string(c));
      ui::runEvent([&] {
        w.eCodigo->setFocus();
        w.eCodigo->selectAll();
        w.typeText(std::to_string(c));
      });
      ui::runEvent([&] { w.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
      for (ui::Control* campo : {static_cast<ui::Control*>(w.eDataEntrada), static_cast<ui::Control*>(w.eNF),
                                 static_cast<ui::Control*>(w.ePedido), static_cast<ui::Control*>(w.VlCalculado2)})
        ui::runEvent([&] { campo->setFocus(); });
      char texto[32];
      std::snprintf(texto, sizeof texto, "%.2f", preco2);
      std::string digitado = texto;
      std::replace(digitado.begin(), digitado.end(), '.', ',');
      ui::runEvent([&] {
        w.VlCalculado2->selectAll();
        w.typeText(digitado);
      });
      for (ui::Control* campo : {static_cast<ui::Control*>(w.VlCalculado1), static_cast<ui::Control*>(w.VlCalculado3),
                                 static_cast<ui::Control*>(w.VlCalculado4), static_cast<ui::Control*>(w.VlBalcao5),
                                 static_cast<ui::Control*>(w.VlBalcao6)})
        ui::runEvent([&] { campo->setFocus(); });
      ui::runEvent([&] {
        w.btGravar->setFocus();
        w.btGravar->click();
      });
    }
    lerAmostra(stores, amostra, mao);
  }
  EXPECT_FALSE(lote.produtos.empty());
  EXPECT_EQ(lote.produtos, mao.produtos);
  EXPECT_EQ(lote.calculos, mao.calculos);
}

}  // namespace
}  // namespace batchtest
