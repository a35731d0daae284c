#pragma once
// The batch list: the fields of the in-memory table that holds the products
// of one batch run, in their order (also the field order of its list file).
#include <vector>

#include "dataset/FieldDef.h"

namespace dataset {

// The 37 fields: Codigo, CodRef, Produto (text 60), Valor, Perc,
// NovoPreco1..6, Lucro, Empresa (text 60), CustoSaida, CustoFilial,
// ValorFabrica, Preco1..6, Custo50..90, Calculado (text 3), Flag1..5
// (text 3), ABC (text 1), Tabela (text 1), RegraPrecoCalculo (boolean),
// Quantidade (text 6).
std::vector<FieldDef> batchListFields();

}  // namespace dataset
