#pragma once
// The four statements of a product load (ProductLoad.cpp), in one place so
// that the product load and batch benchmarks run exactly what the window
// runs.
#include <string>

#include "stores/ProductFamily.h"

namespace workspace {

// Who calculated the product last (MostrarUltimoCalculo), by :codigo.
inline constexpr const char* kLastCalculation =
    "select first 1 usuario, data_hora from log_calculo where codigo = :codigo "
    "order by data_hora desc";

// The main store's prices and margin (CarregarPrecosBravon), by :Codigo.
inline constexpr const char* kPricesBravon =
    "select p.Bravon1, p.Bravon2, p.Bravon3, p.Bravon4, p.Bravon5, p.Bravon6, c.Lucro "
    "from Produtos p join Calculo c on c.Codigo = p.Codigo where p.Codigo = :Codigo";

// One left join of the product query: the table product `alias` of the
// family, on its reference product pNR.
inline std::string tableProductJoin(const char* alias, stores::Family family) {
  const std::string a = alias;
  return "  left join Produtos " + a + " on " + a + ".codigo_referencia = pNR.codigo and " +
         stores::sqlBetween(a + ".codigo", family) + "\n";
}

// The product row with its reference product, last calculation, flags and
// the first table product of each promotion family (CarregarProduto), by
// :Codigo.
inline const std::string kDataOfProduct = R"(
select
  pNR.Origem_Produto as Origem,
  coalesce(c.dola_negociado, 0) as dola_negociado,
  coalesce(c.dola_calculado, 0) as dola_calculado,
  coalesce(c.dola_pago, 0) as dola_pago,
  coalesce(c.dola_recalculado, 0) as dola_recalculado,
  c.dola_dt_negociado, c.dola_dt_calculado, c.dola_dt_pago, c.dola_dt_recalculado,
  coalesce(pNR.Site, 'N') as Site,
  coalesce(n.flag1, 0) as flag1, coalesce(n.flag2, 0) as flag2, coalesce(n.flag3, 0) as flag3,
  coalesce(n.flag4, 0) as flag4, coalesce(n.flag5, 0) as flag5, n.flag_abc as flagAbc,
  pNR.ipi as Ipi_Saida,
  p.Custo_Filial, p.despesa,
  p.Lorandiva1, p.Lorandiva2, p.Lorandiva3, p.Lorandiva4,
  pNR.Dolar_Entrada, pNR.Dolar_Entrada_Calculado,
  p.Bravon1, p.Bravon2, p.Bravon3, p.Bravon4, p.Bravon5, p.Bravon6,
  pNR.Filo, pNR.cst_icms, pNR.cst_pis, pNR.Classe, pNR.Nome,
  p.Codigo_Referencia, pNR.Fabricante,
  pNR.Estoque_Atual as Estoque, pNR.Embalagem, pNR.Cor, pNR.Tipo,
  coalesce(pNR.Calc_Auto, 'SIM') as Calc_Auto, pNR.classe_id, pNR.quant1,
  p50.codigo as cod50, p60.codigo as cod60, p70.codigo as cod70, p80.codigo as cod80,
  p90.codigo as cod90,
  pNR.Bravon1 as Preco1_NR, pNR.pis as PIS_Saida, pNR.cofins as cofins_Saida,
  p.custo_Saida
from Produtos p
  join Produtos pNR on pNR.codigo = p.codigo_referencia
  left join Calculo c on c.codigo = p.codigo
  left join N_Promocao n on n.produto = p.codigo_referencia
)" + tableProductJoin("p50", stores::Family::T50000) +
                                            tableProductJoin("p60", stores::Family::T60000) +
                                            tableProductJoin("p70", stores::Family::T70000) +
                                            tableProductJoin("p80", stores::Family::T80000) +
                                            tableProductJoin("p90", stores::Family::T90000) + "where p.Codigo = :Codigo";

// The previous calculation's inputs (CarregarCalculoAnterior), by :Codigo.
inline constexpr const char* kCalculationPrevious = "select * from Calculo where Codigo = :Codigo";

}  // namespace workspace
