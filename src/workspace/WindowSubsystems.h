#pragma once
// The behaviour that the folders above workspace/ give the main window.
// TFormPrincipal's named methods delegate to these interfaces; plugin/, which
// opens the windows, hands every window their implementations when it is
// created (plugin/MainWindowSubsystems.h). So the window reaches the
// subsystems only through what it declares here, and every include and call
// between the folders runs one way.
//
// Each implementation is stateless and lives as long as the program; the
// window keeps references to them.
#include <exception>
#include <string>

#include "ui/Events.h"

namespace workspace {

class TFormPrincipal;

// The window's own events and its error report (plugin/).
class WindowEvents {
 public:
  virtual void FormCreate(TFormPrincipal& janela) const = 0;
  virtual void FormActivate(TFormPrincipal& janela) const = 0;
  virtual void FormClose(TFormPrincipal& janela) const = 0;
  virtual void FormKeyDown(TFormPrincipal& janela, ui::Key& key, ui::Shift shift) const = 0;
  virtual void eRodapeClick(TFormPrincipal& janela) const = 0;
  virtual void TratarErro(TFormPrincipal& janela, const std::exception& e) const = 0;

 protected:
  ~WindowEvents() = default;
};

// The promotion panel, the flags dialog, the promotion codes and the
// product switches (promotions/).
class WindowPromotions {
 public:
  // The promotion row of the loaded product's reference code.
  virtual void CarregarPromocoes(TFormPrincipal& janela) const = 0;
  virtual void DesativarPromocoes(TFormPrincipal& janela) const = 0;
  virtual void AtivarPromocoes(TFormPrincipal& janela) const = 0;
  // The click on the box of a promotion table ("50000" ... "90000").
  virtual void tableBoxClick(TFormPrincipal& janela, const std::string& table) const = 0;
  // A mouse press on any table's box.
  virtual void tableBoxMouseDown(TFormPrincipal& janela) const = 0;
  // The click on a code label of the promotion row or of a footer block.
  virtual void codeLabelClick(TFormPrincipal& janela, ui::Control& label) const = 0;
  virtual void btFlagsClick(TFormPrincipal& janela) const = 0;
  virtual void ePromoNumericaExit(TFormPrincipal& janela) const = 0;
  virtual void ePromoComissaoExit(TFormPrincipal& janela) const = 0;
  virtual void ePromoComissaoKeyPress(TFormPrincipal& janela, ui::Control& sender, char32_t& key) const = 0;
  virtual void eECommerceClick(TFormPrincipal& janela) const = 0;
  virtual void eAutomaticoClick(TFormPrincipal& janela) const = 0;

 protected:
  ~WindowPromotions() = default;
};

// What a subsystem keeps with one window (the undo record of its last
// save): the window holds it and drops it with itself, knowing nothing of
// what it is.
class KeptRecord {
 public:
  virtual ~KeptRecord() = default;
};

// The save run, its undo and the quantity breaks (persist/).
class WindowSaving {
 public:
  virtual void GravarCalculo(TFormPrincipal& janela) const = 0;
  virtual void btGravarClick(TFormPrincipal& janela) const = 0;
  // "Desfazer último cálculo": the last save of the window put back.
  virtual void DesfazerUltimoCalculo(TFormPrincipal& janela) const = 0;
  // Leaving the last field of a quantity group.
  virtual void eQde503Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde60Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde704Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde80Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde501KeyPress(TFormPrincipal& janela, ui::Control& sender, char32_t& key) const = 0;

 protected:
  ~WindowSaving() = default;
};

// The calculation sheet and the handlers of the price and rate fields
// (pricing/).
class WindowPricing {
 public:
  virtual void CalcularPrecos(TFormPrincipal& janela) const = 0;
  virtual void HabilitarPrecos(TFormPrincipal& janela) const = 0;
  virtual void CalcularLucroBalcao(TFormPrincipal& janela) const = 0;
  virtual double CalcularMargem(double preco, double custo) const = 0;
  virtual void CalcularPrecosDerivados(TFormPrincipal& janela) const = 0;
  virtual double CalcularCustoTabela(TFormPrincipal& janela, const std::string& tabela, double preco) const = 0;
  virtual double DespesaTabela(TFormPrincipal& janela, const std::string& tabela) const = 0;
  virtual double CalcularComissao(long long codigo, const std::string& nome, const std::string& classe) const = 0;
  virtual void TravarCampo(ui::Control& campo) const = 0;
  virtual void LiberarCampo(ui::Control& campo) const = 0;
  // Leaving a purchase or rate field that has no handler of its own.
  virtual void editedFieldExit(TFormPrincipal& janela) const = 0;
  virtual void eIPI_EntradaEnter(TFormPrincipal& janela) const = 0;
  virtual void eIPI_EntradaExit(TFormPrincipal& janela) const = 0;
  virtual void eSubstituicaoEnter(TFormPrincipal& janela) const = 0;
  virtual void eSubstituicaoExit(TFormPrincipal& janela) const = 0;
  virtual void eICMS_EntradaEnter(TFormPrincipal& janela) const = 0;
  virtual void eICMS_EntradaExit(TFormPrincipal& janela) const = 0;
  virtual void eFreteEnter(TFormPrincipal& janela) const = 0;
  virtual void eICMS_SaidaEnter(TFormPrincipal& janela) const = 0;
  virtual void eICMS_SaidaExit(TFormPrincipal& janela) const = 0;
  virtual void eDataEntradaEnter(TFormPrincipal& janela) const = 0;
  virtual void VlCalculado2Exit(TFormPrincipal& janela) const = 0;
  virtual void eMargemDesejadaKeyPress(TFormPrincipal& janela, char32_t& key) const = 0;
  // "Todas as lojas (F7)": the purchase typed at every store side by side.
  virtual void CompararLojas(TFormPrincipal& janela) const = 0;
  virtual void VlBalcao6Enter(TFormPrincipal& janela) const = 0;
  virtual void eCustoChange(TFormPrincipal& janela) const = 0;
  // A change of a calculated or current price.
  virtual void VlCalculado1Change(TFormPrincipal& janela) const = 0;
  virtual void chForaClick(TFormPrincipal& janela) const = 0;

 protected:
  ~WindowPricing() = default;
};

// The batch run (batch/).
class WindowBatch {
 public:
  virtual void Button5Click(TFormPrincipal& janela) const = 0;

 protected:
  ~WindowBatch() = default;
};

// The implementations a window works with.
struct WindowSubsystems {
  const WindowEvents& events;
  const WindowPromotions& promotions;
  const WindowSaving& saving;
  const WindowPricing& pricing;
  const WindowBatch& batch;
};

}  // namespace workspace
