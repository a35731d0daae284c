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
  virtual void FormCreate(TFormPrincipal& mainWindow) const = 0;
  virtual void FormActivate(TFormPrincipal& mainWindow) const = 0;
  virtual void FormClose(TFormPrincipal& mainWindow) const = 0;
  virtual void FormKeyDown(TFormPrincipal& mainWindow, ui::Key& key, ui::Shift shift) const = 0;
  virtual void eRodapeClick(TFormPrincipal& mainWindow) const = 0;
  virtual void TratarErro(TFormPrincipal& mainWindow, const std::exception& e) const = 0;

 protected:
  ~WindowEvents() = default;
};

// The promotion panel, the flags dialog, the promotion codes and the
// product switches (promotions/).
class WindowPromotions {
 public:
  // The promotion row of the loaded product's reference code.
  virtual void CarregarPromocoes(TFormPrincipal& mainWindow) const = 0;
  virtual void DesativarPromocoes(TFormPrincipal& mainWindow) const = 0;
  virtual void AtivarPromocoes(TFormPrincipal& mainWindow) const = 0;
  // The click on the box of a promotion table ("50000" ... "90000").
  virtual void tableBoxClick(TFormPrincipal& mainWindow, const std::string& table) const = 0;
  // A mouse press on any table's box.
  virtual void tableBoxMouseDown(TFormPrincipal& mainWindow) const = 0;
  // The click on a code label of the promotion row or of a footer block.
  virtual void codeLabelClick(TFormPrincipal& mainWindow, ui::Control& label) const = 0;
  virtual void btFlagsClick(TFormPrincipal& mainWindow) const = 0;
  virtual void ePromoNumericaExit(TFormPrincipal& mainWindow) const = 0;
  virtual void ePromoComissaoExit(TFormPrincipal& mainWindow) const = 0;
  virtual void ePromoComissaoKeyPress(TFormPrincipal& mainWindow, ui::Control& sender, char32_t& key) const = 0;
  virtual void eECommerceClick(TFormPrincipal& mainWindow) const = 0;
  virtual void eAutomaticoClick(TFormPrincipal& mainWindow) const = 0;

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

// What one save run did: it wrote, or it refused with the message it
// showed (an empty refusal when it stopped without one, as on a disabled
// save button).
struct SaveOutcome {
  bool written = false;
  std::string refusal;
};

// The save run, its undo and the quantity breaks (persist/).
class WindowSaving {
 public:
  virtual SaveOutcome GravarCalculo(TFormPrincipal& mainWindow) const = 0;
  virtual void btGravarClick(TFormPrincipal& mainWindow) const = 0;
  // "Desfazer último cálculo": the last save of the window put back.
  virtual void UndoLastCalculation(TFormPrincipal& mainWindow) const = 0;
  // Leaving the last field of a quantity group.
  virtual void eQde503Exit(TFormPrincipal& mainWindow) const = 0;
  virtual void eQde60Exit(TFormPrincipal& mainWindow) const = 0;
  virtual void eQde704Exit(TFormPrincipal& mainWindow) const = 0;
  virtual void eQde80Exit(TFormPrincipal& mainWindow) const = 0;
  virtual void eQde501KeyPress(TFormPrincipal& mainWindow, ui::Control& sender, char32_t& key) const = 0;

 protected:
  ~WindowSaving() = default;
};

// The calculation sheet and the handlers of the price and rate fields
// (pricing/).
class WindowPricing {
 public:
  virtual void CalcularPrecos(TFormPrincipal& mainWindow) const = 0;
  virtual void HabilitarPrecos(TFormPrincipal& mainWindow) const = 0;
  virtual void CalcularLucroBalcao(TFormPrincipal& mainWindow) const = 0;
  virtual double CalcularMargem(double preco, double custo) const = 0;
  virtual void CalcularPrecosDerivados(TFormPrincipal& mainWindow) const = 0;
  virtual double CalcularCustoTabela(TFormPrincipal& mainWindow, const std::string& tabela, double preco) const = 0;
  virtual double DespesaTabela(TFormPrincipal& mainWindow, const std::string& tabela) const = 0;
  virtual double CalcularComissao(long long codigo, const std::string& nome, const std::string& classe) const = 0;
  virtual void TravarCampo(ui::Control& fieldName) const = 0;
  virtual void LiberarCampo(ui::Control& fieldName) const = 0;
  // Leaving a purchase or rate field that has no handler of its own.
  virtual void editedFieldExit(TFormPrincipal& mainWindow) const = 0;
  virtual void eIPI_EntradaEnter(TFormPrincipal& mainWindow) const = 0;
  virtual void eIPI_EntradaExit(TFormPrincipal& mainWindow) const = 0;
  virtual void eSubstituicaoEnter(TFormPrincipal& mainWindow) const = 0;
  virtual void eSubstituicaoExit(TFormPrincipal& mainWindow) const = 0;
  virtual void eICMS_EntradaEnter(TFormPrincipal& mainWindow) const = 0;
  virtual void eICMS_EntradaExit(TFormPrincipal& mainWindow) const = 0;
  virtual void eFreteEnter(TFormPrincipal& mainWindow) const = 0;
  virtual void eICMS_SaidaEnter(TFormPrincipal& mainWindow) const = 0;
  virtual void eICMS_SaidaExit(TFormPrincipal& mainWindow) const = 0;
  virtual void eDataEntradaEnter(TFormPrincipal& mainWindow) const = 0;
  virtual void VlCalculado2Exit(TFormPrincipal& mainWindow) const = 0;
  virtual void eMargemDesejadaKeyPress(TFormPrincipal& mainWindow, char32_t& key) const = 0;
  // "Todas as lojas (F7)": the purchase typed at every store side by side.
  virtual void CompararStores(TFormPrincipal& mainWindow) const = 0;
  virtual void VlBalcao6Enter(TFormPrincipal& mainWindow) const = 0;
  virtual void eCustoChange(TFormPrincipal& mainWindow) const = 0;
  // A change of a calculated or current price.
  virtual void VlCalculado1Change(TFormPrincipal& mainWindow) const = 0;
  virtual void chForaClick(TFormPrincipal& mainWindow) const = 0;

 protected:
  ~WindowPricing() = default;
};

// The batch run (batch/).
class WindowBatch {
 public:
  virtual void Button5Click(TFormPrincipal& mainWindow) const = 0;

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
