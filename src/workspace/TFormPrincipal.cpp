/*
 * Builds the main window and ties its handler methods to the names its form file uses. The
 * constructor binds the handlers, loads the form, fills the control pointers and runs FormCreate,
 * each step relying on the ones before it. Macro lists supply the handler and control names, and
 * the overloads of bindMethod pick the kind of event from each method's signature.
 */
#include "workspace/TFormPrincipal.h"

#include "ui/FormFile.h"

namespace workspace {

TFormPrincipal::TFormPrincipal(const WindowSubsystems& subsystems)
    : ui::Form("FormPrincipal"), subsystems_(subsystems) {
  bindHandlers();
  ui::loadForm(*this, ui::embeddedForm("TFormPrincipal"), "TFormPrincipal.form");
  // Until this call the control members are nullptr, so anything that touches a control,
  // FormCreate included, has to come after it.
  findControls();
  onActivate = [this](ui::Form&) { FormActivate(); };
  onClose = [this](ui::Form&) { FormClose(); };
  FormCreate();
}

TFormPrincipal::~TFormPrincipal() = default;

// The event handlers of the window's own, by name, each bound by the kind
// of event its signature takes; the delegated ones come from the lists of
// TFormPrincipalDelegates.h.
#define PRELVANTO_TFORMPRINCIPAL_HANDLERS(X)                                                      \
  X(AIBVOQAfterConnect) X(Button7Click) X(Button7KeyPress) X(btCalcularClick) X(btHistoricoClick) \
  X(btPesquisarClick) X(cBravonClick) X(cBravonMouseUp) X(chCalculadoClick) X(eCodigoEnter)       \
  X(eCodigoExit) X(eCodigoKeyPress) X(eDataEnter) X(eDataExit) X(eDataKeyPress)                   \
  X(eDolarCalculadoEnter) X(eDolarNegociadoEnter) X(eDolarPagoEnter) X(eDolarRecalculadoEnter)    \
  X(eDtDolarCalculadoEnter) X(eDtDolarNegociadoEnter) X(eDtDolarPagoEnter)                        \
  X(eDtDolarRecalculadoEnter) X(eLojasClick) X(eQde701Exit) X(lblCodigoClick)

// One token gives both the name and the method, so they cannot drift apart: X(eCodigoExit) becomes
// bindMethod("eCodigoExit", &TFormPrincipal::eCodigoExit). Of the delegated entries only HANDLER
// and ROUTE are bound; the other kinds expand to nothing. A new handler of the window's own must
// be added to the list above, or its name stays unbound.
void TFormPrincipal::bindHandlers() {
#define PRELVANTO_BIND_HANDLER(Name) bindMethod(#Name, &TFormPrincipal::Name);
  PRELVANTO_TFORMPRINCIPAL_HANDLERS(PRELVANTO_BIND_HANDLER)
#undef PRELVANTO_BIND_HANDLER
#define PRELVANTO_BIND_DELEGATE(S, Kind, ...) PRELVANTO_BIND_DELEGATE_##Kind(__VA_ARGS__)
#define PRELVANTO_BIND_DELEGATE_METHOD(...)
#define PRELVANTO_BIND_DELEGATE_FUNCTION(...)
#define PRELVANTO_BIND_DELEGATE_HANDLER(Name) bindMethod(#Name, &TFormPrincipal::Name);
#define PRELVANTO_BIND_DELEGATE_OPERATION(...)
#define PRELVANTO_BIND_DELEGATE_ROUTE(Handler, Params, Operation, Args) bindMethod(#Handler, &TFormPrincipal::Handler);
  PRELVANTO_WINDOW_DELEGATES(PRELVANTO_BIND_DELEGATE)
#undef PRELVANTO_BIND_DELEGATE
#undef PRELVANTO_BIND_DELEGATE_METHOD
#undef PRELVANTO_BIND_DELEGATE_FUNCTION
#undef PRELVANTO_BIND_DELEGATE_HANDLER
#undef PRELVANTO_BIND_DELEGATE_OPERATION
#undef PRELVANTO_BIND_DELEGATE_ROUTE
}

// For handlers that do not need the sender, such as eLojasClick; the wrapper drops it.
void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)()) {
  bindHandler(name, [this, method](ui::Control&) { (this->*method)(); });
}

void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&)) {
  bindHandler(name, [this, method](ui::Control& s) { (this->*method)(s); });
}

// The character goes through by reference, so a change the handler makes to it reaches the caller;
// a copy in the lambda would lose it.
void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, char32_t&)) {
  bindKeyPress(name, [this, method](ui::Control& s, char32_t& k) { (this->*method)(s, k); });
}

// The key is a reference for the same reason, while the shift state is only passed in.
void TFormPrincipal::bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, ui::Key&, ui::Shift)) {
  bindKeyDown(name, [this, method](ui::Control& s, ui::Key& k, ui::Shift sh) { (this->*method)(s, k, sh); });
}

void TFormPrincipal::bindMethod(const char* name,
                                void (TFormPrincipal::*method)(ui::Control&, ui::MouseButton, ui::Shift, int, int)) {
  bindMouse(name, [this, method](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    (this->*method)(s, b, sh, x, y);
  });
}

// The member and the control in the form file must bear the same name, since each list entry is
// used both as the pointer to set and as the text to look up. The pointers do not own the
// controls.
void TFormPrincipal::findControls() {
#define PRELVANTO_FIND_CONTROL(Kind, Name) Name = &get<ui::Kind>(#Name);
  PRELVANTO_TFORMPRINCIPAL_CONTROLS(PRELVANTO_FIND_CONTROL)
#undef PRELVANTO_FIND_CONTROL
}

}  // namespace workspace
