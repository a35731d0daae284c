/*
 * Finds a control's caption by scanning a fixed table from the top and returns it as a string of
 * its own. The table is a compile-time constant, so lookups share no changing state and need no
 * setup. A name the table lacks comes back unchanged, so a message can still name the field.
 */
#include "workspace/FieldCaptions.h"

#include <string_view>

namespace workspace {

namespace {

// Both members are views that own no text. The entries below point at string literals, which last
// as long as the program; a view of a temporary string would dangle.
struct Caption {
  std::string_view field, caption;
};

// Field names must be unique, since the scan stops at the first match. The order has no other
// effect.
constexpr Caption kCaptions[] = {
    {"eNF", "Nota Fiscal"},
    {"ePedido", "Pedido"},
    {"eIPI_Entrada", "IPI (entrada)"},
    {"eSubstituicao", "Subst. Tributária"},
    {"ePIS_Entrada", "PIS (entrada)"},
    {"eCofins_Entrada", "Cofins (entrada)"},
    {"eFrete", "Frete"},
    {"eICMS_Entrada", "ICMS (entrada)"},
    {"eDolarEntrada", "Dolar Entrada"},
    {"eDolarEntradaCalculado", "Dolar Entrada Calculado"},
    {"eValorFabrica", "Valor de Fábrica"},
    {"vIPI_Entrada", "IPI (entrada, valor)"},
    {"vSubstituicao", "Subst. Tributária (valor)"},
    {"vPIS_Entrada", "PIS (entrada, valor)"},
    {"vCofins_Entrada", "Cofins (entrada, valor)"},
    {"vFrete", "Frete (valor)"},
    {"vICMS_Entrada", "ICMS (entrada, valor)"},
    {"VlCalculado1", "A Vista"},
    {"VlCalculado2", "30 dias"},
    {"VlCalculado3", "30 60 dias"},
    {"VlCalculado4", "30 60 90 dias"},
    {"VlBalcao5", "Balcão I"},
    {"VlBalcao6", "Balcão I I"},
    {"eFilial", "Valor Filial"},
    {"eCAT", "CAT"},
    {"eIPI_Saida", "IPI (saída)"},
    {"eICMS_Saida", "ICMS (saída)"},
    {"ePIS_Saida", "PIS (saída)"},
    {"eCofins_Saida", "Cofins (saída)"},
    {"eIRPJ", "IRPJ"},
    {"eCSLL", "Cont. Social (CSLL)"},
    {"eDespesas", "Despesas"},
    {"ePREVIDENCIA", "Previdência"},
    {"eCartaoCredito", "Cartão Crédito"},
    {"vIPI_Saida", "IPI (saída, valor)"},
    {"vICMS_Saida", "ICMS (saída, valor)"},
    {"vPIS_Saida", "PIS (saída, valor)"},
    {"vCofins_Saida", "Cofins (saída, valor)"},
    {"vIRPJ", "IRPJ (valor)"},
    {"vCSLL", "Cont. Social (valor)"},
    {"vDespesas", "Despesas (valor)"},
    {"vPrevidencia", "Previdência (valor)"},
    {"vCartaoCredito", "Cartão Crédito (valor)"},
    {"eCusto", "Custo de Saída"},
    {"eLucro", "Lucro"},
    {"eDifBalcao1", "%. Lucro B1"},
    {"eDifBalcao2", "% Lucro B2:"},
    {"ePromoNumerica", "Prom. Numér."},
    {"ePromoComissao", "Prom. Comiss."},
    {"eQuantMaxima", "Qde. Máxima de Venda"},
    {"eMargemDesejada", "Margem desejada %"},
    {"eDolarNegociado", "Negociado"},
    {"eDolarCalculado", "Calculado"},
    {"eDolarPago", "Pago"},
    {"eDolarRecalculado", "Recalculado"},
};

}  // namespace

// The match is exact, case included: "eFrete" gives "Frete" and "vFrete" gives "Frete (valor)",
// but "efrete" comes back as "efrete". An empty name matches no entry and gives an empty string.
std::string FieldCaption(const std::string& controlName) {
  for (const Caption& c : kCaptions)
    if (c.field == controlName) return std::string(c.caption);
  return controlName;
}

}  // namespace workspace
