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

// Length of the batch list; the review window must show as many rows.
constexpr int kLines = 200;

// Every column of the rows a select gives, by key, as text ("" for null),
// leaving out the named columns.
std::map<long long, std::map<std::string, std::string>> lines(const testsupport::StoreFixture& s,
                                                               const std::string& dbName, const std::string& sql,
                                                               const std::vector<std::string>& fora = {}) {
  std::map<long long, std::map<std::string, std::string>> out;
  for (const auto& r : s.query(dbName, sql)) {
    // Rows with the same code share one entry, where a later row overwrites the columns of an
    // earlier one.
    auto& l = out[r.asInt("CODIGO")];
    for (const db::Field& f : r.fields()) {
      // The comparison is exact, so names to leave out must be spelled as the field reports them,
      // in capitals for DATA and HORA.
      if (std::find(fora.begin(), fora.end(), f.name()) != fora.end()) continue;
      l[f.name()] = f.isNull() ? "null" : f.asString();
    }
  }
  return out;
}

// Both runs call this on a fixture of their own, so they start from the same catalogue. The
// connection is closed again before the window opens.
void widenCatalogue(const testsupport::StoreFixture& s) {
  db::Database dbName;
  dbName.setDatabaseName(s.mainStorePath());
  dbName.params() = testsupport::StoreFixture::params();
  dbName.connect();
  schema::seedScaledCatalogue(dbName, 0, 2, platform::Date::today());
  dbName.disconnect();
}

// Keeps to codes below 5 000 000, as table products such as 5234567 lie above, and to products
// that already have a calculation.
const char* kSqlSample =
    "select p.Codigo from Produtos p where p.Codigo < 5000000 and exists (select 1 from Calculo c where c.Codigo = "
    "p.Codigo) order by p.Codigo";

// The maps are keyed by product code, so one comparison of two results covers which rows exist and
// what their columns hold.
struct Result {
  std::vector<long long> list;
  std::map<long long, std::map<std::string, std::string>> products, calculations;
};

// The rows of the sampled products and of their table products.
void readSample(const testsupport::StoreFixture& s, const std::vector<long long>& sample, Result& r) {
  const std::string dbName = s.mainStorePath();
  for (long long c : sample) {
    const std::string group = "(select Codigo from Produtos where Codigo_Referencia = " + std::to_string(c) + ")";
    for (auto& [k, v] : lines(s, dbName, "select * from Produtos where Codigo in " + group)) r.products[k] = v;
    // Date and time of the calculation are left out because the two runs save at different
    // moments.
    for (auto& [k, v] : lines(s, dbName, "select * from Calculo where Codigo in " + group, {"DATA", "HORA"}))
      r.calculations[k] = v;
  }
}

// Runs the batch over the whole list in one fixture, then types a sample of four products by hand
// in a second one, and expects the same rows. Typing the full list would add little, so the sample
// stands for it.
TEST(FullRunTest, EveryRowIsSavedAsATypedCalculationSavesIt) {
  std::vector<long long> sample;
  Result batchWindow;
  {
    testsupport::StoreFixture stores;
    widenCatalogue(stores);
    for (const auto& r : stores.query(stores.mainStorePath(),
                                      "select first " + std::to_string(kLines) +
                                          " Codigo from Produtos where Codigo < 5000000 order by Codigo"))
      batchWindow.list.push_back(r.asInt("Codigo"));
    ASSERT_EQ(batchWindow.list.size(), static_cast<std::size_t>(kLines));
    // Products calculated before (their purchase inputs come from that
    // calculation in both runs), spread over the list.
    std::vector<long long> calculated;
    for (const auto& r : stores.query(stores.mainStorePath(), kSqlSample)) {
      const long long c = r.asInt("Codigo");
      // A calculated product counts only if the batch list holds it; otherwise the batch would
      // never touch it and the comparison would mean nothing.
      if (std::find(batchWindow.list.begin(), batchWindow.list.end(), c) != batchWindow.list.end()) calculated.push_back(c);
    }
    ASSERT_GE(calculated.size(), 4u);
    // Picks the first, the last and two between: with 10 products the indexes are 0, 3, 6 and 9.
    // At least four are required above, so no product is picked twice.
    for (std::size_t i = 0; i < 4; ++i) sample.push_back(calculated[i * (calculated.size() - 1) / 3]);

    testsupport::MainWindow b(stores);
    // Steps are queued before the click that opens the windows. The first one serves the list
    // window, the second the review that follows the calculation.
    b.onModal([&](ui::Form& f) {
      auto& l = dynamic_cast<TFrmLote&>(f);
      for (long long c : batchWindow.list) typeCode(l, c);
      // The answer must be waiting before the button is clicked, since the box opens during that
      // click.
      b.dialogs().queue(ui::MsgButton::Yes);
      testsupport::clickButton(l, "btCalcular");
    });
    int yes = 0;
    b.onModal([&](ui::Form& f) {
      auto& review = dynamic_cast<TFrmLote&>(f);
      EXPECT_EQ(review.csDados.recordCount(), kLines);
      for (int i = 0; i < review.csDados.recordCount(); ++i) yes += cell(review, i, "Calculado") == "SIM";
    });
    b.dialogs().setLenient(true);  // the save run's own refusals, if any
    b.clickAutomatic();
    // Some products may be refused, but more than 100 of the 200 rows must be marked as
    // calculated, or the run proves too little.
    EXPECT_GT(yes, kLines / 2);
    // Counts today's calculations twice, the second time only those with a product, so a
    // calculation saved under an unknown code makes the numbers differ.
    EXPECT_EQ(stores.queryInt(stores.mainStorePath(), "select count(*) from Calculo where Data = current_date"),
              stores.queryInt(stores.mainStorePath(),
                              "select count(*) from Calculo c where c.Data = current_date and exists (select 1 from "
                              "Produtos p where p.Codigo = c.Codigo)"));
    // Has to happen inside this block, while the fixture and its databases still exist.
    readSample(stores, sample, batchWindow);
  }

  Result hand;
  {
    testsupport::StoreFixture stores;
    widenCatalogue(stores);
    testsupport::MainWindow b(stores);
    auto& w = b.w();
    // The run loads its products without the sales footer (which would set
    // the entry date to the last arrival); so does this person.
    ui::runEvent([&] { w.eRodape->click(); });
    // The click toggles the box, so this makes sure that it ended up off.
    ASSERT_FALSE(w.eRodape->checked());
    for (long long c : sample) {
      // The batch list received codes only, so the price typed here is the product's own current
      // price 2, read before anything is saved for it.
      const double price2 =
          stores.queryDouble(stores.mainStorePath(), "select Bravon2 from Produtos where Codigo = " + std::to_string(c));
      ui::runEvent([&] {
        w.eCodigo->setFocus();
        w.eCodigo->selectAll();
        w.typeText(std::to_string(c));
      });
      ui::runEvent([&] { w.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
      // Focus moves from field to field as with a person, so that the enter and exit handlers run
      // before the price is typed.
      for (ui::Control* fieldName : {static_cast<ui::Control*>(w.eDataEntrada), static_cast<ui::Control*>(w.eNF),
                                 static_cast<ui::Control*>(w.ePedido), static_cast<ui::Control*>(w.VlCalculado2)})
        ui::runEvent([&] { fieldName->setFocus(); });
      char texto[32];
      std::snprintf(texto, sizeof texto, "%.2f", price2);
      std::string digitado = texto;
      // The field is typed with a decimal comma: 179.9 is formatted as 179.90 and entered as
      // 179,90.
      std::replace(digitado.begin(), digitado.end(), '.', ',');
      ui::runEvent([&] {
        w.VlCalculado2->selectAll();
        w.typeText(digitado);
      });
      // Moving on leaves VlCalculado2, which lets its exit handler work on the typed price, and
      // then passes through the other price fields before the save.
      for (ui::Control* fieldName : {static_cast<ui::Control*>(w.VlCalculado1), static_cast<ui::Control*>(w.VlCalculado3),
                                 static_cast<ui::Control*>(w.VlCalculado4), static_cast<ui::Control*>(w.VlBalcao5),
                                 static_cast<ui::Control*>(w.VlBalcao6)})
        ui::runEvent([&] { fieldName->setFocus(); });
      ui::runEvent([&] {
        w.btGravar->setFocus();
        w.btGravar->click();
      });
    }
    readSample(stores, sample, hand);
  }
  // Two empty results would be equal, so the comparison needs at least one row to count.
  EXPECT_FALSE(batchWindow.products.empty());
  EXPECT_EQ(batchWindow.products, hand.products);
  EXPECT_EQ(batchWindow.calculations, hand.calculations);
}

}  // namespace
}  // namespace batchtest
