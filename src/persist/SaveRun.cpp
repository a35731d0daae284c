#include "persist/SaveRun.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "persist/PriceHistoryAppend.h"
#include "persist/RecordStatements.h"
#include "persist/Records.h"
#include "persist/SaveRunError.h"
#include "persist/SaveRunLedger.h"
#include "persist/SaveSnapshot.h"
#include "persist/SaveUndo.h"
#include "persist/TablePrices.h"
#include "pricing/CostBuildUp.h"
#include "pricing/OutOfState.h"
#include "pricing/TableCost.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "workspace/FieldCaptions.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

namespace {

using workspace::TFormPrincipal;

constexpr const char* kWithoutPermission50000 = "Usuário não tem permissão para calcular essa tabela";
constexpr const char* kTableMissing =
    "Código de tabela inexistentes....\rTabelas promocionais 70000 e 90000 não existem mais";
constexpr const char* kTableMissingTitle = "Erro...... ";
constexpr const char* kWithoutPermissionNegative = "Usuário não tem permissão para gravar cálculo com lucro negativo.";


// A table code text as a 32-bit integer, 0 for anything else ("" too).
long long codeOfText(const std::string& texto) {
  int v = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  if (texto.empty() || r.ec != std::errc() || r.ptr != texto.data() + texto.size()) return 0;
  return v;
}

enum class Tabela { T50000, T60000, T70000, T80000, T90000 };

struct DataOfTable {
  Tabela tabela;
  stores::Family family;
  std::string workspace::ProductAttributes::*codigo;  // cod50 ... cod90
  ui::Label* TFormPrincipal::*codeLabel;              // its code label
};

constexpr DataOfTable kTables[] = {
    {Tabela::T50000, stores::Family::T50000, &workspace::ProductAttributes::cod50, &TFormPrincipal::Label84},
    {Tabela::T60000, stores::Family::T60000, &workspace::ProductAttributes::cod60, &TFormPrincipal::Label90},
    {Tabela::T70000, stores::Family::T70000, &workspace::ProductAttributes::cod70, &TFormPrincipal::Label106},
    {Tabela::T80000, stores::Family::T80000, &workspace::ProductAttributes::cod80, &TFormPrincipal::Label118},
    {Tabela::T90000, stores::Family::T90000, &workspace::ProductAttributes::cod90, &TFormPrincipal::Label121},
};

// A save the run will not make: the message shown and where the focus goes.
struct Refusal {
  std::string text;
  ui::Control* focus = nullptr;
};

std::string shownPrice(double v) { return ui::NumericEdit::format(v, ui::NumericEdit::Type::Money, 2); }

class Gravacao {
 public:
  explicit Gravacao(TFormPrincipal& w) : w_(w), st_(workspace::state()), code_(w.CodeTyped()) {}

  workspace::SaveOutcome run();

 private:
  bool refused();
  void refuse(const Refusal& r);
  std::optional<Refusal> notCalculated() const;
  std::optional<Refusal> marginRefused() const;
  void writeTable(const DataOfTable& t);
  QuantitySet quantitiesOf(Tabela t) const;
  QuantitySet quantities80() const { return {snap_.eQde80, snap_.eQde80, snap_.eQde80, snap_.eQde80}; }
  // The cost of a table product at `preco`. The window's expense field is
  // locked as the table's expense is taken, as the window's own
  // CalcularCustoTabela does.
  double tableCost(const std::string& tabela, double preco) {
    const double cost = pricing::CalcularCustoTabela(snap_.tableCost, snap_.produto, tabela, preco);
    lockExpenses();
    return cost;
  }
  void lockExpenses() { pricing::TravarCampo(*w_.eDespesas); }
  StatementPair productPair() { return {w_.Qry_Geral, w_.Tra_Geral}; }
  // An empty table code (0) has no product to write.
  void writeProductAndRecord(long long codigo, const QuantitySet& quant, const PriceSet& p, double cost) {
    if (codigo == 0) return;
    if (planning_) {
      book_.plan(codigo);
      checkPlanned(codigo, p, cost);
      return;
    }
    try {
      // The product row takes its table's expense: the window shows the
      // expense field locked from then on.
      if (!snap_.foraEstadoFeito) lockExpenses();
      if (GravarProduto(productPair(), snap_, codigo, quant, p, cost)) book_.productWritten(codigo);
    } catch (const db::CommitAnswerLost&) {
      noteLostProduct(codigo, p, cost);
      throw;
    }
    try {
      if (GravarRegistroCalculo(productPair(), snap_, codigo, p, cost)) book_.recordWritten(codigo);
    } catch (const db::CommitAnswerLost&) {
      noteLostRecord(codigo, p, cost);
      throw;
    }
  }
  // A write whose commit's answer was lost (the server may have committed
  // it): read back once the connection is attached anew. A connection lost
  // before the commit was sent took the write with it: not written.
  void noteLostProduct(long long codigo, const PriceSet& p, double cost);
  void noteLostRecord(long long codigo, const PriceSet& p, double cost);
  void checkPlanned(long long codigo, const PriceSet& p, double cost);
  void writeTablePromotion(long long codigo, const QuantitySet& quant, const PriceSet& p, const char* tabela) {
    if (!planning_) GravarTabelaPromocao({w_.qryGeral, w_.traGeral}, snap_, codigo, quant, p, tabela);
  }
  void writeProducts();
  bool vipal() const { return snap_.lblProduto.find("VIPAL") != std::string::npos; }
  void removeTable90000();
  void valuesOutsideOfState();
  void finishRun();
  void stopShowing();

  TFormPrincipal& w_;
  workspace::ProcessState& st_;
  const long long code_;
  // What the run writes, read from the window as it starts writing.
  SaveSnapshot snap_;
  // Level-2 prices of this run's 50 000 and 70 000 steps (0 until they run).
  double level2_50000_ = 0, level2_70000_ = 0;
  // The writes are first walked through without writing, to know the
  // products the run is going to write.
  bool planning_ = false;
  // The first planned write whose prices cannot be saved.
  std::optional<Refusal> plannedRefusal_;
  SaveRunLedger book_;
  workspace::SaveOutcome outcome_;
};

namespace {

enum class ReadBack { Holds, Differs, Unknown };

// The prices and cost the row of `sql` (its first row for :Codigo, read on
// a connection attached anew when the old one is lost) holds against
// `p` and `cost`; Unknown when it cannot be read.
ReadBack readBack(TFormPrincipal& w, const char* sql, long long codigo, const PriceSet& p, double cost) {
  try {
    auto& q = w.Qry_Geral;
    db::restartForReading(q, w.Tra_Geral);
    q.setSql(sql);
    q.param("Codigo").setInt(codigo);
    q.open();
    ReadBack r = ReadBack::Differs;
    if (!q.eof()) {
      bool same = q.field(6).asDouble() == cost;
      for (std::size_t i = 0; i < p.size(); ++i) same = same && q.field(static_cast<int>(i)).asDouble() == p[i];
      r = same ? ReadBack::Holds : ReadBack::Differs;
    }
    q.close();
    return r;
  } catch (const std::exception&) {
    return ReadBack::Unknown;
  }
}

}  // namespace

void Gravacao::noteLostProduct(long long codigo, const PriceSet& p, double cost) {
  switch (readBack(w_, "select Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, Custo_Saida from Produtos "
                       "where Codigo = :Codigo",
                   codigo, p, cost)) {
    case ReadBack::Holds: book_.productWritten(codigo); break;
    case ReadBack::Differs: break;
    case ReadBack::Unknown: book_.productUnknown(codigo); break;
  }
}

void Gravacao::noteLostRecord(long long codigo, const PriceSet& p, double cost) {
  // A record with the same prices may be an earlier one: only a record that
  // differs tells the write did not happen.
  if (readBack(w_, "select Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2, Custo_Saida "
                   "from Calculo where Codigo = :Codigo",
               codigo, p, cost) != ReadBack::Differs)
    book_.recordUnknown(codigo);
}

void Gravacao::refuse(const Refusal& r) {
  auto& d = ui::dialogs();
  d.information(r.text);
  d.setWaitCursor(false);
  if (r.focus) r.focus->setFocus();
  outcome_.refusal = r.text;
}

// The prices and cost to be saved must be what a calculation made: none
// marked as not calculated, every price above zero.
std::optional<Refusal> Gravacao::notCalculated() const {
  if (!w_.CalculoImpossivel.empty())
    return Refusal{"Cálculo impossível: " + w_.CalculoImpossivel + ". Nada foi gravado.", w_.VlCalculado2};
  for (ui::NumericEdit* price :
       {w_.VlCalculado1, w_.VlCalculado2, w_.VlCalculado3, w_.VlCalculado4, w_.VlBalcao5, w_.VlBalcao6}) {
    const std::string field = "\"" + workspace::FieldCaption(price->name()) + "\"";
    if (price->notCalculated())
      return Refusal{"O preço " + field + " não foi calculado. Nada foi gravado.", price};
    if (!(price->value() > 0))
      return Refusal{"O preço " + field + " é " + shownPrice(price->value()) +
                         ": um preço deve ser maior que zero. Nada foi gravado.",
                     price};
  }
  if (w_.eCusto->notCalculated())
    return Refusal{"O campo \"" + workspace::FieldCaption("eCusto") + "\" não foi calculado. Nada foi gravado.",
                   w_.VlCalculado2};
  return std::nullopt;
}

// The margin checked is the one of the 30-day price and the cost being
// saved, whatever eLucro shows.
std::optional<Refusal> Gravacao::marginRefused() const {
  const double margin = pricing::CalcularMargem(w_.VlCalculado2->value(), w_.eCusto->value());
  if (!(margin > 0) && !w_.PermiteNegativo) return Refusal{kWithoutPermissionNegative, w_.VlCalculado2};
  return std::nullopt;
}

void Gravacao::checkPlanned(long long codigo, const PriceSet& p, double cost) {
  if (plannedRefusal_) return;
  static const char* const kLevels[] = {"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                        "VlCalculado4", "VlBalcao5",    "VlBalcao6"};
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (std::isfinite(p[i]) && p[i] > 0) continue;
    plannedRefusal_ = Refusal{"O produto " + std::to_string(codigo) + " teria o preço \"" +
                                  workspace::FieldCaption(kLevels[i]) + "\" " +
                                  (std::isfinite(p[i]) ? shownPrice(p[i]) : std::string("sem valor")) +
                                  ". Nada foi gravado.",
                              w_.VlCalculado2};
    return;
  }
  if (!std::isfinite(cost))
    plannedRefusal_ = Refusal{"O produto " + std::to_string(codigo) + " teria um custo de saída sem valor. Nada foi gravado.",
                              w_.VlCalculado2};
}

bool Gravacao::refused() {
  auto& d = ui::dialogs();
  if (!st_.PermiteCalculo50000 && stores::inFamily(code_, stores::Family::T50000)) {
    d.information(kWithoutPermission50000);
    outcome_.refusal = kWithoutPermission50000;
    w_.eCodigo->setFocus();
    return true;
  }
  if (!w_.btGravar->enabled()) return true;
  // The check boxes of the promotion row act only on a seven-digit label.
  for (const auto& t : kTables)
    if ((w_.produto.*t.codigo).size() != 7) (w_.*t.codeLabel)->setCaption("0");
  if (code_ == stores::firstCode(stores::Family::T70000) || code_ == stores::firstCode(stores::Family::T90000)) {
    ui::MessageBoxRequest box;
    box.text = kTableMissing;
    box.caption = kTableMissingTitle;
    box.icon = ui::MsgIcon::None;
    d.messageBox(box);
    outcome_.refusal = kTableMissing;
    w_.eCodigo->setFocus();
    return true;
  }
  d.setWaitCursor(true);
  if (auto r = notCalculated()) {
    refuse(*r);
    return true;
  }
  if (auto r = marginRefused()) {
    refuse(*r);
    return true;
  }
  return false;
}

QuantitySet Gravacao::quantitiesOf(Tabela t) const {
  switch (t) {
    case Tabela::T50000: return {snap_.eQde501, snap_.eQde502, snap_.eQde503, snap_.eQde503};
    case Tabela::T60000: return {snap_.eQde60, snap_.eQde60, snap_.eQde60, snap_.eQde60};
    case Tabela::T70000: return {snap_.eQde701, snap_.eQde702, snap_.eQde703, snap_.eQde704};
    case Tabela::T80000: return quantities80();
    case Tabela::T90000: return {1, 1, 1, 1};
  }
  return {};
}

// One table step. The derived prices are computed in doubles and written as
// computed, without rounding.
void Gravacao::writeTable(const DataOfTable& t) {
  const std::string& texto = snap_.produto.*t.codigo;
  const bool own = stores::inFamily(code_, t.family);
  if (!(own || (stores::isOrdinary(code_) && texto.size() == 7))) return;

  PriceSet p{};
  double cost = 0;
  if (own) {
    // The window shows the table product itself.
    p = snap_.prices;
    cost = snap_.eCusto;
  } else {
    // The 80 000 table follows the 50 000 table when this run priced both it
    // and the 70 000 table, with the cost of the 70 000 level-2 price.
    const bool follows50000 = t.tabela == Tabela::T80000 && level2_50000_ > 0 && level2_70000_ > 0;
    p = PricesOfTable(t.family, snap_.prices, follows50000 ? std::optional<double>(level2_50000_) : std::nullopt);
    cost = follows50000 ? tableCost("70000", level2_70000_)
                        : tableCost(std::string(stores::rangeOf(t.family).table), p[1]);
  }

  const long long tableProduct = codeOfText(texto);
  const QuantitySet quant = quantitiesOf(t.tabela);
  switch (t.tabela) {
    case Tabela::T50000:
      level2_50000_ = p[1];
      writeProductAndRecord(tableProduct, quant, p, cost);
      if (snap_.atualizarTabela) writeTablePromotion(tableProduct, quant, p, "50000");
      break;
    case Tabela::T60000:
      writeProductAndRecord(tableProduct, quant, p, cost);
      // A 60 000 product saved by itself carries its 80 000 product along.
      if (stores::inFamily(code_, stores::Family::T60000) && !snap_.produto.cod60.empty())
        writeProductAndRecord(codeOfText(snap_.produto.cod80), quantities80(), p, cost);
      break;
    case Tabela::T70000:
      level2_70000_ = p[1];
      if (!vipal()) {
        writeProductAndRecord(tableProduct, quant, p, cost);
      } else {
        // VIPAL products sell at the level-2 price on every level, in the
        // 70 000 and the 80 000 table alike.
        const PriceSet levelOnly{p[1], p[1], p[1], p[1], p[4], p[5]};
        writeProductAndRecord(tableProduct, quant, levelOnly, cost);
        writeProductAndRecord(codeOfText(snap_.produto.cod80), quantities80(), levelOnly, cost);
      }
      if (snap_.atualizarTabela || snap_.automatico)
        writeTablePromotion(tableProduct, quant, p, "70000");
      break;
    case Tabela::T80000:
      if (!vipal()) writeProductAndRecord(tableProduct, quant, p, cost);
      if (snap_.atualizarTabela) writeTablePromotion(tableProduct, quant, p, "80000");
      break;
    case Tabela::T90000:
      writeProductAndRecord(tableProduct, quant, p, cost);
      break;
  }
}

void Gravacao::writeProducts() {
  if (stores::isOrdinary(code_)) {
    const int quantity = snap_.eQuantMaxima;
    writeProductAndRecord(code_, {quantity, quantity, quantity, quantity}, snap_.prices, snap_.eCusto);
  }
  for (const auto& t : kTables) writeTable(t);
}

void Gravacao::removeTable90000() {
  w_.MostrarStatus("Retirando as tabelas 90000 das Promoções");
  const bool keeps90000 = stores::keeps90000Rows(snap_.store);
  // Nothing committed to purge: the delete would change nothing. A row
  // committed after this look is one the delete, run a moment later, could
  // as well have missed; the next save purges it.
  db::restartForReading(w_.qryGeral, w_.traGeral);
  w_.qryGeral.setSql(keeps90000 ? kAnyNuloRowToPurge : kAnyRowToPurge);
  w_.qryGeral.open();
  const bool nothingToPurge = w_.qryGeral.eof();
  w_.qryGeral.close();
  if (nothingToPurge) return;
  db::restart(w_.qryGeral, w_.traGeral);
  w_.qryGeral.setSql(keeps90000 ? kRemoveNullKeeping90000 : kRemove90000);
  w_.qryGeral.execute();
  w_.traGeral.commit();
}

// Loads the 50 000 table product with the out-of-state prices, for the user
// to save it too.
void Gravacao::valuesOutsideOfState() {
  w_.MostrarStatus("Valores para fora do Estado (UF)");
  for (ui::NumericEdit* fieldName :
       {w_.eNF, w_.ePedido, w_.eIPI_Entrada, w_.eSubstituicao, w_.ePIS_Entrada, w_.eCofins_Entrada, w_.eFrete,
        w_.eICMS_Entrada, w_.eValorFabrica, w_.eFilial, w_.eCAT, w_.ePIS_Saida, w_.eCofins_Saida, w_.eIRPJ,
        w_.eCSLL, w_.eDespesas, w_.ePREVIDENCIA, w_.eCusto, w_.eLucro, w_.eQuantMaxima})
    fieldName->setValue(fieldName->value());

  ui::NumericEdit* const prices[] = {w_.VlCalculado1, w_.VlCalculado2, w_.VlCalculado3, w_.VlCalculado4};
  ui::NumericEdit* const fora[] = {w_.vlrFora1, w_.vlrFora2, w_.vlrFora3, w_.vlrFora4};
  const double f = (w_.eICMS_Saida->value() - 3) / 100;
  if (w_.vlrFora1->value() > 0) {
    for (int i = 0; i < 4; ++i) prices[i]->setValue(fora[i]->value());
  } else {
    for (ui::NumericEdit* preco : prices) {
      const double Pn = preco->value();
      preco->setValue(Pn - Pn * f);
    }
  }

  // The focus walk runs the fields' handlers: entering eCodigo clears the
  // workspace, entering eData loads the table product.
  w_.eCodigo->setText(std::to_string(codeOfText(w_.produto.cod50)));
  w_.eCodigo->setFocus();
  w_.eData->setFocus();
  w_.VlCalculado2->setFocus();

  st_.digitado.IcmsSaidaDigitado = 0;
  w_.eICMS_Saida->setValue(0);
  for (int i = 0; i < 4; ++i) prices[i]->setValue(fora[i]->value());
  w_.VlCalculado2->setFocus();
  w_.VlCalculado2->setSelection(static_cast<int>(w_.VlCalculado2->text().size()), 0);
}

// A run stopped by an error does not leave the wait cursor and its status
// line on.
void Gravacao::stopShowing() {
  ui::dialogs().setWaitCursor(false);
  w_.Panel1->setVisible(false);
}

void Gravacao::finishRun() {
  auto& d = ui::dialogs();
  d.beep();
  d.setWaitCursor(false);
  w_.MostrarStatus("Final de Gravação");
  w_.Panel1->setVisible(false);
  w_.eCodigo->setFocus();
}

workspace::SaveOutcome Gravacao::run() {
  if (refused()) return outcome_;

  snap_ = takeSnapshot(w_);

  planning_ = true;
  writeProducts();
  planning_ = false;
  if (plannedRefusal_) {
    refuse(*plannedRefusal_);
    return outcome_;
  }
  w_.MostrarStatus("Aguarde.... Gravando Produtos na loja " + snap_.store);
  level2_50000_ = level2_70000_ = 0;
  // The window keeps what this save changes for its undo; a batch run's
  // saves are kept in the run's undo file instead. A save that fails keeps
  // nothing.
  w_.lastSave.reset();
  std::optional<SaveRecording> save;
  try {
    if (!st_.EmLote) save.emplace(w_, code_);
    writeProducts();
    removeTable90000();
    book_.purgeDone();
  } catch (const db::DbError& e) {
    stopShowing();
    throw db::DbError(std::string(e.what()) + "\n\n" + book_.report(snap_.store), e.gdsCodes(), e.sqlCode());
  } catch (const std::exception& e) {
    stopShowing();
    throw SaveRunError(std::string(e.what()) + "\n\n" + book_.report(snap_.store), std::current_exception());
  }
  if (save) {
    try {
      save->finish();
    } catch (const std::exception& e) {
      // The save is whole; only its undo is lost.
      ui::dialogs().warning("O cálculo foi gravado, mas não poderá ser desfeito: " + std::string(e.what()));
    }
  }
  // A database that refuses the history keeps the save; "Histórico" says
  // why when it is opened.
  appendPriceHistory(w_.AIBVOQ, book_.written(),
                     st_.EmLote ? workspace::HistoryOrigin::Batch : workspace::HistoryOrigin::Save, snap_.user);

  if (pricing::hasOutOfStatePrices(snap_.store) && !st_.ForaEstadoFeito) {
    st_.ForaEstadoFeito = true;
    const auto& pr = w_.produto;
    if (pr.CST_ICMS == "60" && (pr.CST_PIS == "04" || pr.CST_PIS == "01")) {
      outcome_.written = true;
      valuesOutsideOfState();
      return outcome_;
    }
  }
  outcome_.written = true;
  finishRun();
  return outcome_;
}

}  // namespace

workspace::SaveOutcome GravarCalculo(workspace::TFormPrincipal& w) {
  PriceHistoryRun historyRun;
  return Gravacao(w).run();
}

}  // namespace persist
