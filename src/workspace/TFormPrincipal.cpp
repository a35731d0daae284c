#include "workspace/TFormPrincipal.h"

#include "ui/FormFile.h"

namespace workspace {

namespace {

// Finds a control of the loaded form by its name and kind.
template <class T>
void findIn(const ui::Form& form, T*& member, const char* name) {
  member = &form.get<T>(name);
}

}  // namespace

TFormPrincipal::TFormPrincipal() : ui::Form("FormPrincipal") {
  bindHandlers();
  ui::loadForm(*this, ui::embeddedForm("TFormPrincipal"), "TFormPrincipal.form");
  findControls();
  onActivate = [this](ui::Form&) { FormActivate(); };
  onClose = [this](ui::Form&) { FormClose(); };
  onKeyDown = [this](ui::Form&, ui::Key& key, ui::Shift shift) { FormKeyDown(key, shift); };
  FormCreate();
}

TFormPrincipal::~TFormPrincipal() = default;

void TFormPrincipal::bindHandlers() {
  bindHandler("AIBVOQAfterConnect", [this](ui::Control& s) { AIBVOQAfterConnect(s); });
  bindHandler("Button5Click", [this](ui::Control& s) { Button5Click(s); });
  bindHandler("Button7Click", [this](ui::Control& s) { Button7Click(s); });
  bindHandler("Label106Click", [this](ui::Control& s) { Label106Click(s); });
  bindHandler("Label118Click", [this](ui::Control& s) { Label118Click(s); });
  bindHandler("Label121Click", [this](ui::Control& s) { Label121Click(s); });
  bindHandler("Label84Click", [this](ui::Control& s) { Label84Click(s); });
  bindHandler("Label90Click", [this](ui::Control& s) { Label90Click(s); });
  bindHandler("VlBalcao6Enter", [this](ui::Control& s) { VlBalcao6Enter(s); });
  bindHandler("VlCalculado2Exit", [this](ui::Control& s) { VlCalculado2Exit(s); });
  bindHandler("btCalcularClick", [this](ui::Control& s) { btCalcularClick(s); });
  bindHandler("btFlagsClick", [this](ui::Control& s) { btFlagsClick(s); });
  bindHandler("btGravarClick", [this](ui::Control& s) { btGravarClick(s); });
  bindHandler("cBravonClick", [this](ui::Control& s) { cBravonClick(s); });
  bindHandler("cb50000Click", [this](ui::Control& s) { cb50000Click(s); });
  bindHandler("cb60000Click", [this](ui::Control& s) { cb60000Click(s); });
  bindHandler("cb70000Click", [this](ui::Control& s) { cb70000Click(s); });
  bindHandler("cb80000Click", [this](ui::Control& s) { cb80000Click(s); });
  bindHandler("cb90000Click", [this](ui::Control& s) { cb90000Click(s); });
  bindHandler("chCalculadoClick", [this](ui::Control& s) { chCalculadoClick(s); });
  bindHandler("chForaClick", [this](ui::Control& s) { chForaClick(s); });
  bindHandler("eAutomaticoClick", [this](ui::Control& s) { eAutomaticoClick(s); });
  bindHandler("eCodigoEnter", [this](ui::Control& s) { eCodigoEnter(s); });
  bindHandler("eCodigoExit", [this](ui::Control& s) { eCodigoExit(s); });
  bindHandler("eCustoChange", [this](ui::Control& s) { eCustoChange(s); });
  bindHandler("eDataEnter", [this](ui::Control& s) { eDataEnter(s); });
  bindHandler("eDataEntradaEnter", [this](ui::Control& s) { eDataEntradaEnter(s); });
  bindHandler("eDataExit", [this](ui::Control& s) { eDataExit(s); });
  bindHandler("eDolarCalculadoEnter", [this](ui::Control& s) { eDolarCalculadoEnter(s); });
  bindHandler("eDolarNegociadoEnter", [this](ui::Control& s) { eDolarNegociadoEnter(s); });
  bindHandler("eDolarPagoEnter", [this](ui::Control& s) { eDolarPagoEnter(s); });
  bindHandler("eDolarRecalculadoEnter", [this](ui::Control& s) { eDolarRecalculadoEnter(s); });
  bindHandler("eDtDolarCalculadoEnter", [this](ui::Control& s) { eDtDolarCalculadoEnter(s); });
  bindHandler("eDtDolarNegociadoEnter", [this](ui::Control& s) { eDtDolarNegociadoEnter(s); });
  bindHandler("eDtDolarPagoEnter", [this](ui::Control& s) { eDtDolarPagoEnter(s); });
  bindHandler("eDtDolarRecalculadoEnter", [this](ui::Control& s) { eDtDolarRecalculadoEnter(s); });
  bindHandler("eECommerceClick", [this](ui::Control& s) { eECommerceClick(s); });
  bindHandler("eFreteEnter", [this](ui::Control& s) { eFreteEnter(s); });
  bindHandler("eICMS_EntradaEnter", [this](ui::Control& s) { eICMS_EntradaEnter(s); });
  bindHandler("eICMS_EntradaExit", [this](ui::Control& s) { eICMS_EntradaExit(s); });
  bindHandler("eICMS_SaidaEnter", [this](ui::Control& s) { eICMS_SaidaEnter(s); });
  bindHandler("eICMS_SaidaExit", [this](ui::Control& s) { eICMS_SaidaExit(s); });
  bindHandler("eIPI_EntradaEnter", [this](ui::Control& s) { eIPI_EntradaEnter(s); });
  bindHandler("eIPI_EntradaExit", [this](ui::Control& s) { eIPI_EntradaExit(s); });
  bindHandler("eLojasClick", [this](ui::Control&) { eLojasClick(); });
  bindHandler("eNFExit", [this](ui::Control& s) { eNFExit(s); });
  bindHandler("ePIS_EntradaExit", [this](ui::Control& s) { ePIS_EntradaExit(s); });
  bindHandler("ePedidoExit", [this](ui::Control& s) { ePedidoExit(s); });
  bindHandler("ePromoComissaoExit", [this](ui::Control& s) { ePromoComissaoExit(s); });
  bindHandler("ePromoNumericaExit", [this](ui::Control& s) { ePromoNumericaExit(s); });
  bindHandler("eQde503Exit", [this](ui::Control& s) { eQde503Exit(s); });
  bindHandler("eQde60Exit", [this](ui::Control& s) { eQde60Exit(s); });
  bindHandler("eQde701Exit", [this](ui::Control& s) { eQde701Exit(s); });
  bindHandler("eQde704Exit", [this](ui::Control& s) { eQde704Exit(s); });
  bindHandler("eQde80Exit", [this](ui::Control& s) { eQde80Exit(s); });
  bindHandler("eRodapeClick", [this](ui::Control&) { eRodapeClick(); });
  bindHandler("eSubstituicaoEnter", [this](ui::Control& s) { eSubstituicaoEnter(s); });
  bindHandler("eSubstituicaoExit", [this](ui::Control& s) { eSubstituicaoExit(s); });
  bindHandler("lblCodigoClick", [this](ui::Control& s) { lblCodigoClick(s); });
  bindKeyPress("Button7KeyPress", [this](ui::Control& s, char32_t& k) { Button7KeyPress(s, k); });
  bindKeyPress("eCodigoKeyPress", [this](ui::Control& s, char32_t& k) { eCodigoKeyPress(s, k); });
  bindKeyPress("eDataKeyPress", [this](ui::Control& s, char32_t& k) { eDataKeyPress(s, k); });
  bindKeyPress("eQde501KeyPress", [this](ui::Control& s, char32_t& k) { eQde501KeyPress(s, k); });
  bindKeyPress("ePromoComissaoKeyPress", [this](ui::Control& s, char32_t& k) { ePromoComissaoKeyPress(s, k); });
  bindMouse("cBravonMouseUp", [this](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    cBravonMouseUp(s, b, sh, x, y);
  });
  bindMouse("cb50000MouseDown", [this](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    cb50000MouseDown(s, b, sh, x, y);
  });
  bindMouse("cb60000MouseDown", [this](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    cb60000MouseDown(s, b, sh, x, y);
  });
  bindMouse("cb70000MouseDown", [this](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    cb70000MouseDown(s, b, sh, x, y);
  });
  bindMouse("cb80000MouseDown", [this](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    cb80000MouseDown(s, b, sh, x, y);
  });
  bindMouse("cb90000MouseDown", [this](ui::Control& s, ui::MouseButton b, ui::Shift sh, int x, int y) {
    cb90000MouseDown(s, b, sh, x, y);
  });
}

void TFormPrincipal::findControls() {
  auto find = [this](auto*& member, const char* name) { findIn(*this, member, name); };
  find(FCaption, "FCaption"); find(Label1, "Label1"); find(Label57, "Label57");
  find(eCodigo, "eCodigo"); find(eLojas, "eLojas"); find(lblCodigo, "lblCodigo");
  find(lblProduto, "lblProduto"); find(eBikeUsada, "eBikeUsada"); find(lblItens, "lblItens");
  find(Grupo, "Grupo"); find(eData, "eData"); find(eDataEntrada, "eDataEntrada");
  find(eDolarEntrada, "eDolarEntrada"); find(eDolarEntradaCalculado, "eDolarEntradaCalculado");
  find(eNF, "eNF"); find(ePedido, "ePedido"); find(eIPI_Entrada, "eIPI_Entrada");
  find(vIPI_Entrada, "vIPI_Entrada"); find(eSubstituicao, "eSubstituicao");
  find(vSubstituicao, "vSubstituicao"); find(ePIS_Entrada, "ePIS_Entrada");
  find(vPIS_Entrada, "vPIS_Entrada"); find(eCofins_Entrada, "eCofins_Entrada");
  find(vCofins_Entrada, "vCofins_Entrada"); find(eFrete, "eFrete"); find(vFrete, "vFrete");
  find(eICMS_Entrada, "eICMS_Entrada"); find(vICMS_Entrada, "vICMS_Entrada");
  find(eValorFabrica, "eValorFabrica"); find(eFilial, "eFilial"); find(eCAT, "eCAT");
  find(eIPI_Saida, "eIPI_Saida"); find(vIPI_Saida, "vIPI_Saida"); find(eICMS_Saida, "eICMS_Saida");
  find(vICMS_Saida, "vICMS_Saida"); find(ePIS_Saida, "ePIS_Saida"); find(vPIS_Saida, "vPIS_Saida");
  find(eCofins_Saida, "eCofins_Saida"); find(vCofins_Saida, "vCofins_Saida"); find(eIRPJ, "eIRPJ");
  find(vIRPJ, "vIRPJ"); find(eCSLL, "eCSLL"); find(vCSLL, "vCSLL"); find(eDespesas, "eDespesas");
  find(vDespesas, "vDespesas"); find(ePREVIDENCIA, "ePREVIDENCIA");
  find(vPrevidencia, "vPrevidencia"); find(eCartaoCredito, "eCartaoCredito");
  find(vCartaoCredito, "vCartaoCredito"); find(eCusto, "eCusto"); find(eLucro, "eLucro");
  find(VlCalculado1, "VlCalculado1"); find(vlAtual1, "vlAtual1"); find(vlBravon1, "vlBravon1");
  find(vlrFora1, "vlrFora1"); find(VlCalculado2, "VlCalculado2"); find(vlAtual2, "vlAtual2");
  find(vlBravon2, "vlBravon2"); find(vlrFora2, "vlrFora2"); find(VlCalculado3, "VlCalculado3");
  find(vlAtual3, "vlAtual3"); find(vlBravon3, "vlBravon3"); find(vlrFora3, "vlrFora3");
  find(VlCalculado4, "VlCalculado4"); find(vlAtual4, "vlAtual4"); find(vlBravon4, "vlBravon4");
  find(vlrFora4, "vlrFora4"); find(VlBalcao5, "VlBalcao5"); find(VlAtual5, "VlAtual5");
  find(VlBravon5, "VlBravon5"); find(VlBalcao6, "VlBalcao6"); find(VlAtual6, "VlAtual6");
  find(VlBravon6, "VlBravon6"); find(eDifBalcao1, "eDifBalcao1"); find(eDifBalcao2, "eDifBalcao2");
  find(LabelLucroBravon, "LabelLucroBravon"); find(ePromoNumerica, "ePromoNumerica");
  find(ePromoComissao, "ePromoComissao"); find(btFlags, "btFlags");
  find(eQuantMaxima, "eQuantMaxima"); find(eECommerce, "eECommerce"); find(Label7, "Label7");
  find(eAutomatico, "eAutomatico"); find(eDolar, "eDolar");
  find(eDolarNegociado, "eDolarNegociado"); find(eDtDolarNegociado, "eDtDolarNegociado");
  find(eDolarCalculado, "eDolarCalculado"); find(eDtDolarCalculado, "eDtDolarCalculado");
  find(eDolarPago, "eDolarPago"); find(eDtDolarPago, "eDtDolarPago");
  find(eDolarRecalculado, "eDolarRecalculado"); find(eDtDolarRecalculado, "eDtDolarRecalculado");
  find(chFora, "chFora"); find(chCalculado, "chCalculado"); find(eRodape, "eRodape");
  find(Label8, "Label8"); find(Button7, "Button7"); find(btCalcular, "btCalcular");
  find(Button5, "Button5"); find(btRepetir, "btRepetir"); find(btGravar, "btGravar");
  find(Label12, "Label12"); find(Label13, "Label13"); find(Label17, "Label17");
  find(Label15, "Label15"); find(LblUltimaChegada, "LblUltimaChegada"); find(Label21, "Label21");
  find(Label22, "Label22"); find(Label23, "Label23"); find(Label25, "Label25");
  find(Label26, "Label26"); find(Label27, "Label27"); find(Label29, "Label29");
  find(Label14, "Label14"); find(Label32, "Label32"); find(Label33, "Label33");
  find(Label34, "Label34"); find(Label35, "Label35"); find(Label36, "Label36");
  find(Label37, "Label37"); find(Label53, "Label53"); find(Label45, "Label45");
  find(Label49, "Label49"); find(Label55, "Label55"); find(Label73, "Label73");
  find(Label74, "Label74"); find(Label75, "Label75"); find(Label77, "Label77");
  find(Label78, "Label78"); find(Label80, "Label80"); find(Label83, "Label83");
  find(Label46, "Label46"); find(Label50, "Label50"); find(Label54, "Label54");
  find(Label28, "Label28"); find(Label38, "Label38"); find(Label39, "Label39");
  find(Label40, "Label40"); find(Label41, "Label41"); find(Label42, "Label42");
  find(Label43, "Label43"); find(Label47, "Label47"); find(Label51, "Label51");
  find(Label52, "Label52"); find(Label31, "Label31"); find(Label4, "Label4");
  find(Label5, "Label5"); find(Label10, "Label10"); find(Label16, "Label16");
  find(Label18, "Label18"); find(Label20, "Label20"); find(Label24, "Label24");
  find(cBravon, "cBravon"); find(cZandrio, "cZandrio"); find(cDunavera, "cDunavera");
  find(cTabrelio, "cTabrelio"); find(cEstrova, "cEstrova"); find(cArvel, "cArvel");
  find(cRoldamir, "cRoldamir"); find(cRdEstrova, "cRdEstrova"); find(cRdQuiro, "cRdQuiro");
  find(cRDP1, "cRDP1"); find(cRdq1, "cRdq1"); find(cVantoril, "cVantoril");
  find(cOstrela, "cOstrela"); find(cTotal, "cTotal"); find(cb50000, "cb50000");
  find(Label84, "Label84"); find(eVlr50, "eVlr50"); find(eQde501, "eQde501");
  find(eQde502, "eQde502"); find(eQde503, "eQde503"); find(cb60000, "cb60000");
  find(Label90, "Label90"); find(eVlr60, "eVlr60"); find(eVlr602, "eVlr602");
  find(eQde60, "eQde60"); find(cb70000, "cb70000"); find(Label106, "Label106");
  find(eVlr70, "eVlr70"); find(eQde701, "eQde701"); find(eQde702, "eQde702");
  find(eQde703, "eQde703"); find(eQde704, "eQde704"); find(cb80000, "cb80000");
  find(Label118, "Label118"); find(eVlr80, "eVlr80"); find(eQde80, "eQde80");
  find(cb90000, "cb90000"); find(Label121, "Label121"); find(eVlr90, "eVlr90");
  find(grVendas, "grVendas"); find(Panel1, "Panel1"); find(panCompras, "panCompras");
}

}  // namespace workspace
