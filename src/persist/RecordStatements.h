#pragma once
// The statements of the save run's writers (Records.cpp, SaveRun.cpp), in
// one place so that the save and batch benchmarks run exactly what the
// window runs.
namespace persist {

// The product row's prices, cost and purchase columns, by Codigo.
inline constexpr const char* kUpdateProduct =
    "Update Produtos Set "
    "Bravon1 = :Bravon1, Bravon2 = :Bravon2, Bravon3 = :Bravon3, Bravon4 = :Bravon4, "
    "Bravon5 = :Bravon5, Bravon6 = :Bravon6, "
    "BravonAnt1 = :BravonAnt1, BravonAnt2 = :BravonAnt2, BravonAnt3 = :BravonAnt3, "
    "BravonAnt4 = :BravonAnt4, "
    "Cat = :Cat, Custo_Filial = :Custo_Filial, Custo_Saida = :Custo_Saida, Despesa = :Despesa, "
    "Preco_Fabrica = :Preco_Fabrica, Desconto = :Desconto, "
    "Quant1 = :Quant1, Quant2 = :Quant2, Quant3 = :Quant3, Quant4 = :Quant4, "
    "Comissao = :Comissao, Dolar_Entrada = :Dolar_Entrada, "
    "Dolar_Entrada_Calculado = :Dolar_Entrada_Calculado, Site = :Site "
    "Where Codigo = :Codigo";

// The calculation record of a code, one per code.
inline constexpr const char* kWriteCalculation =
    "Update or Insert Into Calculo ("
    "Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, IPI, Frete, Pedido, Vlr_Frete, "
    "ICM_Entrada, CAT, ICM_Saida, Despesa, Custo_Saida, Lucro, Vlr_AVista, Vlr_30dd, Vlr_3060dd, "
    "Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2, Lancado, Vlr_IPI, Vlr_ICME, Substituicao, Pis, Cofins, "
    "Valor_Fabrica, Vlr_Filial, Vlr_ICMS, Vlr_PIS, Vlr_Cofins, Codigo, Pis_Saida, Vlr_Financeiro, "
    "Cofins_Saida, IPI_Saida, Vlr_IPI_Saida, dola_negociado, dola_calculado, dola_pago, "
    "dola_recalculado, dola_dt_negociado, dola_dt_calculado, dola_dt_pago, dola_dt_recalculado) "
    "Values ("
    ":Loja, :Data, :Hora, :Usuario, :Dt_Entrada, :Nota_Fiscal, :IPI, :Frete, :Pedido, :Vlr_Frete, "
    ":ICM_Entrada, :CAT, :ICM_Saida, :Despesa, :Custo_Saida, :Lucro, :Vlr_AVista, :Vlr_30dd, "
    ":Vlr_3060dd, :Vlr_306090dd, :Vlr_BALCAO1, :Vlr_BALCAO2, :Lancado, :Vlr_IPI, :Vlr_ICME, "
    ":Substituicao, :Pis, :Cofins, :Valor_Fabrica, :Vlr_Filial, :Vlr_ICMS, :Vlr_PIS, :Vlr_Cofins, "
    ":Codigo, :Pis_Saida, :Vlr_Financeiro, :Cofins_Saida, :IPI_Saida, :Vlr_IPI_Saida, "
    ":dola_negociado, :dola_calculado, :dola_pago, :dola_recalculado, :dola_dt_negociado, "
    ":dola_dt_calculado, :dola_dt_pago, :dola_dt_recalculado) "
    "MATCHING (codigo)";

// The promotion row (Tabela) of a table product, one per code.
inline constexpr const char* kWriteTable =
    "Update or insert into tabela ("
    "promocao, loja, valor1, valor2, valor3, valor4, quant1, quant2, quant3, quant4, codigo, "
    "classe, nome, filo, codref) "
    "values ("
    ":promocao, :loja, :valor1, :valor2, :valor3, :valor4, :quant1, :quant2, :quant3, :quant4, "
    ":codigo, :classe, :nome, :filo, :codref) "
    "matching (codigo)";

// The two purge statements at the end of a save run: a store that keeps its
// 90 000 rows (stores::keeps90000Rows) drops only the 'NULO' ones; every
// other store drops the 90 000 rows together with them.
inline constexpr const char* kRemove90000 = "Delete From Tabela Where promocao in ('90000', 'NULO') ";
inline constexpr const char* kRemoveNullKeeping90000 = "Delete From Tabela Where promocao in ('NULO') ";

// Whether the purge would find a row to delete: a purge that finds none
// changes nothing, and is then not run (a transaction of its own costs two
// synchronous page writes even when it writes no row).
inline constexpr const char* kAnyRowToPurge = "Select First 1 1 From Tabela Where promocao in ('90000', 'NULO') ";
inline constexpr const char* kAnyNuloRowToPurge = "Select First 1 1 From Tabela Where promocao in ('NULO') ";

}  // namespace persist
