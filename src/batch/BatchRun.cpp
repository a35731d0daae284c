#include "batch/BatchRun.h"

#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchWrites.h"
#include "batch/ListFolder.h"
#include "batch/RowRights.h"
#include "batch/TFrmLote.h"
#include "batch/TFrmProgressoLote.h"
#include "persist/PriceHistoryAppend.h"
#include "persist/SaveRunError.h"
#include "persist/UndoFile.h"
#include "persist/UndoRecorder.h"
#include "dataset/DatasetError.h"
#include "dataset/ListFile.h"
#include "db/DbError.h"
#include "platform/NewFile.h"
#include "pricing/CostBuildUp.h"
#include "promotions/ProductFlags.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "ui/Rounding.h"
#include "workspace/FieldCaptions.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace batch {

namespace {

using workspace::TFormPrincipal;


// Calculo goes through the main window's fields, PriceSet writes prices directly, Flags writes no
// price.
enum class Mode { Calculo, PriceSet, Flags };

RunReport& lastRunSlot() {
  static RunReport report;
  return report;
}

std::string rowPrefix(int numberText, long long codigo) {
  return "Linha " + std::to_string(numberText) + " da lista, código " + std::to_string(codigo) + ": ";
}

// The error of a list row, passed on with the row and its code in front of
// its text and the undo file after it (the error's kind, and a database
// error's codes, kept; any other error keeps its own type for the log).
[[noreturn]] void rethrowWithLine(int numberText, long long codigo, const std::string& undoFile) {
  const std::string where = rowPrefix(numberText, codigo);
  const std::string undo = ". O que a execução gravou está no arquivo de desfazer " + undoFile;
  try {
    throw;
  } catch (const db::DbError& e) {
    throw db::DbError(where + e.what() + undo, e.gdsCodes(), e.sqlCode());
  } catch (const dataset::DatasetError& e) {
    throw dataset::DatasetError(where + e.what() + undo);
  } catch (const platform::FileWriteError& e) {
    throw platform::FileWriteError(where + e.what() + undo);
  } catch (const persist::SaveRunError& e) {
    throw persist::SaveRunError(where + e.what() + undo, e.original());
  } catch (const std::exception& e) {
    throw persist::SaveRunError(where + e.what() + undo, std::current_exception());
  }
}

// The list's "Gravado" of a row: saved, refused (the reason is told at the
// end of the run), or empty for a row the run did not reach.
constexpr const char* kSaved = "SIM";
constexpr const char* kRefused = "NÃO";

// The six prices a price-setting row would write, rounded as written: each
// must be above zero.
std::optional<std::string> zeroPriceOf(const std::array<double, 6>& prices) {
  static const char* const kLevels[] = {"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                        "VlCalculado4", "VlBalcao5",    "VlBalcao6"};
  for (std::size_t i = 0; i < prices.size(); ++i) {
    const double written = ui::roundHalfEven2(prices[i]);
    if (std::isfinite(written) && written > 0) continue;
    return "o preço \"" + workspace::FieldCaption(kLevels[i]) + "\" seria " +
           (std::isfinite(written) ? ui::NumericEdit::format(written, ui::NumericEdit::Type::Money, 2)
                                   : std::string("sem valor"));
  }
  return std::nullopt;
}

// Puts the connection on the database of the store picked in eLojas when it
// is elsewhere.
void returnForStore(TFormPrincipal& w) {
  // An unknown store or one without a database path leaves the connection as it is. When the right
  // database is already open nothing happens, which keeps the call cheap enough to repeat for each
  // row.
  const int i = stores::storeIndex(w.eLojas->text());
  if (i < 0) return;
  const std::string& dbName = workspace::state().storePaths[i];
  if (dbName.empty() || (w.AIBVOQ.connected() && w.AIBVOQ.databaseName() == dbName)) return;
  w.ConectarLoja();
}

// While the rows run: Esc in the main window asks to stop the run instead of
// going to eCodigo (which would clear the row being calculated).
class EscAsksStopped {
 public:
  EscAsksStopped(TFormPrincipal& w, TFrmProgressoLote& progress) : w_(w), previous_(w.onKeyDown) {
    // The handler captures this and the progress window by reference, so the object must not be
    // copied and must go before that window does.
    w_.onKeyDown = [this, &progress](ui::Form& f, ui::Key& key, ui::Shift shift) {
      if (key == ui::Key::Escape) {
        // Clearing the key marks it as used; the previous handler is not called for it.
        key = ui::Key::None;
        progress.AskStopped();
        return;
      }
      if (previous_) previous_(f, key, shift);
    };
  }
  ~EscAsksStopped() { w_.onKeyDown = previous_; }
  EscAsksStopped(const EscAsksStopped&) = delete;
  EscAsksStopped& operator=(const EscAsksStopped&) = delete;

 private:
  TFormPrincipal& w_;
  std::function<void(ui::Form&, ui::Key&, ui::Shift)> previous_;
};

// The progress window, shown while the rows run and hidden in every case.
class WindowOfProgress {
 public:
  WindowOfProgress() { ui::frontEnd().show(form, nullptr); }
  ~WindowOfProgress() {
    try {
      form.setVisible(false);
      ui::frontEnd().hide(form);
      ui::frontEnd().forget(form);
    } catch (...) {
    }
  }
  TFrmProgressoLote form;
};

class CalculationInBatch {
 public:
  explicit CalculationInBatch(TFormPrincipal& w) : w_(w), st_(workspace::state()) {}
  void run();

 private:
  void processLine(int numberText, int total);
  // Each returns the row's refusal, or nothing when the row was saved (or
  // had nothing to save: `gravado` says which).
  std::optional<std::string> modeCalculation(int numberText, int total, bool rule, bool& gravado);
  std::optional<std::string> modePrices(int numberText, int total, bool rule, bool& gravado);
  void tellRefusals();
  void status(const std::string& texto);
  std::string texto(const char* fieldName) { return copy_->field(fieldName).asString(); }
  double valor(const char* fieldName) { return copy_->field(fieldName).asFloat(); }

  TFormPrincipal& w_;
  workspace::ProcessState& st_;
  std::unique_ptr<dataset::Table> copy_;
  Mode mode_ = Mode::Flags;
  bool notCalculate_ = false, profitNegative_ = false;
  TFrmProgressoLote* progress_ = nullptr;
  // "Linha N da lista, código C: why" of every row refused.
  std::vector<std::string> refusals_;
};

// One box after the rows, listing every refused row with its reason (a row
// refused shows no box of its own, so a long run is not stopped by them).
void CalculationInBatch::tellRefusals() {
  if (refusals_.empty()) return;
  constexpr std::size_t kListed = 20;
  std::string text = refusals_.size() == 1 ? std::string("1 linha não foi gravada:")
                                           : std::to_string(refusals_.size()) + " linhas não foram gravadas:";
  for (std::size_t i = 0; i < refusals_.size() && i < kListed; ++i) text += "\n" + refusals_[i];
  if (refusals_.size() > kListed)
    text += "\n... e mais " + std::to_string(refusals_.size() - kListed) + " (coluna \"Gravado\": NÃO).";
  ui::dialogs().information(text);
}

// Handling the pending messages here keeps the windows alive during the loop and lets a request to
// stop get through.
void CalculationInBatch::status(const std::string& t) {
  w_.Label8->setCaption(t);
  if (progress_) progress_->ShowProgress(t);
  ui::dialogs().processMessages();
}

void CalculationInBatch::run() {
  // The rows' saves and price sets are one run for the history.
  persist::PriceHistoryRun historyRun;
  lastRunSlot() = {};
  st_.EmLote = true;
  w_.AtualizarTabela = false;
  // The batch list names the store by its key of "dbconfig.ini".
  std::string loja = w_.eLojas->text();
  if (const int index = stores::storeIndex(loja); index >= 0) loja = std::string(stores::kStores[index].iniKey);

  {
    returnForStore(w_);
    TFrmLote list(w_.AIBVOQ);
    list.EmpresaLote = loja;
    list.btCalcular->setEnabled(false);
    st_.LoteCalcular = false;
    st_.LoteExecutar = false;
    list.showModal();

    // The list window goes with this block: its rows are moved, not copied,
    // so that a long list is held once.
    copy_ = std::make_unique<dataset::Table>(list.csDados.fields());
    copy_->replaceRows(list.csDados.takeRows());
    w_.AtualizarTabela = false;
    notCalculate_ = list.eNaoCalcular->checked();
    profitNegative_ = list.eLucroNegativo->checked();
  }
  returnForStore(w_);
  mode_ = !st_.LoteCalcular ? Mode::Flags : (notCalculate_ ? Mode::PriceSet : Mode::Calculo);

  const int total = copy_->recordCount();
  if (total == 0 || !st_.LoteExecutar) {
    st_.EmLote = false;
    w_.eCodigo->setFocus();
    return;
  }
  ui::MessageBoxRequest question;
  question.caption = "Confirmação";
  question.icon = ui::MsgIcon::Confirmation;
  question.buttons = {ui::MsgButton::Yes, ui::MsgButton::No};
  question.defaultButton = ui::MsgButton::No;
  question.text = notCalculate_ ? "Deseja apena atualizar os preços de todos os " + std::to_string(total) + " itens?"
                               : "Deseja calcular todos os " + std::to_string(total) + " itens?";
  if (ui::dialogs().messageBox(question) != ui::MsgButton::Yes) {
    st_.EmLote = false;
    w_.eCodigo->setFocus();
    return;
  }
  copy_->first();
  if (copy_->field("Empresa").asString() != loja) {
    st_.EmLote = false;
    ui::dialogs().information("Cálculo não realizado.");
    w_.eCodigo->setFocus();
    return;
  }

  // The question's box activated the main window again, which puts the
  // connection back on the host's database.
  returnForStore(w_);
  int made = 0;
  // No row is run yet: a "Gravado" left from an earlier run of the list
  // file would read as this run's.
  copy_->first();
  while (!copy_->eof()) {
    copy_->edit();
    copy_->field("Calculado").setString("");
    copy_->post();
    copy_->next();
  }
  try {
    w_.eRodape->setChecked(false);
    st_.SemConfirmacao = true;

    persist::UndoHeader headerRow{w_.eLojas->text(), w_.AIBVOQ.databaseName(), platform::DateTime::now()};
    createFolderLists();
    persist::UndoFileWriter undo(undoFileStem(headerRow.store), headerRow);
    RunReport& report = lastRunSlot();
    report.undoFile = undo.file();
    auto noteRows = [&] {
      report.rowsEnded = undo.rowsEnded();
      report.rowsChanged = undo.rowsChanged();
    };
    persist::UndoRecorder writer(w_.AIBVOQ, undo,
                                 mode_ == Mode::Calculo ? persist::RecordedRun::Batch
                                                        : persist::RecordedRun::BatchWithoutSave);

    WindowOfProgress progressWindow;
    progress_ = &progressWindow.form;
    EscAsksStopped esc(w_, progressWindow.form);
    copy_->first();
    while (!copy_->eof()) {
      // Any activation of the main window meanwhile (a box, the progress
      // window closed) has put the connection on the host's database.
      returnForStore(w_);
      const long long codigo = copy_->field("Codigo").asInteger();
      // The rows this list row may write are on disk before it writes: when
      // they cannot be (a full disk, the server lost), the row is not run.
      try {
        writer.beforeRow(made + 1, codigo);
      } catch (...) {
        noteRows();
        rethrowWithLine(made + 1, codigo, undo.file());
      }
      report.rowStarted = made + 1;
      try {
        processLine(made + 1, total);
      } catch (...) {
        // What the row wrote before the error stays written: its changes go
        // into the undo file, which is then whole; when they cannot be read
        // (the server lost), the file keeps the row as it stood before.
        try {
          writer.afterRow();
          undo.finish();
        } catch (...) {
        }
        noteRows();
        rethrowWithLine(made + 1, codigo, undo.file());
      }
      try {
        writer.afterRow();
      } catch (...) {
        noteRows();
        rethrowWithLine(made + 1, codigo, undo.file());
      }
      // A calculated row's save appends its own history; a row that sets
      // prices appends here what it left.
      if (mode_ == Mode::PriceSet)
        persist::appendPriceHistory(w_.AIBVOQ, {codigo}, workspace::HistoryOrigin::Batch, w_.UsuarioAtual, true);
      noteRows();
      ++made;
      copy_->next();
      if (progressWindow.form.stoppedAsked()) break;
    }
    undo.finish();
    report.ended = true;
    progress_ = nullptr;
  } catch (...) {
    progress_ = nullptr;
    st_.EmLote = false;
    st_.SemConfirmacao = false;
    throw;
  }

  w_.Label8->setCaption("");
  st_.EmLote = false;
  tellRefusals();
  createFolderLists();
  dataset::writeListFile(fileCalcTemp(), *copy_);
  // Nothing reads the working copy after it is in the file: it goes before
  // the review window reads the file, so that a long list is held once.
  copy_.reset();

  {
    TFrmLote review(w_.AIBVOQ);
    // The review names the undo file that puts the run back.
    review.setCaption(review.caption() + " (desfazer: " +
                      std::filesystem::path(lastRunSlot().undoFile).filename().string() + ")");
    review.DBGrid1->setColumnVisible("Perc", false);
    dataset::loadListFile(fileCalcTemp(), review.csDados);
    review.DBGrid1->refresh();
    review.btCalcular->setEnabled(false);
    review.showModal();
  }

  copy_.reset();
  w_.btGravar->setEnabled(false);
  w_.AtualizarTabela = false;
  st_.SemConfirmacao = false;
  w_.eRodape->setChecked(true);
  w_.eCodigo->setFocus();
}

void CalculationInBatch::processLine(int numberText, int total) {
  bool gravado = false;
  const bool rule = copy_->field("RegraPrecoCalculo").asBoolean();
  const long long codigo = copy_->field("Codigo").asInteger();
  copy_->edit();

  // A row the window would not let its user price writes nothing at all.
  std::optional<std::string> refusal;
  if (mode_ != Mode::Flags) refusal = RefusalByRights(w_, codigo);
  if (!refusal) {
    std::array<std::string, 5> flags;
    bool withoutFlags = true;
    for (int i = 0; i < 5; ++i) {
      flags[i] = copy_->field(("Flag" + std::to_string(i + 1)).c_str()).asString();
      withoutFlags = withoutFlags && flags[i].empty();
    }
    const std::string abc = texto("ABC");
    if (!(withoutFlags && abc == "-")) {
      promotions::GravarFlags(w_, codigo, flags[0], flags[1], flags[2], flags[3], flags[4], abc);
      gravado = true;
    }
    if (texto("Tabela") == "N") RetirarTabela(w_, codigo);
    const std::string quantidade = texto("Quantidade");
    if (notCalculate_ && !quantidade.empty()) GravarQuantidade(w_, codigo, dataset::parseInteger(quantidade));

    if (mode_ == Mode::Calculo)
      refusal = modeCalculation(numberText, total, rule, gravado);
    else if (mode_ == Mode::PriceSet)
      refusal = modePrices(numberText, total, rule, gravado);
  }
  if (refusal) {
    gravado = false;
    refusals_.push_back(rowPrefix(numberText, codigo) + *refusal);
  }
  copy_->field("Calculado").setString(gravado ? kSaved : kRefused);
  copy_->post();
}

std::optional<std::string> CalculationInBatch::modeCalculation(int numberText, int total, bool rule, bool& gravado) {
  const long long codigo = copy_->field("Codigo").asInteger();
  status("Calculando o código " + std::to_string(codigo) + " registro " + std::to_string(numberText) + "/" +
         std::to_string(total));
  const double price2 = valor("NovoPreco2") > 0 ? valor("NovoPreco2") : valor("Preco2");

  w_.eCodigo->setText(std::to_string(codigo));
  w_.eCodigo->setFocus();
  w_.eData->setFocus();
  w_.eDataEntrada->setFocus();
  w_.eNF->setFocus();
  w_.ePedido->setFocus();

  const std::string quantidade = texto("Quantidade");
  if (!quantidade.empty()) {
    std::vector<ui::NumericEdit*> fieldList;
    using stores::Family;
    if (stores::inFamily(codigo, Family::T50000)) fieldList = {w_.eQde501, w_.eQde502, w_.eQde503};
    else if (stores::inFamily(codigo, Family::T60000)) fieldList = {w_.eQde60};
    else if (stores::inFamily(codigo, Family::T70000)) fieldList = {w_.eQde701, w_.eQde702, w_.eQde703, w_.eQde704};
    else if (stores::inFamily(codigo, Family::T80000)) fieldList = {w_.eQde80};
    for (ui::NumericEdit* c : fieldList) c->setText(quantidade);
  }

  // The window shows this product's prices locked.
  const bool locked = !w_.VlCalculado2->enabled();
  w_.VlCalculado2->setFocus();
  w_.VlCalculado2->setValue(price2);
  const std::pair<ui::NumericEdit*, const char*> levels[] = {{w_.VlCalculado1, "NovoPreco1"},
                                                             {w_.VlCalculado3, "NovoPreco3"},
                                                             {w_.VlCalculado4, "NovoPreco4"},
                                                             {w_.VlBalcao5, "NovoPreco5"},
                                                             {w_.VlBalcao6, "NovoPreco6"}};
  for (auto [fieldName, fresh] : levels) {
    fieldName->setFocus();
    if (!rule && valor(fresh) > 0) fieldName->setValue(valor(fresh));
  }

  // What the row shows is what the window computed; a result the
  // calculation could not produce is not copied.
  const double custo = w_.eCusto->value();
  if (!w_.eLucro->notCalculated()) copy_->field("Lucro").setFloat(w_.eLucro->value());
  if (!w_.eCusto->notCalculated()) copy_->field("CustoSaida").setFloat(custo);
  gravado = false;
  if (locked) return std::string("os preços estão travados na janela (promoção protegida)");
  if (!w_.CalculoImpossivel.empty()) return "Cálculo impossível: " + w_.CalculoImpossivel;
  if (!(price2 > 0)) return std::string("a linha não tem preço 30 dias (novo ou atual)");
  // The margin of the prices to be saved, as the save run checks it.
  const double margin = pricing::CalcularMargem(w_.VlCalculado2->value(), custo);
  if (!profitNegative_ && !(margin > 0))
    return "o lucro " + ui::NumericEdit::format(margin, ui::NumericEdit::Type::Money, 2) +
           " não é positivo e \"Permitir Lucro Negavito\" não foi marcado";
  w_.btGravar->setEnabled(true);
  const workspace::SaveOutcome outcome = w_.GravarCalculo();
  gravado = outcome.written;
  if (!outcome.written) return outcome.refusal.empty() ? std::string("a gravação não foi feita") : outcome.refusal;
  return std::nullopt;
}

std::optional<std::string> CalculationInBatch::modePrices(int numberText, int total, bool rule, bool& gravado) {
  const long long codigo = copy_->field("Codigo").asInteger();
  w_.AtualizarTabela = false;
  status("Definindo preços para o código " + std::to_string(codigo) + " registro " + std::to_string(numberText) + "/" +
         std::to_string(total));
  gravado = false;
  std::optional<std::string> refusal;
  if (rule) {
    if (valor("NovoPreco2") > 0) {
      const auto prices = PricesOfRule(codigo, valor("NovoPreco2"), w_.eLojas->text());
      refusal = zeroPriceOf(prices);
      if (!refusal) {
        DefinirPrecos(w_, codigo, prices);
        w_.AtualizarTabela = true;
        gravado = true;
      }
    }
  } else {
    std::array<double, 6> prices{};
    bool all = true;
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i + 1);
      const double fresh = copy_->field("NovoPreco" + n).asFloat();
      prices[i] = fresh > 0 ? fresh : copy_->field("Preco" + n).asFloat();
      all = all && prices[i] > 0;
    }
    refusal = zeroPriceOf(prices);
    if (all && !refusal) {
      DefinirPrecos(w_, codigo, prices);
      w_.AtualizarTabela = true;
      gravado = true;
    }
  }
  if (w_.AtualizarTabela && texto("Tabela") == "S") GravarTabelaLote(w_, codigo, copy_->field("CodRef").asInteger());
  return refusal;
}

}  // namespace

// Also covers errors outside the row loop, such as those from the list windows or from writing the
// list file, which run does not catch itself.
void CalculateInBatch(TFormPrincipal& w) {
  try {
    CalculationInBatch(w).run();
  } catch (...) {
    // Every way out by an error leaves the batch flags clear.
    workspace::state().EmLote = false;
    workspace::state().SemConfirmacao = false;
    throw;
  }
}

const std::string& lastUndoFile() { return lastRunSlot().undoFile; }

const RunReport& lastRun() { return lastRunSlot(); }

}  // namespace batch
