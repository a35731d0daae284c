/*
 * Builds the main window and connects its methods to the events named in its form file. A macro
 * list of handler names expands into bindMethod calls, whose overloads pick the kind of event from
 * each method's signature. A second list, kept in the controls header, expands into lookups that
 * fill the control pointers. Binding must come before loading the form, and the lookups after it.
 */
#include "workspace/TFormPrincipal.h"

#include "ui/FormFile.h"

namespace workspace {

TFormPrincipal::TFormPrincipal(const WindowSubsystems& subsystems)
    : ui::Form("FormPrincipal"), subsystems_(subsystems) {
  bindHandlers();
  ui::loadForm(*this, ui::embeddedForm("TFormPrincipal"), "TFormPrincipal.form");
  findControls();
  // The window events are connected once the control pointers are set, and FormCreate runs last,
  // when both handlers and controls are ready for it.
  onActivate = [this](ui::Form&) { FormActivate(); };
  onClose = [this](ui::Form&) { FormClose(); };
  onKeyDown = [this](ui::Form&, ui::Key& key, ui::Shift shift) { FormKeyDown(key, shift); };
  FormCreate();
}

TFormPrincipal::~TFormPrincipal() = default;

// The window's event handlers by name, each bound by the kind of event its
// signature takes.
#define PRELVANTO_TFORMPRINCIPAL_HANDLERS(X)                                                          \
  X(AIBVOQAfterConnect) X(Button5Click) X(Button7Click) X(Button7KeyPress) X(Label106Click)          \
  X(Label118Click) X(Label121Click) X(Label84Click) X(Label90Click) X(VlBalcao6Enter)                 \
  X(VlCalculado1Change) X(VlCalculado2Exit) X(btCalcularClick) X(btDesfazerClick) X(btFlagsClick) X(btGravarClick) X(btHistoricoClick) X(btPesquisarClick) X(btLojasClick) X(cBravonClick)              \
  X(cBravonMouseUp) X(cb50000Click) X(cb50000MouseDown) X(cb60000Click) X(cb60000MouseDown)            \
  X(cb70000Click) X(cb70000MouseDown) X(cb80000Click) X(cb80000MouseDown) X(cb90000Click)              \
  X(cb90000MouseDown) X(chCalculadoClick) X(chForaClick) X(eAutomaticoClick) X(eCodigoEnter)           \
  X(eCodigoExit) X(eCodigoKeyDown) X(eCodigoKeyPress) X(eCustoChange) X(eDataEnter) X(eDataEntradaEnter) X(eDataExit)    \
  X(eDataKeyPress) X(eDolarCalculadoEnter) X(eDolarNegociadoEnter) X(eDolarPagoEnter)                  \
  X(eDolarRecalculadoEnter) X(eDtDolarCalculadoEnter) X(eDtDolarNegociadoEnter) X(eDtDolarPagoEnter)   \
  X(eDtDolarRecalculadoEnter) X(eECommerceClick) X(eFreteEnter) X(eICMS_EntradaEnter)                  \
  X(eICMS_EntradaExit) X(eICMS_SaidaEnter) X(eICMS_SaidaExit) X(eIPI_EntradaEnter) X(eIPI_EntradaExit) \
  X(eLojasClick) X(eMargemDesejadaKeyPress) X(eNFExit) X(ePIS_EntradaExit) X(ePedidoExit) X(ePromoComissaoExit)                   \
  X(ePromoComissaoKeyPress) X(ePromoNumericaExit) X(eQde501KeyPress) X(eQde503Exit) X(eQde60Exit)      \
  X(eQde701Exit) X(eQde704Exit) X(eQde80Exit) X(eRodapeClick) X(eSubstituicaoEnter)                    \
  X(eSubstituicaoExit) X(lblCodigoClick)

void TFormPrincipal::bindHandlers() {
// X(eDataExit) becomes bindMethod("eDataExit", &TFormPrincipal::eDataExit), and its ui::Control&
// parameter selects the overload. A new handler needs an entry in the list, and a signature
// matching none of the overloads does not compile.
#define PRELVANTO_BIND_HANDLER(Name) bindMethod(#Name, &TFormPrincipal::Name);
  PRELVANTO_TFORMPRINCIPAL_HANDLERS(PRELVANTO_BIND_HANDLER)
#undef PRELVANTO_BIND_HANDLER
}

void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)()) {
  // Drops the sender for methods that take none. The method pointer is captured by value because
  // the parameter is gone when the event fires.
  bindHandler(name, [this, method](ui::Control&) { (this->*method)(); });
}

void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&)) {
  bindHandler(name, [this, method](ui::Control& s) { (this->*method)(s); });
}

void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, char32_t&)) {
  // The key is passed on by reference, so a handler that sets it to 0 changes the caller's key.
  bindKeyPress(name, [this, method](ui::Control& s, char32_t& k) { (this->*method)(s, k); });
}

void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, ui::Key&, ui::Shift)) {
  // The key is a reference here too, while the shift state is a copy.
  bindKeyDown(name, [this, method](ui::Control& s, ui::Key& k, ui::Shift sh) { (this->*method)(s, k, sh); });
}

void TFormPrincipal::bindMethod(const char* name,
                                void (TFormPrincipal::*method)(ui::Control&, ui::MouseButton, ui::Shift, int, int)) {
  bindMouse(name, [this, method](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    (this->*method)(s, b, sh, x, y);
  });
}

void TFormPrincipal::findControls() {
// X(Edit, eCodigo) becomes eCodigo = &get<ui::Edit>("eCodigo"). The pointers are null until this
// runs, so code that uses controls cannot run earlier.
#define PRELVANTO_FIND_CONTROL(Kind, Name) Name = &get<ui::Kind>(#Name);
  PRELVANTO_TFORMPRINCIPAL_CONTROLS(PRELVANTO_FIND_CONTROL)
#undef PRELVANTO_FIND_CONTROL
}

}  // namespace workspace
