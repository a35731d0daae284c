#pragma once
// The controls of TFormPrincipal that its code uses, each as its kind and its
// name in TFormPrincipal.form: X(Kind, Name) becomes the member
// `ui::Kind* Name` of the window, found by that name once the form file is
// loaded. Caption labels, section titles and rules of the layout have no
// entry. A control is named here and in the form file, nowhere else.

#define PRELVANTO_TFORMPRINCIPAL_CONTROLS(X) \
  /* Header strip. */ \
  X(Label, FCaption) X(Label, Label1) X(Label, Label57) X(Label, lblCodigo) X(Label, lblProduto) \
  X(Label, eBikeUsada) X(Label, lblItens) X(Edit, eCodigo) X(ComboBox, eLojas) \
  /* Working area. */ \
  X(Container, Grupo) \
  /* Purchase inputs and their component values. */ \
  X(DatePicker, eData) X(DatePicker, eDataEntrada) X(NumericEdit, eDolarEntrada) \
  X(NumericEdit, eDolarEntradaCalculado) X(NumericEdit, eNF) X(NumericEdit, ePedido) \
  X(NumericEdit, eIPI_Entrada) X(NumericEdit, vIPI_Entrada) X(NumericEdit, eSubstituicao) \
  X(NumericEdit, vSubstituicao) X(NumericEdit, ePIS_Entrada) X(NumericEdit, vPIS_Entrada) \
  X(NumericEdit, eCofins_Entrada) X(NumericEdit, vCofins_Entrada) X(NumericEdit, eFrete) X(NumericEdit, vFrete) \
  X(NumericEdit, eICMS_Entrada) X(NumericEdit, vICMS_Entrada) X(NumericEdit, eValorFabrica) \
  /* Output taxes and costs and their component values. */ \
  X(NumericEdit, eFilial) X(NumericEdit, eCAT) X(NumericEdit, eIPI_Saida) X(NumericEdit, vIPI_Saida) \
  X(NumericEdit, eICMS_Saida) X(NumericEdit, vICMS_Saida) X(NumericEdit, ePIS_Saida) X(NumericEdit, vPIS_Saida) \
  X(NumericEdit, eCofins_Saida) X(NumericEdit, vCofins_Saida) X(NumericEdit, eIRPJ) X(NumericEdit, vIRPJ) \
  X(NumericEdit, eCSLL) X(NumericEdit, vCSLL) X(NumericEdit, eDespesas) X(NumericEdit, vDespesas) \
  X(NumericEdit, ePREVIDENCIA) X(NumericEdit, vPrevidencia) X(NumericEdit, eCartaoCredito) \
  X(NumericEdit, vCartaoCredito) X(NumericEdit, eCusto) X(NumericEdit, eLucro) X(NumericEdit, eMargemDesejada) \
  /* Price grid: calculated, current, main store, out of state. */ \
  X(NumericEdit, VlCalculado1) X(NumericEdit, vlAtual1) X(NumericEdit, vlBravon1) X(NumericEdit, vlrFora1) \
  X(NumericEdit, VlCalculado2) X(NumericEdit, vlAtual2) X(NumericEdit, vlBravon2) X(NumericEdit, vlrFora2) \
  X(NumericEdit, VlCalculado3) X(NumericEdit, vlAtual3) X(NumericEdit, vlBravon3) X(NumericEdit, vlrFora3) \
  X(NumericEdit, VlCalculado4) X(NumericEdit, vlAtual4) X(NumericEdit, vlBravon4) X(NumericEdit, vlrFora4) \
  X(NumericEdit, VlBalcao5) X(NumericEdit, VlAtual5) X(NumericEdit, VlBravon5) X(NumericEdit, VlBalcao6) \
  X(NumericEdit, VlAtual6) X(NumericEdit, VlBravon6) X(NumericEdit, eDifBalcao1) X(NumericEdit, eDifBalcao2) \
  X(Label, LabelLucroBravon) X(Label, lblVariacao1) X(Label, lblVariacao2) X(Label, lblVariacao3) \
  X(Label, lblVariacao4) X(Label, lblVariacao5) X(Label, lblVariacao6) \
  /* Product settings. */ \
  X(NumericEdit, ePromoNumerica) X(NumericEdit, ePromoComissao) X(NumericEdit, eQuantMaxima) X(Button, btFlags) X(Button, btPesquisar) X(Button, btLojas) \
  X(CheckBox, eECommerce) X(Label, Label7) X(ComboBox, eAutomatico) \
  X(Button, btHistorico) \
  /* Dollar quotes. */ \
  X(Container, eDolar) X(NumericEdit, eDolarNegociado) X(NumericEdit, eDolarCalculado) \
  X(NumericEdit, eDolarPago) X(NumericEdit, eDolarRecalculado) X(DatePicker, eDtDolarNegociado) \
  X(DatePicker, eDtDolarCalculado) X(DatePicker, eDtDolarPago) X(DatePicker, eDtDolarRecalculado) \
  /* Command row. */ \
  X(CheckBox, chFora) X(CheckBox, chCalculado) X(CheckBox, eRodape) X(Label, Label8) X(Button, Button7) \
  X(Button, btCalcular) X(Button, Button5) X(Button, btRepetir) X(Button, btGravar) X(Button, btDesfazer) \
  /* Sales footer: last arrival and stock, sales grid, store radio buttons. */ \
  X(Label, Label12) X(Label, Label13) X(Label, Label17) X(Label, Label15) X(Label, LblUltimaChegada) \
  X(Label, lblCustoChegada) \
  X(Label, Label21) X(Label, Label22) X(Label, Label23) X(Label, Label25) X(Label, Label26) X(Label, Label27) \
  X(Label, Label29) X(Label, Label14) X(Label, Label32) X(Label, Label33) X(Label, Label34) X(Label, Label35) \
  X(Label, Label36) X(Label, Label37) X(Label, Label53) X(Label, Label45) X(Label, Label49) X(Label, Label55) \
  X(Label, Label73) X(Label, Label74) X(Label, Label75) X(Label, Label77) X(Label, Label78) X(Label, Label80) \
  X(Label, Label83) X(Label, Label46) X(Label, Label50) X(Label, Label54) X(Label, Label28) X(Label, Label38) \
  X(Label, Label39) X(Label, Label40) X(Label, Label41) X(Label, Label42) X(Label, Label43) X(Label, Label47) \
  X(Label, Label51) X(Label, Label52) X(Label, Label31) X(Label, Label4) X(Label, Label5) X(Label, Label10) \
  X(Label, Label16) X(Label, Label18) X(Label, Label20) X(Label, Label24) X(RadioButton, cBravon) \
  X(RadioButton, cZandrio) X(RadioButton, cDunavera) X(RadioButton, cTabrelio) X(RadioButton, cEstrova) \
  X(RadioButton, cArvel) X(RadioButton, cRoldamir) X(RadioButton, cRdEstrova) X(RadioButton, cRdQuiro) \
  X(RadioButton, cRDP1) X(RadioButton, cRdq1) X(RadioButton, cVantoril) X(RadioButton, cOstrela) \
  X(RadioButton, cTotal) \
  /* Promotion row. */ \
  X(CheckBox, cb50000) X(CheckBox, cb60000) X(CheckBox, cb70000) X(CheckBox, cb80000) X(CheckBox, cb90000) \
  X(Label, Label84) X(Label, Label90) X(Label, Label106) X(Label, Label118) X(Label, Label121) \
  X(NumericEdit, eVlr50) X(NumericEdit, eQde501) X(NumericEdit, eQde502) X(NumericEdit, eQde503) \
  X(NumericEdit, eVlr60) X(NumericEdit, eVlr602) X(NumericEdit, eQde60) X(NumericEdit, eVlr70) \
  X(NumericEdit, eQde701) X(NumericEdit, eQde702) X(NumericEdit, eQde703) X(NumericEdit, eQde704) \
  X(NumericEdit, eVlr80) X(NumericEdit, eQde80) X(NumericEdit, eVlr90) \
  /* The footer's monthly sales chart (FooterChart.h). */ \
  X(BarChart, grVendas) \
  /* Status panel and general footer panel. */ \
  X(Container, Panel1) X(Container, panCompras)
