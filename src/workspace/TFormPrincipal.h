#pragma once
// The main window: its controls (created from its form file
// TFormPrincipal.form), its connection objects and window state. Every named
// routine of the window is a method here; each subsystem folder defines the
// methods of its own behaviour (plugin/, stores/, workspace/, pricing/,
// persist/, promotions/, batch/), so a reader finds every name where it is
// expected.
//
// Event handlers are methods named after the component and the event
// (eCodigoEnter, btGravarClick); the constructor binds each one by that name
// before it loads the form file, whose controls name the handlers of their
// events. Handlers shared by several controls are named after the first one
// (eDataKeyPress, ePIS_EntradaExit, cBravonMouseUp).
#include <exception>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "plugin/MainWindows.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace workspace {

class TFormPrincipal : public ui::Form {
 public:
  // Creates the controls from the embedded form file, binds their handlers
  // and runs FormCreate.
  TFormPrincipal();
  ~TFormPrincipal() override;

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

  // The controls, owned by the form (ui::Form), found by name after the form
  // file is loaded. Caption labels, section titles and rules of the layout have no
  // member.
  // Header strip.
  ui::Label *FCaption, *Label1, *Label57, *lblCodigo, *lblProduto, *eBikeUsada, *lblItens;
  ui::Edit *eCodigo;
  ui::ComboBox *eLojas;
  // Working area.
  ui::Container *Grupo;
  // Purchase inputs and their component values.
  ui::DatePicker *eData, *eDataEntrada;
  ui::NumericEdit *eDolarEntrada, *eDolarEntradaCalculado, *eNF, *ePedido, *eIPI_Entrada,
                  *vIPI_Entrada, *eSubstituicao, *vSubstituicao, *ePIS_Entrada, *vPIS_Entrada,
                  *eCofins_Entrada, *vCofins_Entrada, *eFrete, *vFrete, *eICMS_Entrada,
                  *vICMS_Entrada, *eValorFabrica;
  // Output taxes and costs and their component values.
  ui::NumericEdit *eFilial, *eCAT, *eIPI_Saida, *vIPI_Saida, *eICMS_Saida, *vICMS_Saida,
                  *ePIS_Saida, *vPIS_Saida, *eCofins_Saida, *vCofins_Saida, *eIRPJ, *vIRPJ,
                  *eCSLL, *vCSLL, *eDespesas, *vDespesas, *ePREVIDENCIA, *vPrevidencia,
                  *eCartaoCredito, *vCartaoCredito, *eCusto, *eLucro;
  // Price grid: calculated, current, main store, out of state.
  ui::NumericEdit *VlCalculado1, *vlAtual1, *vlBravon1, *vlrFora1, *VlCalculado2, *vlAtual2,
                  *vlBravon2, *vlrFora2, *VlCalculado3, *vlAtual3, *vlBravon3, *vlrFora3,
                  *VlCalculado4, *vlAtual4, *vlBravon4, *vlrFora4, *VlBalcao5, *VlAtual5,
                  *VlBravon5, *VlBalcao6, *VlAtual6, *VlBravon6, *eDifBalcao1, *eDifBalcao2;
  ui::Label *LabelLucroBravon;
  // Product settings.
  ui::NumericEdit *ePromoNumerica, *ePromoComissao, *eQuantMaxima;
  ui::Button *btFlags;
  ui::CheckBox *eECommerce;
  ui::Label *Label7;
  ui::ComboBox *eAutomatico;
  // Dollar quotes.
  ui::Container *eDolar;
  ui::NumericEdit *eDolarNegociado, *eDolarCalculado, *eDolarPago, *eDolarRecalculado;
  ui::DatePicker *eDtDolarNegociado, *eDtDolarCalculado, *eDtDolarPago, *eDtDolarRecalculado;
  // Command row.
  ui::CheckBox *chFora, *chCalculado, *eRodape;
  ui::Label *Label8;
  ui::Button *Button7, *btCalcular, *Button5, *btRepetir, *btGravar;
  // Sales footer: last arrival and stock, sales grid, store radio buttons.
  ui::Label *Label12, *Label13, *Label17, *Label15, *LblUltimaChegada, *Label21, *Label22,
            *Label23, *Label25, *Label26, *Label27, *Label29, *Label14, *Label32, *Label33,
            *Label34, *Label35, *Label36, *Label37, *Label53, *Label45, *Label49, *Label55,
            *Label73, *Label74, *Label75, *Label77, *Label78, *Label80, *Label83, *Label46,
            *Label50, *Label54, *Label28, *Label38, *Label39, *Label40, *Label41, *Label42,
            *Label43, *Label47, *Label51, *Label52, *Label31, *Label4, *Label5, *Label10,
            *Label16, *Label18, *Label20, *Label24;
  ui::RadioButton *cBravon, *cZandrio, *cDunavera, *cTabrelio, *cEstrova, *cArvel, *cRoldamir,
                  *cRdEstrova, *cRdQuiro, *cRDP1, *cRdq1, *cVantoril, *cOstrela, *cTotal;
  // Promotion row.
  ui::CheckBox *cb50000, *cb60000, *cb70000, *cb80000, *cb90000;
  ui::Label *Label84, *Label90, *Label106, *Label118, *Label121;
  ui::NumericEdit *eVlr50, *eQde501, *eQde502, *eQde503, *eVlr60, *eVlr602, *eQde60, *eVlr70,
                  *eQde701, *eQde702, *eQde703, *eQde704, *eVlr80, *eQde80, *eVlr90;
  // The footer's monthly sales chart (FooterChart.h).
  ui::Container *grVendas;
  // Status panel and general footer panel.
  ui::Container *Panel1, *panCompras;

  // Window events (plugin/). Handlers declared here without a sender are
  // bound to their events by the constructor all the same.
  void FormCreate();
  void FormActivate();
  void FormClose();
  void FormKeyDown(ui::Key& key, ui::Shift shift);
  void eRodapeClick();

  // Store routing and rights (stores/).
  void LerConfiguracao();
  void ConectarLoja();
  void eLojasClick();
  bool VerificarPermissao50000();
  bool VerificarPermissaoCalculo();
  bool VerificarPermissaoPromocoes();
  bool VerificarPermissaoNegativo();

  // Error report (plugin/).
  void TratarErro(const std::exception& e);

  // Field model and input flow (workspace/).
  void LimparCampos();
  void LimparRodape();
  void AtualizarBotoes();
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
  long long CodigoDigitado() const;
  void eCodigoEnter(ui::Control& Sender);
  void eCodigoKeyPress(ui::Control& Sender, char32_t& Key);
  void eCodigoExit(ui::Control& Sender);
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

  // Sales footer and promotion row (workspace/ footer, promotions/).
  void ExibirRodape();
  void CarregarPromocoes();
  void DesativarPromocoes();
  void AtivarPromocoes();
  void AIBVOQAfterConnect(ui::Control& Sender);
  void cBravonClick(ui::Control& Sender);
  void cBravonMouseUp(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void Button7Click(ui::Control& Sender);
  void Button7KeyPress(ui::Control& Sender, char32_t& Key);
  void cb50000Click(ui::Control& Sender);
  void cb60000Click(ui::Control& Sender);
  void cb70000Click(ui::Control& Sender);
  void cb80000Click(ui::Control& Sender);
  void cb90000Click(ui::Control& Sender);
  void cb50000MouseDown(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void cb60000MouseDown(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void cb70000MouseDown(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void cb80000MouseDown(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void cb90000MouseDown(ui::Control& Sender, ui::MouseButton button, ui::Shift shift, int x, int y);
  void Label84Click(ui::Control& Sender);
  void Label90Click(ui::Control& Sender);
  void Label106Click(ui::Control& Sender);
  void Label118Click(ui::Control& Sender);
  void Label121Click(ui::Control& Sender);
  // Quantity breaks (persist/).
  void eQde503Exit(ui::Control& Sender);
  void eQde60Exit(ui::Control& Sender);
  void eQde701Exit(ui::Control& Sender);
  void eQde704Exit(ui::Control& Sender);
  void eQde80Exit(ui::Control& Sender);
  // Key handler of the nine quantity fields: Enter moves on.
  void eQde501KeyPress(ui::Control& Sender, char32_t& Key);
  // Flags, promotion codes and switches (promotions/).
  void btFlagsClick(ui::Control& Sender);
  void ePromoNumericaExit(ui::Control& Sender);
  void ePromoComissaoExit(ui::Control& Sender);
  void ePromoComissaoKeyPress(ui::Control& Sender, char32_t& Key);
  void eECommerceClick(ui::Control& Sender);
  void eAutomaticoClick(ui::Control& Sender);

  // Pricing (pricing/): the calculation run, the shared steps the load
  // calls, and the handlers of the tax fields.
  void CalcularPrecos();
  void HabilitarPrecos();
  void CalcularLucroBalcao();
  double CalcularMargem(double preco, double custo);
  // Derives the other five prices from VlCalculado2 (exit of VlCalculado2).
  void CalcularPrecosDerivados();
  // Output cost at another price under a price table ("NORMAL", "50000" ...
  // "90000"), unrounded; writes nothing (save run).
  double CalcularCustoTabela(const std::string& tabela, double preco);
  // Expense percentage of a price table; locks eDespesas.
  double DespesaTabela(const std::string& tabela);
  // Commission percentage of a code for the product's name and class.
  double CalcularComissao(long long codigo, const std::string& nome, const std::string& classe);
  // Locking a rate field: read-only, grey, no tab stop; unlocking undoes it.
  void TravarCampo(ui::Control& Campo);
  void LiberarCampo(ui::Control& Campo);
  void eNFExit(ui::Control& Sender);             // also eDolarEntrada
  void ePedidoExit(ui::Control& Sender);         // also eDolarEntradaCalculado
  void eIPI_EntradaEnter(ui::Control& Sender);
  void eIPI_EntradaExit(ui::Control& Sender);
  void eSubstituicaoEnter(ui::Control& Sender);
  void eSubstituicaoExit(ui::Control& Sender);
  void eICMS_EntradaEnter(ui::Control& Sender);
  void eICMS_EntradaExit(ui::Control& Sender);
  void eFreteEnter(ui::Control& Sender);
  // Exit of ePIS_Entrada, eCofins_Entrada, eFrete, eValorFabrica, eFilial,
  // eCAT, ePIS_Saida, eCofins_Saida, ePREVIDENCIA, eCusto and eLucro.
  void ePIS_EntradaExit(ui::Control& Sender);
  void eICMS_SaidaEnter(ui::Control& Sender);
  void eICMS_SaidaExit(ui::Control& Sender);
  void eDataEntradaEnter(ui::Control& Sender);
  void VlCalculado2Exit(ui::Control& Sender);
  void VlBalcao6Enter(ui::Control& Sender);      // also eDifBalcao2
  void eCustoChange(ui::Control& Sender);        // also VlBalcao5, VlBalcao6
  void chForaClick(ui::Control& Sender);

  // Save run and batch run (persist/, batch/).
  void GravarCalculo();
  void btGravarClick(ui::Control& Sender);
  void Button5Click(ui::Control& Sender);

 private:
  void bindHandlers();
  void findControls();
  // Points AIBVOQ at another database (disconnect, name, connect).
  void TrocarBanco(const std::string& databaseName);

  // The value each dollar quote had when it last got the focus.
  double DolarNegociadoAoEntrar = 0, DolarCalculadoAoEntrar = 0, DolarPagoAoEntrar = 0,
         DolarRecalculadoAoEntrar = 0;

  // Keeps this window known to the error handler while it exists (plugin/);
  // declared last, so it is the first member to go.
  plugin::MainWindowLink mainWindowLink_{*this};
};

}  // namespace workspace
