#pragma once
// The writes of the batch run, each one statement with bound values in a
// fresh transaction of the main window's connection, committed at once. A
// database error is passed on with the statement's transaction left open
// (the next use of the pair ends it).
#include <array>
#include <string>

namespace workspace {
class TFormPrincipal;
}

namespace batch {

// The six prices DefinirPrecosRegra derives from a new price 2 `x` for a
// code at a store (eLojas text), each rounded to two decimals (ties to even):
//   ordinary code    level 1 x - 4,5 %, level 3 x + 2,5 %, level 4 x + 5 %
//   50 000 family    level 1 x * 0,97, level 3 x / 0,985, level 4 level 3 / 0,985
//   70 000 family    level 1 x - 1 %, level 3 x * 1,01, level 4 level 3 * 1,01
//   other codes      levels 1, 3 and 4 at 0
// level 5 = level 4 and level 6 = level 5 * 1,05; at ROLDAMIR, RDP-1 and
// RD-QUIRO level 5 = x * f(x) (2,0 below 1 ... 1,0 from 90) and level 6 =
// level 5 * 1,1. Code 2000000 at 100,00: 95,50 100,00 102,50 105,00 105,00
// 110,25 (ROLDAMIR: ... 100,00 110,00).
std::array<double, 6> PricesOfRule(long long codigo, double x, const std::string& loja);

// Bravon1..6 of the product := PricesOfRule (Qry_Geral).
void DefinirPrecosRegra(workspace::TFormPrincipal& w, long long codigo, double price2);
// Bravon1..6 of the product := the six prices, each rounded to two decimals
// (Qry_Geral).
void DefinirPrecos(workspace::TFormPrincipal& w, long long codigo, const std::array<double, 6>& prices);
// Quant1..4 of the product := quantidade (Qry_Geral).
void GravarQuantidade(workspace::TFormPrincipal& w, long long codigo, int quantidade);
// Deletes the product's Tabela rows (qryGeral).
void RetirarTabela(workspace::TFormPrincipal& w, long long codigo);
// Update-or-insert of the product's Tabela row matching codigo: promocao by
// the code's family ("50000" ... "90000"; "INDICAR" for an ordinary code
// equal to its reference code, else empty), loja "PELUNDA", the reference
// code and the title "CALCULO EM LOTE" (qryGeral).
void GravarTabelaLote(workspace::TFormPrincipal& w, long long codigo, long long codref);
// The promocao text GravarTabelaLote writes.
std::string PromotionOfBatch(long long codigo, long long codref);

}  // namespace batch
