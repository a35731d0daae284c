// Loading a product into the main window: who calculated it last, the main
// store's prices, the product row with its reference product and table
// products, the origin notices, the previous calculation's inputs, then the
// footer, the promotion row and a recalculation.
#include <initializer_list>
#include <optional>
#include <string>

#include "db/Restart.h"
#include "platform/AsciiCase.h"
#include "platform/Date.h"
#include "stores/DatabaseSwitch.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "ui/Rounding.h"
#include "workspace/NumberText.h"
#include "workspace/OriginNotice.h"
#include "workspace/PriceHistory.h"
#include "workspace/ProcessState.h"
#include "workspace/ProductKind.h"
#include "workspace/ProductStatements.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

// Database names are compared as the database server compares file names
// on the chain's Windows server: without regard to case.
bool sameDatabase(const std::string& a, const std::string& b) { return platform::sameAsciiText(a, b); }

}  // namespace

// Works on the window's own connection, so queries that run on AIBVOQ afterwards read the database
// named here. CarregarPrecosBravon uses it for the way to the main store and back.
void TFormPrincipal::SwapDatabase(const std::string& databaseName) {
  stores::switchDatabase(AIBVOQ, databaseName);
}

// A snapshot of the purchase inputs: the field texts in a fixed order, one per line. Two snapshots
// are equal only when every field reads the same. The line break keeps neighbouring fields apart:
// without it "12" and "3" would read like "1" and "23". A field left out of the list can be
// changed without eDataEnter asking before it reloads.
std::string TFormPrincipal::purchaseInputsText() const {
  std::string text = eDataEntrada->text();
  for (const ui::Control* f :
       std::initializer_list<const ui::Control*>{eDolarEntrada, eDolarEntradaCalculado, eNF, ePedido, eIPI_Entrada,
                                                 eSubstituicao, ePIS_Entrada, eCofins_Entrada, eFrete, eICMS_Entrada,
                                                 VlCalculado1, VlCalculado2, VlCalculado3, VlCalculado4, VlBalcao5,
                                                 VlBalcao6, eDolarNegociado, eDolarCalculado, eDolarPago,
                                                 eDolarRecalculado})
    text += '\n' + f->text();
  return text;
}

// Entering the date field is what loads the product. The order is: clear the window, check the
// store, read the product row, then fill in what depends on that row. Each early return leaves the
// window cleared and ProdutoCarregado false.
void TFormPrincipal::eDataEnter(ui::Control&) {
  auto& st = workspace::state();
  if (CodeTyped() <= 0) {
    eCodigo->setFocus();
    return;
  }
  // Back in the date field after typing purchase data: the reload would
  // throw it away, so the clerk says whether to.
  if (!st.EmLote && !purchaseAtLoad_.empty() && purchaseInputsText() != purchaseAtLoad_ &&
      !ui::dialogs().confirm("Descartar os dados digitados e carregar o produto de novo?", ui::MsgButton::No))
    return;
  // An empty snapshot means there is nothing to lose. If this load stops early, the next entry
  // into the field reloads without asking.
  purchaseAtLoad_.clear();
  Button7->setEnabled(true);
  btCalcular->setEnabled(true);
  // Stays false until the last steps of the load, so code that tests it does not take a
  // half-filled window for a loaded product.
  st.ProdutoCarregado = false;
  DesativarPromocoes();
  Panel1->setVisible(false);
  eDolar->setVisible(false);
  LimparCampos();
  // The header names the product being loaded, or none: a load that fails
  // leaves no other product's name beside the new code (and nothing that
  // reads the reference code acts on that other product).
  for (ui::Label* headerRow : {lblCodigo, lblProduto, lblItens}) headerRow->setCaption("");

  PromocaoNumericaAtual = 0;
  PromocaoComissaoAtual = 0;
  produto.Ipi_Saida = 0;
  produto.Preco1_NR = 0;
  const platform::Date today_ = platform::Date::today();
  for (auto* d : {eDtDolarNegociado, eDtDolarCalculado, eDtDolarPago, eDtDolarRecalculado}) d->setDate(today_);
  eECommerce->setCheckedSilently(false);
  btFlags->setEnabled(true);
  // Off for every product at first; CarregarProduto enables both again only for origin 1.
  eDolarEntrada->setEnabled(false);
  eDolarEntradaCalculado->setEnabled(false);
  // Emptied before the reading, since a code that is not found returns before CarregarProduto
  // assigns them and would otherwise keep the former product's codes.
  for (auto* cod : {&produto.cod50, &produto.cod60, &produto.cod70, &produto.cod80,
                    &produto.cod90})
    cod->clear();

  if (eLojas->itemIndex() < 0) {
    ui::dialogs().error("Escolha uma loja");
    eLojas->setFocus();
    return;
  }
  AtualizarBotoes();

  // A batch skips the last-calculation line, the main store's prices and the default rate. The
  // 6.00 goes into eICMS_Entrada only when CarregarCalculoAnterior finds no earlier calculation.
  if (!st.EmLote) {
    MostrarUltimoCalculo();
    CarregarPrecosBravon();
    produto.IcmsEntradaPadrao = 6.00;
  }
  // False means a code that is not positive or has no product row. Nothing below may run then,
  // because it relies on the captions and prices that CarregarProduto sets.
  if (!CarregarProduto()) {
    ui::dialogs().beep();
    ui::dialogs().error("Código não encontrado");
    eCodigo->setFocus();
    return;
  }
  if (!st.EmLote) AvisarOrigem();
  // Has to follow CarregarProduto: it takes the reference code from lblCodigo, and the expense
  // value from VlCalculado2 and eDespesas.
  CarregarCalculoAnterior();
  if (eRodape->checked()) {
    // The store's registry row gives the radio button to select; a store text that is not in the
    // registry leaves the buttons as they are.
    const int loja = stores::storeIndex(eLojas->text());
    if (loja >= 0) get<ui::RadioButton>(std::string(stores::kStores[loja].radio)).setChecked(true);
    Panel1->setVisible(false);
    ExibirRodape();
  }
  if (eAutomatico->text() == "SIM") AtivarPromocoes();
  CarregarPromocoes();
  st.digitado.Substituicao = workspace::ValorDigitado{};
  st.digitado.ICMS_Input = workspace::ValorDigitado{};
  CalcularLucroBalcao();
  if (chCalculado->checked()) CalcularPrecos();
  st.ProdutoCarregado = true;
  // Taken last, after the recalculation, so values the load itself put in the fields do not count
  // as typed by the clerk.
  purchaseAtLoad_ = purchaseInputsText();
}

// Chooses between two sources for the header line: the ERP's calculation log and the newest row of
// the price history. The log's values are copied out and the query closed first, because
// latestPriceHistory uses the same query.
void TFormPrincipal::MostrarUltimoCalculo() {
  MostrarStatus("Verificando último cálculo do produto");
  db::restartForReading(Qry_Geral, Tra_Geral);
  Qry_Geral.setSql(kLastCalculation);
  Qry_Geral.param("codigo").setInt(CodeTyped());
  Qry_Geral.open();
  std::string usuario, dataHour;
  std::optional<platform::DateTime> logged;
  if (!Qry_Geral.eof()) {
    usuario = Qry_Geral.field("usuario").asString();
    dataHour = Qry_Geral.field("data_hora").asString();
    logged = Qry_Geral.field("data_hora").asDateTime();
  }
  Qry_Geral.close();
  // An undo is the last thing done to the product when the price history
  // says so and the ERP's log has nothing later (the undo's own log line,
  // by trigger, comes before its history row).
  const std::optional<CalculationEntry> latest = latestPriceHistory(Qry_Geral, Tra_Geral, CodeTyped());
  // With an undo at 10:05, a log entry of 10:04 or of exactly 10:05 shows "Desfeito por", while
  // one of 11:00 shows the last calculation. Without any log entry the undo is shown.
  if (latest && latest->origin == historyOriginCaption(HistoryOrigin::Undo) && !(logged && *logged > latest->when))
    Label57->setCaption("Desfeito por " + latest->user + " em " + latest->when.toString());
  else
    Label57->setCaption("Último Cálculo: " + usuario + " em " + dataHour);
  workspace::state().DadosAlterados = false;
}

// Shows the main store's prices beside those of the chosen store by moving the window's connection
// there for one reading.
void TFormPrincipal::CarregarPrecosBravon() {
  auto& st = workspace::state();
  const std::string& mainOne = st.storePaths[stores::kMainStore];
  // Noted before any switch; afterwards the connection would give the main store's name and the
  // way back would be lost.
  st.BancoRetorno = AIBVOQ.databaseName();
  MostrarStatus("Colhendo informações da Bravon");
  // Back on the chosen store's database after the reading, also when it
  // fails: nothing after it may read or write the main store's database in
  // the chosen store's name. An error of going back after a failed reading
  // is dropped; the reading's error is the one to report.
  auto returnToChosenStore = [&] {
    // Does nothing when the chosen store is the main store itself, or when the connection is not
    // on the main store's database.
    if (eLojas->text() != stores::kStores[stores::kMainStore].code && sameDatabase(AIBVOQ.databaseName(), mainOne))
      SwapDatabase(st.BancoRetorno);
  };
  try {
    if (!sameDatabase(AIBVOQ.databaseName(), mainOne)) SwapDatabase(mainOne);
    ReadPricesBravon();
  } catch (...) {
    try {
      returnToChosenStore();
    } catch (...) {
    }
    // Outside the inner try, so this rethrows the reading's error and not one from the way back.
    throw;
  }
  returnToChosenStore();
}

// Expects the connection to be on the main store's database already; CarregarPrecosBravon sees to
// that.
void TFormPrincipal::ReadPricesBravon() {
  db::restartForReading(Qry_Geral, Tra_Geral);
  Qry_Geral.setSql(kPricesBravon);
  Qry_Geral.param("Codigo").setInt(CodeTyped());
  Qry_Geral.open();
  ui::NumericEdit* const fieldList[] = {vlBravon1, vlBravon2, vlBravon3, vlBravon4, VlBravon5, VlBravon6};
  if (Qry_Geral.eof()) {
    // Zeros replace whatever the fields held, so a product without a row here shows no other
    // product's prices.
    for (auto* f : fieldList) f->setValue(0);
    LabelLucroBravon->setCaption("Produtos não calculado na Bravon");
  } else {
    for (int i = 0; i < 6; ++i)
      fieldList[i]->setValue(Qry_Geral.field("Bravon" + std::to_string(i + 1)).asDouble());
    LabelLucroBravon->setCaption("Lucro Bravon: " +
                                 FormatNumber(Qry_Geral.field("Lucro").asDouble(), "#,##0.00"));
  }
  Qry_Geral.close();
}

// Fills the window and `produto` from a single row. Returns false without touching either when the
// code is not positive or has no row.
bool TFormPrincipal::CarregarProduto() {
  auto& pr = produto;
  const long long codigo = CodeTyped();
  if (codigo <= 0) return false;
  MostrarStatus("Obtendo informações do produto");
  db::restartForReading(Qry_Geral, Tra_Geral);
  Qry_Geral.setSql(kDataOfProduct);
  Qry_Geral.param("Codigo").setInt(codigo);
  Qry_Geral.open();
  if (Qry_Geral.eof()) {
    Qry_Geral.close();
    return false;
  }
  // Reads from the open row, so every use of F must come before Qry_Geral.close().
  auto F = [this](const char* name) -> const db::Field& { return Qry_Geral.field(name); };

  const int origin = static_cast<int>(F("Origem").asInt());
  if (origin == 1) {
    eDolar->setVisible(true);
    eDolarEntrada->setEnabled(true);
    eDolarEntradaCalculado->setEnabled(true);
    eDolarNegociado->setValue(F("dola_negociado").asDouble());
    eDolarCalculado->setValue(F("dola_calculado").asDouble());
    eDolarPago->setValue(F("dola_pago").asDouble());
    eDolarRecalculado->setValue(F("dola_recalculado").asDouble());
    // Without a negotiated dollar above 0 the four pickers keep today's date from eDataEnter; so
    // does a single picker whose column is null.
    if (eDolarNegociado->value() > 0) {
      const std::pair<ui::DatePicker*, const char*> dates[] = {
          {eDtDolarNegociado, "dola_dt_negociado"}, {eDtDolarCalculado, "dola_dt_calculado"},
          {eDtDolarPago, "dola_dt_pago"}, {eDtDolarRecalculado, "dola_dt_recalculado"}};
      for (auto& [picker, columnName] : dates)
        if (!F(columnName).isNull()) picker->setDate(F(columnName).asDate());
    }
    for (auto* f : {eIPI_Saida, ePIS_Saida, eCofins_Saida, eDespesas, eCusto}) {
      f->setColor(ui::colors::ReadOnlyGrey);
      f->setTabStop(false);
    }
  }
  eECommerce->setCheckedSilently(F("Site").asString() == "S");
  FlagsProduto.Flag1 = static_cast<int>(F("flag1").asInt());
  FlagsProduto.Flag2 = static_cast<int>(F("flag2").asInt());
  FlagsProduto.Flag3 = static_cast<int>(F("flag3").asInt());
  FlagsProduto.Flag4 = static_cast<int>(F("flag4").asInt());
  FlagsProduto.Flag5 = static_cast<int>(F("flag5").asInt());
  FlagsProduto.FlagAbc = F("flagAbc").asString();
  pr.Ipi_Saida = F("Ipi_Saida").asDouble();
  PromocaoNumericaAtual = FlagsProduto.Flag2;
  ePromoNumerica->setIntValue(FlagsProduto.Flag2);
  PromocaoComissaoAtual = FlagsProduto.Flag1;
  ePromoComissao->setIntValue(FlagsProduto.Flag1);
  pr.Custo_Filial = F("Custo_Filial").asDouble();
  // Rounded to a whole number, with halves going to the even neighbour: 2.5 becomes 2 and 3.5
  // becomes 4.
  eDespesas->setIntValue(static_cast<long long>(ui::roundHalfEvenWhole(F("despesa").asDouble())));

  btGravar->setEnabled(PermiteCalculo && chCalculado->checked());
  btRepetir->setEnabled(PermiteCalculo && chCalculado->checked());
  Button5->setEnabled(PermiteCalculo);
  HabilitarPrecos();

  ui::NumericEdit* const fora[] = {vlrFora1, vlrFora2, vlrFora3, vlrFora4};
  for (int i = 0; i < 4; ++i) fora[i]->setValue(F(("Lorandiva" + std::to_string(i + 1)).c_str()).asDouble());
  eDolarEntrada->setValue(F("Dolar_Entrada").asDouble());
  eDolarEntradaCalculado->setValue(F("Dolar_Entrada_Calculado").asDouble());
  ui::NumericEdit* const atual[] = {vlAtual1, vlAtual2, vlAtual3, vlAtual4, VlAtual5, VlAtual6};
  ui::NumericEdit* const calculado[] = {VlCalculado1, VlCalculado2, VlCalculado3, VlCalculado4, VlBalcao5, VlBalcao6};
  for (int i = 0; i < 6; ++i) {
    // The current price also starts as the calculated one, so until a recalculation both columns
    // show the same figures, and the margin and expense value below have a price to work from.
    const double preco = F(("Bravon" + std::to_string(i + 1)).c_str()).asDouble();
    atual[i]->setValue(preco);
    calculado[i]->setValue(preco);
  }

  pr.Origem = origin;
  pr.Filo = F("Filo").asString();
  pr.CST_ICMS = F("cst_icms").asString();
  pr.CST_PIS = F("cst_pis").asString();
  pr.Classe = F("Classe").asString();
  pr.Nome = F("Nome").asString();
  lblCodigo->setCaption(F("Codigo_Referencia").asString() + " ");
  // Must be set before ClassifyProduct, which is given this caption for its text tests.
  lblProduto->setCaption(pr.Nome + " " + F("Fabricante").asString());
  const long long classId = F("classe_id").asInt();
  ClassifyProduct(lblProduto->caption(), pr.Nome, classId, pr);

  const std::string sep = "  -  ";
  lblItens->setCaption("ESTOQUE: " + F("Estoque").asString() + sep + "EMBALAGEM: " + F("Embalagem").asString() +
                       sep + "COR: " + F("Cor").asString() + sep + "FILO: " + pr.Filo + sep + "TIPO: " +
                       F("Tipo").asString() + sep + "ORIGEM: " + F("Origem").asString() + sep +
                       "CST ICMS: " + pr.CST_ICMS + sep + "CST PIS/COFINS: " + pr.CST_PIS + "  ");

  const std::string calcAuto = F("Calc_Auto").asString();
  // Stays -1, no selection, when the stored text matches none of the items; the text is then not
  // "SIM" by way of the former product's choice.
  int item = -1;
  for (std::size_t i = 0; i < eAutomatico->items().size(); ++i)
    if (eAutomatico->items()[i] == calcAuto) item = static_cast<int>(i);
  eAutomatico->setItemIndex(item);

  if (pr.ProdutoBikeUsada) eBikeUsada->setCaption("- BICICLETA USADA -");
  Label15->setCaption(FormatNumber(static_cast<double>(F("Estoque").asInt()), "#,###,###,###"));
  eQuantMaxima->setIntValue(F("quant1").asInt());
  pr.cod50 = F("cod50").isNull() ? "" : F("cod50").asString();
  pr.cod60 = F("cod60").isNull() ? "" : F("cod60").asString();
  pr.cod70 = F("cod70").isNull() ? "" : F("cod70").asString();
  pr.cod80 = F("cod80").isNull() ? "" : F("cod80").asString();
  pr.cod90 = F("cod90").isNull() ? "" : F("cod90").asString();
  pr.Preco1_NR = F("Preco1_NR").asDouble();
  ePIS_Saida->setValue(F("PIS_Saida").asDouble());
  eCofins_Saida->setValue(F("cofins_Saida").asDouble());
  eCusto->setValue(F("custo_Saida").asDouble());
  Qry_Geral.close();
  // Comes after the loop over the prices and after eCusto, since it takes the second calculated
  // price and the cost from those fields.
  eLucro->setValue(CalcularMargem(VlCalculado2->value(), eCusto->value()));
  return true;
}

// Needs the product attributes and caption from CarregarProduto. Notices appear one dialog at a
// time in the order returned; a store without notices shows none.
void TFormPrincipal::AvisarOrigem() {
  for (const std::string& notice : WarningsOfOrigin(eLojas->text(), produto, lblProduto->caption()))
    ui::dialogs().information(notice);
}

// Brings back the inputs and values of the product's previous calculation, looked up by the
// reference code and not by the typed one.
void TFormPrincipal::CarregarCalculoAnterior() {
  MostrarStatus("Verificando último cálculo do produto");
  db::restartForReading(Qry_Geral, Tra_Geral);
  Qry_Geral.setSql(kCalculationPrevious);
  const std::string reference = SoDigitos(lblCodigo->caption());
  // std::stoll throws on empty text and on numbers too large for long long. Any 18 digits fit, so
  // longer or empty text becomes code 0 instead.
  Qry_Geral.param("Codigo").setInt(reference.empty() || reference.size() > 18 ? 0 : std::stoll(reference));
  Qry_Geral.open();
  if (Qry_Geral.eof()) {
    Qry_Geral.close();
    // Without an earlier calculation only these three fields get defaults; the others stay as
    // LimparCampos left them.
    eCAT->setIntValue(0);
    eICMS_Entrada->setValue(produto.IcmsEntradaPadrao);
    eDataEntrada->setDate(platform::Date::today());
    return;
  }
  auto F = [this](const char* name) -> const db::Field& { return Qry_Geral.field(name); };
  eCAT->setIntValue(F("CAT").asInt());
  eNF->setValue(F("Nota_Fiscal").asDouble());
  ePedido->setValue(F("Pedido").asDouble());
  eIPI_Entrada->setValue(F("IPI").asDouble());
  eSubstituicao->setValue(F("Substituicao").asDouble());
  ePIS_Entrada->setValue(F("PIS").asDouble());
  eCofins_Entrada->setValue(F("Cofins").asDouble());
  eFrete->setValue(F("Frete").asDouble());
  eICMS_Entrada->setValue(F("ICM_Entrada").asDouble());
  eValorFabrica->setValue(F("Valor_Fabrica").asDouble());
  eFilial->setValue(F("Vlr_Filial").asDouble());
  // Keeps the field and the product's branch cost equal, with the previous calculation taking
  // precedence. If it holds 12.50, Custo_Filial becomes 12.50; if it holds 0, the field shows the
  // cost from the product row.
  if (eFilial->value() != 0)
    produto.Custo_Filial = eFilial->value();
  else
    eFilial->setValue(produto.Custo_Filial);
  eICMS_Saida->setValue(F("ICM_Saida").asDouble());
  vSubstituicao->setValue(F("Vlr_Financeiro").asDouble());
  vPIS_Entrada->setValue(F("Vlr_PIS").asDouble());
  vPIS_Saida->setValue(F("Pis_Saida").asDouble());
  vCofins_Entrada->setValue(F("Vlr_Cofins").asDouble());
  vCofins_Saida->setValue(F("Cofins_Saida").asDouble());
  vIPI_Entrada->setValue(F("Vlr_IPI").asDouble());
  vFrete->setValue(F("Vlr_Frete").asDouble());
  vICMS_Entrada->setValue(F("Vlr_ICME").asDouble());
  vICMS_Saida->setValue(F("Vlr_ICMS").asDouble());
  vIPI_Saida->setValue(F("Vlr_IPI_Saida").asDouble());
  Qry_Geral.close();
  // The expense value is worked out here from the percentage: a second price of 200.00 with
  // expenses of 15 gives 200.00 * 15 / 100 = 30.00. A percentage of 0 or less leaves it at 0.
  vDespesas->setValue(0);
  if (eDespesas->value() > 0) vDespesas->setValue(VlCalculado2->value() * eDespesas->value() / 100);
}

}  // namespace workspace
