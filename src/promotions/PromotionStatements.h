#pragma once
// The promotion panel's reads at a product load (PromotionPanel.cpp), in
// one place so that the batch benchmark runs exactly what the window runs.
namespace promotions {

// The product and its table products, with prices, quantity breaks and
// stock (CarregarPromocoes), by the reference :Codigo.
inline constexpr const char* kProductsOfReference =
    "select Codigo, Bravon1, Bravon2, Bravon3, Bravon4, Quant1, Quant2, Quant3, Quant4, Estoque_Atual "
    "from Produtos where Codigo_Referencia = :Codigo";

// Whether a code has a row in one of the five promotion tables
// (ProdutoEmPromocao), by :Codigo.
inline constexpr const char* kInPromotion =
    "select Codigo from Tabela where Promocao in ('50000', '60000', '70000', '80000', '90000') "
    "and Codigo = :Codigo";

}  // namespace promotions
