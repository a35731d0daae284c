// The demo's support database: the four rights, and the main store.
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "schema/DemoData.h"
#include "schema/DemoStores.h"
#include "stores/StoreRegistry.h"

namespace schema {
namespace {

// The search goes on after the inserted text, so a replacement that contains the searched text,
// such as "DEMO" to "DEMO2", is not replaced again. The searched text must not be empty, or the
// loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

}  // namespace

void seedSupport(db::Database& database, const std::string& demoUser) {
  struct Row {
    int id;
    const char* nome;
    std::string valor;
  };
  // The user lists are written with different separators (commas, brackets, semicolons). Two rows
  // share the name kPermissionCalculationNegative and differ by ID.
  const std::vector<Row> rows{
      {1, kPermissionCalculation, "DEMO, GERENTE, COMPRADOR"},
      {2, kPermissionCalculation50000, "[DEMO] [GERENTE]"},
      {3, kPermissionCalculationNegative, "DEMO;GERENTE"},
      {0, kPermissionCalculationNegative, "COMPRADOR"},
      {4, kPermissionCalculationPromotions,
       std::string("PROMOCOES: [") + kPromotionsProtected + "], DEMO, GERENTE"},
      {10, "LOJA_PRINCIPAL", std::string(kStores[stores::kMainStore].code)},
  };
  db::Transaction tra(database);
  tra.start();
  db::Query q(tra);
  q.setSql("insert into Propriedade (ID, NOME, VALOR) values (:ID, :NOME, :VALOR)");
  for (const Row& row : rows) {
    q.param("ID").setInt(row.id);
    q.param("NOME").setString(row.nome);
    // The user name is put in while inserting: with "TESTE" as demoUser, "DEMO;GERENTE" is stored
    // as "TESTE;GERENTE".
    q.param("VALOR").setString(replaceAll(row.valor, "DEMO", demoUser));
    q.execute();
  }
  // The commit comes after the last row, so the rights and the main store appear together.
  tra.commit();
}

}  // namespace schema
