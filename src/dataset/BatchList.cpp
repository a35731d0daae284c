/*
 * Builds the batch list's columns, one push per field. Their order, names, types and widths are
 * part of the list file: loadListFile compares them position by position with the target table, so
 * changing one here makes it refuse lists saved earlier.
 */
#include "dataset/BatchList.h"

#include <string>

namespace dataset {

std::vector<FieldDef> batchListFields() {
  std::vector<FieldDef> f;
  auto integer = [&](std::string name) { f.push_back({std::move(name), FieldType::Integer, 0}); };
  auto real = [&](std::string name) { f.push_back({std::move(name), FieldType::Float, 0}); };
  auto text = [&](std::string name, int width) { f.push_back({std::move(name), FieldType::Text, width}); };

  integer("Codigo");
  integer("CodRef");
  text("Produto", 60);
  real("Valor");
  integer("Perc");
  for (int i = 1; i <= 6; ++i) real("NovoPreco" + std::to_string(i));
  real("Lucro");
  text("Empresa", 60);
  real("CustoSaida");
  real("CustoFilial");
  real("ValorFabrica");
  for (int i = 1; i <= 6; ++i) real("Preco" + std::to_string(i));
  // Steps of 10 from 50 to 90 give five fields, Custo50 to Custo90.
  for (int family = 50; family <= 90; family += 10) real("Custo" + std::to_string(family));
  text("Calculado", 3);
  for (int i = 1; i <= 5; ++i) text("Flag" + std::to_string(i), 3);
  text("ABC", 1);
  text("Tabela", 1);
  f.push_back({"RegraPrecoCalculo", FieldType::Boolean, 0});
  text("Quantidade", 6);
  return f;
}

}  // namespace dataset
