#pragma once
// The main window: its controls (created from its form file
// TFormPrincipal.form), its connection objects and window state. Every named
// routine of the window is a method here, so a reader finds every name where
// it is expected. The behaviour of the folders above workspace/ lives there;
// the methods of that behaviour delegate to it through the interfaces of
// WindowSubsystems.h, which the window is given when it is created.
//
// Event handlers are methods named after the component and the event
// (eCodigoEnter, btGravarClick); the constructor binds each one by that name
// (the window's own from a list in TFormPrincipal.cpp, the delegated ones
// from TFormPrincipalDelegates.h) before it loads the form file, whose
// controls name the handlers of their events. Handlers shared by several controls are named after the first one
// (eDataKeyPress, ePIS_EntradaExit, cBravonMouseUp).
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "workspace/MainWindowLink.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipalControls.h"
#include "workspace/WindowSubsystems.h"

namespace workspace {

class TFormPrincipal : public ui::Form {
 public:
  // Creates the controls from the embedded form file, binds their handlers
  // and runs FormCreate. The window works with the subsystems given.
  explicit TFormPrincipal(const WindowSubsystems& subsystems);
  ~TFormPrincipal() override;
  // The subsystems the window works with (a window opened like it is given
  // the same).
  const WindowSubsystems& subsystems() const { return subsystems_; }

  // Connection objects.
  db::Database AIBVOQ;
  db::Transaction Tra_Geral{AIBVOQ};
  db::Query Qry_Geral{Tra_Geral};
  db::Transaction traGeral{AIBVOQ};
  db::Query qryGeral{traGeral};
  db::Transaction tra_Geral2{AIBVOQ};
  db::Query qry_Geral2{tra_Geral2};

  // Window state.
  std::string UsuarioAtual;
  bool PermiteCalculo = false;
  bool PermitePromocoes = false;
  bool PermiteNegativo = false;
  bool AtualizarTabela = false;
  std::vector<std::string> PromocoesProtegidas;
  // Why the last calculation could not be made, naming the field (""
  // when it was made): its results show ui::NumericEdit::kNotCalculated and
  // nothing of it may be saved.
  std::string CalculoImpossivel;
  // The product loaded in this window: its attributes, its five flags and
  // ABC class, and its two promotion codes as stored. Another window's load
  // leaves them alone.
  ProductAttributes produto;
  ProductFlags FlagsProduto;
  int PromocaoNumericaAtual = 0;
  int PromocaoComissaoAtual = 0;
  // What the last save made in this window wrote, for "Desfazer último
  // cálculo" (the saving subsystem's own record); empty when there is
  // nothing to undo.
  std::shared_ptr<KeptRecord> lastSave;

  // The controls, owned by the form (ui::Form), one member per entry of
  // TFormPrincipalControls.h.
#define PRELVANTO_CONTROL_MEMBER(Kind, Name) ui::Kind* Name = nullptr;
  PRELVANTO_TFORMPRINCIPAL_CONTROLS(PRELVANTO_CONTROL_MEMBER)
#undef PRELVANTO_CONTROL_MEMBER

  // The methods whose behaviour lives in a folder above workspace/, one per
  // entry of TFormPrincipalDelegates.h (its lists say what each does); each
  // hands the window to its subsystem (SubsystemMethods.cpp).
#define PRELVANTO_DELEGATE_MEMBER(S, Kind, ...) PRELVANTO_DELEGATE_MEMBER_##Kind(__VA_ARGS__)
#define PRELVANTO_DELEGATE_MEMBER_METHOD(Ret, Name, Params, Args) Ret Name Params;
#define PRELVANTO_DELEGATE_MEMBER_FUNCTION(Ret, Name, Params, Args) Ret Name Params;
#define PRELVANTO_DELEGATE_MEMBER_HANDLER(Name) void Name(ui::Control& Sender);
#define PRELVANTO_DELEGATE_MEMBER_OPERATION(...)
#define PRELVANTO_DELEGATE_MEMBER_ROUTE(Handler, Params, Operation, Args) void Handler Params;
  PRELVANTO_WINDOW_DELEGATES(PRELVANTO_DELEGATE_MEMBER)
#undef PRELVANTO_DELEGATE_MEMBER
#undef PRELVANTO_DELEGATE_MEMBER_METHOD
#undef PRELVANTO_DELEGATE_MEMBER_FUNCTION
#undef PRELVANTO_DELEGATE_MEMBER_HANDLER
#undef PRELVANTO_DELEGATE_MEMBER_OPERATION
#undef PRELVANTO_DELEGATE_MEMBER_ROUTE

  // Store routing and rights (stores/).
  void LerConfiguracao();
  void ConectarLoja();
  void eLojasClick();
  bool VerificarPermissao50000();
  bool VerificarPermissaoCalculo();
  bool VerificarPermissaoPromocoes();
  bool VerificarPermissaoNegativo();

  // Field model and input flow (workspace/).
  void LimparCampos();
  void LimparRodape();
  void AtualizarBotoes();
  // "Desfazer último cálculo (F11)" enabled exactly while the window keeps
  // a save to undo (lastSave).
  void refreshUndoButton();
  // Shows one progress line in Panel1 and lets the display repaint at once.
  void MostrarStatus(const std::string& text);
  // "1.234,56" -> "1234,56"; an empty text gives "0,00".
  static std::string TirarPontos(const std::string& text);
  // The number of a label's text ("1.234,5" -> 1234.5); 0 for any text that
  // does not parse.
  static double TextoParaValor(const std::string& text);
  // Only the characters 0 to 9 ("1234567 " -> "1234567"); "" stays "".
  static std::string SoDigitos(const std::string& text);
  // The integer in eCodigo; 0 when the text is not a whole number.
  long long CodeTyped() const;
  void eCodigoEnter(ui::Control& Sender);
  void eCodigoKeyPress(ui::Control& Sender, char32_t& Key);
  void eCodigoExit(ui::Control& Sender);
  // The product search (TFormPesquisa): F2 in eCodigo (the window's keys,
  // plugin/MainWindowKeys.h), or the button beside it, opens it on the
  // window's store; the product chosen loads as typing its code in eCodigo
  // and Enter load it.
  void btPesquisarClick(ui::Control& Sender);
  void PesquisarProduct();
  void eDataKeyPress(ui::Control& Sender, char32_t& Key);
  void eDataExit(ui::Control& Sender);
  void lblCodigoClick(ui::Control& Sender);
  void chCalculadoClick(ui::Control& Sender);
  void btCalcularClick(ui::Control& Sender);
  void eDolarNegociadoEnter(ui::Control& Sender);
  void eDolarCalculadoEnter(ui::Control& Sender);
  void eDolarPagoEnter(ui::Control& Sender);
  void eDolarRecalculadoEnter(ui::Control& Sender);
  void eDtDolarNegociadoEnter(ui::Control& Sender);
  void eDtDolarCalculadoEnter(ui::Control& Sender);
  void eDtDolarPagoEnter(ui::Control& Sender);
  void eDtDolarRecalculadoEnter(ui::Control& Sender);

  // Product load (workspace/).
  void eDataEnter(ui::Control& Sender);
  void MostrarUltimoCalculo();
  void CarregarPrecosBravon();
  // True when the product row (and its reference product's) was found.
  bool CarregarProduto();
  void AvisarOrigem();
  void CarregarCalculoAnterior();
  // "Histórico" (F9): the loaded product's calculations at the window's
  // store (TFormHistorico.h); a box says so when no product is loaded.
  void btHistoricoClick(ui::Control& Sender);

  // Sales footer (workspace/).
  void ExibirRodape();
  void AIBVOQAfterConnect(ui::Control& Sender);
  void cBravonClick(ui::Control& Sender);
  void cBravonMouseUp(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void Button7Click(ui::Control& Sender);
  void Button7KeyPress(ui::Control& Sender, char32_t& Key);
  // Leaving a quantity field inside a group writes nothing: the group is
  // written when its last field is left.
  void eQde701Exit(ui::Control& Sender);

 private:
  void bindHandlers();
  // Binds a handler method under its name, by the event kind of its signature.
  void bindMethod(const char* name, void (TFormPrincipal::*method)());
  void bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&));
  void bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, char32_t&));
  void bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, ui::Key&, ui::Shift));
  void bindMethod(const char* name, void (TFormPrincipal::*method)(ui::Control&, ui::MouseButton, ui::Shift, int, int));
  void findControls();
  // Points AIBVOQ at another database (disconnect, name, connect).
  void SwapDatabase(const std::string& databaseName);
  // The main store's prices and margin, read on the database the connection
  // is on (CarregarPrecosBravon puts it on the main store's and back).
  void ReadPricesBravon();

  const WindowSubsystems subsystems_;

  // The purchase inputs and calculated prices as the last load left them
  // (purchaseInputsText); empty when no product is loaded. Entering the
  // date field again asks before a reload discards what was typed since.
  std::string purchaseAtLoad_;
  std::string purchaseInputsText() const;

  // The value each dollar quote had when it last got the focus.
  double DollarNegotiatedAtEnter = 0, DollarCalculatedAtEnter = 0, DollarPaidAtEnter = 0,
         DollarRecalculatedAtEnter = 0;

  // Keeps this window known to the error handler while it exists;
  // declared last, so it is the first member to go.
  MainWindowLink mainWindowLink_{*this};
};

}  // namespace workspace
