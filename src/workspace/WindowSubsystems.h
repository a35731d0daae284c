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
#include <string>

namespace ui {
class Control;
}

namespace workspace {

class TFormPrincipal;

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

// The save run and the quantity breaks (persist/).
class WindowSaving {
 public:
  virtual void GravarCalculo(TFormPrincipal& janela) const = 0;
  virtual void btGravarClick(TFormPrincipal& janela) const = 0;
  // Leaving the last field of a quantity group.
  virtual void eQde503Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde60Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde704Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde80Exit(TFormPrincipal& janela) const = 0;
  virtual void eQde501KeyPress(TFormPrincipal& janela, ui::Control& sender, char32_t& key) const = 0;

 protected:
  ~WindowSaving() = default;
};

// The implementations a window works with.
struct WindowSubsystems {
  const WindowPromotions& promotions;
  const WindowSaving& saving;
};

}  // namespace workspace
