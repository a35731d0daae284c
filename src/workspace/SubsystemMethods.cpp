// The window's named methods whose behaviour lives in a folder above
// workspace/: each hands the window to its subsystem.
#include "workspace/TFormPrincipal.h"

namespace workspace {

// Window events and error report.
void TFormPrincipal::FormCreate() { subsystems_.events.FormCreate(*this); }
void TFormPrincipal::FormActivate() { subsystems_.events.FormActivate(*this); }
void TFormPrincipal::FormClose() { subsystems_.events.FormClose(*this); }
void TFormPrincipal::FormKeyDown(ui::Key& key, ui::Shift shift) { subsystems_.events.FormKeyDown(*this, key, shift); }
void TFormPrincipal::eRodapeClick() { subsystems_.events.eRodapeClick(*this); }
void TFormPrincipal::TratarErro(const std::exception& e) { subsystems_.events.TratarErro(*this, e); }

// Promotions.
void TFormPrincipal::CarregarPromocoes() { subsystems_.promotions.CarregarPromocoes(*this); }
void TFormPrincipal::DesativarPromocoes() { subsystems_.promotions.DesativarPromocoes(*this); }
void TFormPrincipal::AtivarPromocoes() { subsystems_.promotions.AtivarPromocoes(*this); }
void TFormPrincipal::cb50000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "50000"); }
void TFormPrincipal::cb60000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "60000"); }
void TFormPrincipal::cb70000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "70000"); }
void TFormPrincipal::cb80000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "80000"); }
void TFormPrincipal::cb90000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "90000"); }
void TFormPrincipal::cb50000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb60000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb70000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb80000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb90000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::Label84Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label90Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label106Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label118Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label121Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::btFlagsClick(ui::Control&) { subsystems_.promotions.btFlagsClick(*this); }
void TFormPrincipal::ePromoNumericaExit(ui::Control&) { subsystems_.promotions.ePromoNumericaExit(*this); }
void TFormPrincipal::ePromoComissaoExit(ui::Control&) { subsystems_.promotions.ePromoComissaoExit(*this); }
void TFormPrincipal::ePromoComissaoKeyPress(ui::Control& Sender, char32_t& Key) {
  subsystems_.promotions.ePromoComissaoKeyPress(*this, Sender, Key);
}
void TFormPrincipal::eECommerceClick(ui::Control&) { subsystems_.promotions.eECommerceClick(*this); }
void TFormPrincipal::eAutomaticoClick(ui::Control&) { subsystems_.promotions.eAutomaticoClick(*this); }

// Calculation sheet and price fields.
void TFormPrincipal::CalcularPrecos() { subsystems_.pricing.CalcularPrecos(*this); }
void TFormPrincipal::HabilitarPrecos() { subsystems_.pricing.HabilitarPrecos(*this); }
void TFormPrincipal::CalcularLucroBalcao() { subsystems_.pricing.CalcularLucroBalcao(*this); }
double TFormPrincipal::CalcularMargem(double preco, double custo) {
  return subsystems_.pricing.CalcularMargem(preco, custo);
}
void TFormPrincipal::CalcularPrecosDerivados() { subsystems_.pricing.CalcularPrecosDerivados(*this); }
double TFormPrincipal::CalcularCustoTabela(const std::string& tabela, double preco) {
  return subsystems_.pricing.CalcularCustoTabela(*this, tabela, preco);
}
double TFormPrincipal::DespesaTabela(const std::string& tabela) {
  return subsystems_.pricing.DespesaTabela(*this, tabela);
}
double TFormPrincipal::CalcularComissao(long long codigo, const std::string& nome, const std::string& classe) {
  return subsystems_.pricing.CalcularComissao(codigo, nome, classe);
}
void TFormPrincipal::TravarCampo(ui::Control& ListField) { subsystems_.pricing.TravarCampo(ListField); }
void TFormPrincipal::LiberarCampo(ui::Control& ListField) { subsystems_.pricing.LiberarCampo(ListField); }
void TFormPrincipal::eNFExit(ui::Control&) { subsystems_.pricing.editedFieldExit(*this); }
void TFormPrincipal::ePedidoExit(ui::Control&) { subsystems_.pricing.editedFieldExit(*this); }
void TFormPrincipal::ePIS_EntradaExit(ui::Control&) { subsystems_.pricing.editedFieldExit(*this); }
void TFormPrincipal::eIPI_EntradaEnter(ui::Control&) { subsystems_.pricing.eIPI_EntradaEnter(*this); }
void TFormPrincipal::eIPI_EntradaExit(ui::Control&) { subsystems_.pricing.eIPI_EntradaExit(*this); }
void TFormPrincipal::eSubstituicaoEnter(ui::Control&) { subsystems_.pricing.eSubstituicaoEnter(*this); }
void TFormPrincipal::eSubstituicaoExit(ui::Control&) { subsystems_.pricing.eSubstituicaoExit(*this); }
void TFormPrincipal::eICMS_EntradaEnter(ui::Control&) { subsystems_.pricing.eICMS_EntradaEnter(*this); }
void TFormPrincipal::eICMS_EntradaExit(ui::Control&) { subsystems_.pricing.eICMS_EntradaExit(*this); }
void TFormPrincipal::eFreteEnter(ui::Control&) { subsystems_.pricing.eFreteEnter(*this); }
void TFormPrincipal::eICMS_SaidaEnter(ui::Control&) { subsystems_.pricing.eICMS_SaidaEnter(*this); }
void TFormPrincipal::eICMS_SaidaExit(ui::Control&) { subsystems_.pricing.eICMS_SaidaExit(*this); }
void TFormPrincipal::eDataEntradaEnter(ui::Control&) { subsystems_.pricing.eDataEntradaEnter(*this); }
void TFormPrincipal::VlCalculado2Exit(ui::Control&) { subsystems_.pricing.VlCalculado2Exit(*this); }
void TFormPrincipal::eMargemDesejadaKeyPress(ui::Control&, char32_t& Key) {
  subsystems_.pricing.eMargemDesejadaKeyPress(*this, Key);
}
void TFormPrincipal::btLojasClick(ui::Control&) { CompararStores(); }
void TFormPrincipal::CompararStores() { subsystems_.pricing.CompararStores(*this); }
void TFormPrincipal::VlBalcao6Enter(ui::Control&) { subsystems_.pricing.VlBalcao6Enter(*this); }
void TFormPrincipal::eCustoChange(ui::Control&) { subsystems_.pricing.eCustoChange(*this); }
void TFormPrincipal::VlCalculado1Change(ui::Control&) { subsystems_.pricing.VlCalculado1Change(*this); }
void TFormPrincipal::chForaClick(ui::Control&) { subsystems_.pricing.chForaClick(*this); }

// Save run, its undo and quantity breaks.
SaveOutcome TFormPrincipal::GravarCalculo() { return subsystems_.saving.GravarCalculo(*this); }
void TFormPrincipal::btGravarClick(ui::Control&) { subsystems_.saving.btGravarClick(*this); }
void TFormPrincipal::UndoLastCalculation() { subsystems_.saving.UndoLastCalculation(*this); }
void TFormPrincipal::btDesfazerClick(ui::Control&) { UndoLastCalculation(); }
void TFormPrincipal::eQde503Exit(ui::Control&) { subsystems_.saving.eQde503Exit(*this); }
void TFormPrincipal::eQde60Exit(ui::Control&) { subsystems_.saving.eQde60Exit(*this); }
// Leaving a field inside a group writes nothing: the group is written when
// its last field is left.
void TFormPrincipal::eQde701Exit(ui::Control&) {}
void TFormPrincipal::eQde704Exit(ui::Control&) { subsystems_.saving.eQde704Exit(*this); }
void TFormPrincipal::eQde80Exit(ui::Control&) { subsystems_.saving.eQde80Exit(*this); }
void TFormPrincipal::eQde501KeyPress(ui::Control& Sender, char32_t& Key) {
  subsystems_.saving.eQde501KeyPress(*this, Sender, Key);
}

// Batch run.
void TFormPrincipal::Button5Click(ui::Control&) { subsystems_.batch.Button5Click(*this); }

}  // namespace workspace
