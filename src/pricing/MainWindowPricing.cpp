/*
 * Connects the main window's pricing interface to the free functions of this namespace. A call
 * arrives through workspace::WindowPricing, and the object passes its arguments on unchanged and
 * hands back any result, so the calculations and field rules stay in the functions. The window
 * comes in as an argument on the calls that need it, which lets one shared object serve more than
 * one window. Whatever a function throws goes straight to the caller.
 */
#include "pricing/MainWindowPricing.h"

#include "pricing/Commission.h"
#include "pricing/CostBuildUp.h"
#include "pricing/FieldHandlers.h"
#include "pricing/OutOfState.h"
#include "pricing/PriceChange.h"
#include "pricing/PriceLevels.h"
#include "pricing/StoreRules.h"

namespace pricing {

namespace {

using workspace::TFormPrincipal;

// Adds no data members, so the const methods have nothing of their own to change; they act on the
// window or control passed by reference, or on state the functions reach themselves.
class MainWindowPricing final : public workspace::WindowPricing {
 public:
  // The pricing:: qualifier is required here and below: inside the class the bare name finds this
  // member first, so the call would recurse without end instead of reaching the free function.
  void CalcularPrecos(TFormPrincipal& w) const override { pricing::CalcularPrecos(w); }
  void HabilitarPrecos(TFormPrincipal& w) const override { pricing::HabilitarPrecos(w); }
  void CalcularLucroBalcao(TFormPrincipal& w) const override { pricing::CalcularLucroBalcao(w); }
  double CalcularMargem(double preco, double custo) const override { return pricing::CalcularMargem(preco, custo); }
  void CalcularPrecosDerivados(TFormPrincipal& w) const override { pricing::CalcularPrecosDerivados(w); }
  double CalcularCustoTabela(TFormPrincipal& w, const std::string& tabela, double preco) const override {
    return pricing::CalcularCustoTabela(w, tabela, preco);
  }
  double DespesaTabela(TFormPrincipal& w, const std::string& tabela) const override {
    return pricing::DespesaTabela(w, tabela);
  }
  double CalcularComissao(long long codigo, const std::string& nome, const std::string& classe) const override {
    return pricing::CalcularComissao(codigo, nome, classe);
  }
  void TravarCampo(ui::Control& fieldName) const override { pricing::TravarCampo(fieldName); }
  void LiberarCampo(ui::Control& fieldName) const override { pricing::LiberarCampo(fieldName); }
  void editedFieldExit(TFormPrincipal& w) const override { pricing::editedFieldExit(w); }
  void eIPI_EntradaEnter(TFormPrincipal& w) const override { pricing::eIPI_EntradaEnter(w); }
  void eIPI_EntradaExit(TFormPrincipal& w) const override { pricing::eIPI_EntradaExit(w); }
  void eSubstituicaoEnter(TFormPrincipal& w) const override { pricing::eSubstituicaoEnter(w); }
  void eSubstituicaoExit(TFormPrincipal& w) const override { pricing::eSubstituicaoExit(w); }
  void eICMS_EntradaEnter(TFormPrincipal& w) const override { pricing::eICMS_EntradaEnter(w); }
  void eICMS_EntradaExit(TFormPrincipal& w) const override { pricing::eICMS_EntradaExit(w); }
  void eFreteEnter(TFormPrincipal& w) const override { pricing::eFreteEnter(w); }
  void eICMS_SaidaEnter(TFormPrincipal& w) const override { pricing::eICMS_SaidaEnter(w); }
  void eICMS_SaidaExit(TFormPrincipal& w) const override { pricing::eICMS_SaidaExit(w); }
  void eDataEntradaEnter(TFormPrincipal& w) const override { pricing::eDataEntradaEnter(w); }
  void VlCalculado2Exit(TFormPrincipal& w) const override { pricing::VlCalculado2Exit(w); }
  void eMargemDesejadaKeyPress(TFormPrincipal& w, char32_t& key) const override {
    pricing::eMargemDesejadaKeyPress(w, key);
  }
  void CompararStores(TFormPrincipal& w) const override { pricing::CompararStores(w); }
  void VlBalcao6Enter(TFormPrincipal& w) const override { pricing::VlBalcao6Enter(w); }
  void eCustoChange(TFormPrincipal& w) const override { pricing::eCustoChange(w); }
  // Named after one field, yet it redoes the whole set of change labels, since showPriceChanges
  // walks its six rows on each call.
  void VlCalculado1Change(TFormPrincipal& w) const override { pricing::showPriceChanges(w); }
  void chForaClick(TFormPrincipal& w) const override { pricing::chForaClick(w); }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference but
// must not delete it.
const workspace::WindowPricing& mainWindowPricing() {
  static const MainWindowPricing pricing;
  return pricing;
}

}  // namespace pricing
