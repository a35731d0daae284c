// The input flow of the main window: resetting the workspace when the code
// field gets the focus, the code field's keys, the key and exit handlers the
// fields share, the status line and the small switches of the command row.
#include <charconv>
#include <string>

#include "platform/Date.h"
#include "workspace/ProcessState.h"
#include "ui/FrontEnd.h"
#include "workspace/FooterChart.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

constexpr ui::Color kWhite = ui::colors::White;

}  // namespace

// Yields the code only when the whole text is one number: "+123" gives 123, while "", "+", "12a"
// and a number too large for long long all give 0. A minus sign is accepted, so "-5" gives -5;
// callers therefore test for > 0, not for != 0.
long long TFormPrincipal::CodeTyped() const {
  const std::string& t = eCodigo->text();
  long long v = 0;
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  // std::from_chars takes a minus sign but no plus sign, so a leading plus has to be stepped over
  // first.
  if (begin != end && *begin == '+') ++begin;
  auto res = std::from_chars(begin, end, v);
  // from_chars stops at the first character that is no digit and still reports success, so the end
  // pointer is what rejects "12a".
  if (res.ec != std::errc() || res.ptr != end || begin == end) return 0;
  return v;
}

// Brings the workspace back to "no product loaded". ProdutoCarregado has to go false before
// LimparRodape, whose unchecking of the promotion boxes runs click handlers that act only while a
// product is loaded. DadosAlterados is cleared after the fields are emptied, so that a change flag
// raised by the emptying does not survive it.
void TFormPrincipal::eCodigoEnter(ui::Control&) {
  auto& st = workspace::state();
  purchaseAtLoad_.clear();
  ui::dialogs().setWaitCursor(false);
  st.ProdutoCarregado = false;
  DesativarPromocoes();
  btGravar->setEnabled(false);
  btRepetir->setEnabled(false);
  Panel1->setAlignTop(true);
  // With the general footer open, the focus goes on to eDataEntrada instead of staying in the code
  // field; the rest of the reset runs all the same.
  if (panCompras->visible()) {
    panCompras->setVisible(false);
    // The sales chart lay under the panel: it shows again with the main
    // footer.
    grVendas->setVisible(true);
    eDataEntrada->setFocus();
  }
  Button7->setEnabled(false);
  btCalcular->setEnabled(false);
  st.digitado = workspace::TypedValues{};
  Panel1->setVisible(false);
  btFlags->setEnabled(false);
  FlagsProduto = workspace::ProductFlags{};
  LimparRodape();
  eBikeUsada->setCaption("");
  Label57->setCaption("");
  LabelLucroBravon->setCaption("");
  eAutomatico->setItemIndex(-1);
  LimparCampos();
  st.DadosAlterados = false;
  notifyChanged(*Grupo);
  AtualizarBotoes();
}

// Key is passed by reference, and setting it to 0 swallows the character. Enter does not load the
// product here: it only prepares the entry date and moves on to it.
void TFormPrincipal::eCodigoKeyPress(ui::Control&, char32_t& Key) {
  const bool digit = Key >= U'0' && Key <= U'9';
  if (!digit && Key != ui::kBackspaceChar && Key != ui::kEnterChar && Key != ui::kEscapeChar) {
    Key = 0;
    return;
  }
  if (Key == ui::kEscapeChar) {
    eCodigo->selectAll();
  } else if (Key == ui::kEnterChar) {
    produto.IcmsEntradaPadrao = 0;
    eData->setDate(platform::Date::today());
    eData->setFocus();
  }
}

// An empty or invalid code leaves the footer as it is; only a positive one clears the figures of
// the product shown before.
void TFormPrincipal::eCodigoExit(ui::Control&) {
  if (CodeTyped() > 0) LimparRodape();
}

// Sender is whichever field has the focus, so one handler can serve many fields. A typed point
// becomes the decimal comma, so "12.5" arrives as "12,5".
void TFormPrincipal::eDataKeyPress(ui::Control& Sender, char32_t& Key) {
  AtualizarBotoes();
  if (Key == U'.') Key = U',';
  if (Key == ui::kEnterChar) {
    selectNext(&Sender, true);
  } else if (Key == ui::kBackspaceChar) {
    // Backspace steps back to the previous field, the reverse of Enter.
    selectNext(&Sender, false);
  }
}

// Leaving a field counts as a change even when its value is the same. Prices follow at once only
// with chCalculado checked; otherwise they wait for btCalcular, which chCalculadoClick shows in
// that case.
void TFormPrincipal::eDataExit(ui::Control&) {
  AtualizarBotoes();
  workspace::state().DadosAlterados = true;
  if (chCalculado->checked()) CalcularPrecos();
}

void TFormPrincipal::eQde701Exit(ui::Control&) {}

// Not every field goes to 0: eCartaoCredito starts at 12 and the six VlCalculado and VlBalcao
// fields at 0.01, so an emptied workspace cannot be recognised by testing all of them for zero.
void TFormPrincipal::LimparCampos() {
  // Label8 is emptied only when it ends with the remembered message, so another caption stays. The
  // empty() test is needed because every string ends with "", and the message may be forgotten
  // only after the comparison.
  if (!CalculoImpossivel.empty() && Label8->caption().ends_with(CalculoImpossivel)) Label8->setCaption("");
  CalculoImpossivel.clear();
  eData->setDate(platform::Date::today());
  for (auto* f : {eNF, ePedido, eIPI_Entrada, eSubstituicao, ePIS_Entrada, eCofins_Entrada, eFrete,
                  eICMS_Entrada})
    f->setValue(0);
  for (auto* f : {eValorFabrica, eFilial, eCAT, eICMS_Saida, eIPI_Saida, ePIS_Saida, eCofins_Saida,
                  eIRPJ, eCSLL, eDespesas, eCusto, eLucro, ePREVIDENCIA})
    f->setValue(0);
  eCartaoCredito->setValue(12);
  ePromoNumerica->setValue(0);
  // A margin typed for one product is no target for the next.
  eMargemDesejada->setText("");
  for (auto* f : {vlAtual1, vlAtual2, vlAtual3, vlAtual4, VlAtual5, VlAtual6, vlBravon1, vlBravon2,
                  vlBravon3, vlBravon4, VlBravon5, VlBravon6})
    f->setValue(0);
  for (auto* f : {VlCalculado1, VlCalculado2, VlCalculado3, VlCalculado4, VlBalcao5, VlBalcao6})
    f->setValue(0.01);
  for (auto* f : {vIPI_Entrada, vSubstituicao, vPIS_Entrada, vCofins_Entrada, vFrete, vICMS_Entrada,
                  vICMS_Saida, vIPI_Saida, vPIS_Saida, vCofins_Saida, vDespesas, vCartaoCredito,
                  vIRPJ, vCSLL, vPrevidencia})
    f->setValue(0);
  // These three can be left locked or coloured by an earlier product; they become white, reachable
  // by Tab and editable again.
  for (auto* f : {eICMS_Saida, ePIS_Saida, eCofins_Saida}) {
    f->setColor(kWhite);
    f->setTabStop(true);
    f->setReadOnly(false);
  }
  // The silent form is used here, unlike the setChecked calls in LimparRodape, which run the click
  // handlers.
  eECommerce->setCheckedSilently(false);
}

// Empties the main footer only; the blocks of the general footer keep their contents. Arrival and
// stock cells become "", since nothing is known, while the period cells become "0".
void TFormPrincipal::LimparRodape() {
  for (auto* l : {Label12, Label13, LblUltimaChegada, Label17, Label15, lblCustoChegada}) l->setCaption("");
  // The same thirty cells, three periods of ten, that kCellsPeriod names for the general footer; a
  // cell added to one list belongs in the other too, or an old figure would remain here.
  for (auto* l : {Label32, Label33, Label34, Label35, Label36, Label37, Label53, Label73, Label74,
                  Label75, Label77, Label78, Label80, Label83, Label28, Label38, Label39, Label40,
                  Label41, Label42, Label43, Label45, Label46, Label47, Label49, Label50, Label51,
                  Label55, Label54, Label52})
    l->setCaption("0");
  for (auto* f : {eVlr50, eQde501, eQde502, eQde503, eVlr60, eQde60, eVlr602, eVlr70, eQde701,
                  eQde702, eQde703, eQde704, eVlr80, eQde80, eVlr90})
    f->setValue(0);
  for (auto* l : {Label4, Label5, Label10, Label16, Label18, Label20, Label24}) l->setCaption("0");
  // The monthly chart shows the grid's sales by month: it is emptied with it.
  ZeroChart(*grVendas);
  for (auto* l : {Label84, Label90, Label106, Label118, Label121}) l->setCaption("");
  // Unchecking runs the boxes' click handlers; they act only while a
  // product is loaded.
  for (auto* cb : {cb50000, cb60000, cb70000, cb80000, cb90000}) cb->setChecked(false);
}

// Only the undo button is decided here. For the other three, notifyChanged leaves the outcome to
// whatever listens to them.
void TFormPrincipal::AtualizarBotoes() {
  for (ui::Control* b : {static_cast<ui::Control*>(btGravar), static_cast<ui::Control*>(Button5),
                         static_cast<ui::Control*>(btRepetir)})
    notifyChanged(*b);
  refreshUndoButton();
}

// Undo is possible exactly while lastSave is held, so this has to run again after lastSave is set
// or dropped.
void TFormPrincipal::refreshUndoButton() { btDesfazer->setEnabled(lastSave != nullptr); }

// Handling the pending messages lets the text appear while the caller is still busy. Other
// handlers may run before this returns, so callers should not rely on window state read earlier.
// eCodigoEnter hides the panel again.
void TFormPrincipal::MostrarStatus(const std::string& text) {
  Panel1->setVisible(true);
  Panel1->setLeft(5);
  Panel1->setCaption(text);
  ui::dialogs().processMessages();
}

// The text is set before the focus moves: gaining the focus runs eCodigoEnter, which resets the
// workspace but leaves the code field's text alone, so the code stands there selected, ready for
// Enter.
void TFormPrincipal::lblCodigoClick(ui::Control&) {
  eCodigo->setText(SoDigitos(lblCodigo->caption()));
  eCodigo->setFocus();
  eCodigo->selectAll();
}

// Automatic and manual calculation exclude each other: btCalcular shows only while the box is
// unchecked. Moving the focus to the code field starts the input over through eCodigoEnter.
void TFormPrincipal::chCalculadoClick(ui::Control&) {
  const bool checked = chCalculado->checked();
  btCalcular->setVisible(!checked);
  Button5->setEnabled(checked);
  btRepetir->setEnabled(checked);
  btGravar->setEnabled(checked);
  eCodigo->setFocus();
}

void TFormPrincipal::btCalcularClick(ui::Control&) { CalcularPrecos(); }

// Dollar quotes: entering a quote remembers its value; entering the date of
// the same pair dates it today when the quote was changed meanwhile.
void TFormPrincipal::eDolarNegociadoEnter(ui::Control&) {
  // The value is taken anew at each entry, so only a change since the last entry counts. With 5.10
  // on entry and 5.20 typed, entering the date sets today; with 5.10 typed back, the date stays.
  DollarNegotiatedAtEnter = eDolarNegociado->value();
}
void TFormPrincipal::eDolarCalculadoEnter(ui::Control&) {
  DollarCalculatedAtEnter = eDolarCalculado->value();
}
void TFormPrincipal::eDolarPagoEnter(ui::Control&) { DollarPaidAtEnter = eDolarPago->value(); }
void TFormPrincipal::eDolarRecalculadoEnter(ui::Control&) {
  DollarRecalculatedAtEnter = eDolarRecalculado->value();
}
void TFormPrincipal::eDtDolarNegociadoEnter(ui::Control&) {
  // Both sides come from the same field, so the exact comparison of doubles is enough. While they
  // differ, each new entry into the date sets today again, over a date typed there.
  if (eDolarNegociado->value() != DollarNegotiatedAtEnter) eDtDolarNegociado->setDate(platform::Date::today());
}
void TFormPrincipal::eDtDolarCalculadoEnter(ui::Control&) {
  if (eDolarCalculado->value() != DollarCalculatedAtEnter) eDtDolarCalculado->setDate(platform::Date::today());
}
void TFormPrincipal::eDtDolarPagoEnter(ui::Control&) {
  if (eDolarPago->value() != DollarPaidAtEnter) eDtDolarPago->setDate(platform::Date::today());
}
void TFormPrincipal::eDtDolarRecalculadoEnter(ui::Control&) {
  if (eDolarRecalculado->value() != DollarRecalculatedAtEnter)
    eDtDolarRecalculado->setDate(platform::Date::today());
}

}  // namespace workspace
