/*
 * Keeps what a save changed and puts it back on request. SaveRecording is built before the save
 * writes; its constructor empties the window's lastSave and finish() stores the new record there,
 * so a save that never reaches finish() leaves nothing to undo. UndoLastCalculation takes that
 * record and checks place, then rights, then asks, and only then touches the database. Afterwards
 * it reloads the product and tells the result.
 */
#include "persist/SaveUndo.h"

#include <cstdio>
#include <optional>
#include <string>

#include "persist/TFormConflitos.h"
#include "persist/UndoChecks.h"
#include "persist/UndoRights.h"
#include "persist/UndoRun.h"
#include "stores/ProductFamily.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

namespace {

using workspace::TFormPrincipal;

constexpr const char* kTitle = "Desfazer último cálculo";
constexpr const char* kNothingForUndo = "Não há cálculo gravado nesta janela para desfazer.";
// Begins with a space because it is appended to another sentence.
constexpr const char* kNothingWasUndone = " Nada foi desfeito.";
constexpr const char* kWithoutPermissionCalculation = "Usuário não tem permissão para gravar cálculos.";
constexpr const char* kWithoutPermission50000 = "Usuário não tem permissão para calcular essa tabela.";
constexpr const char* kWithoutPermissionPromotion =
    "Usuário não tem permissão para calcular produtos dessa promoção.";
constexpr const char* kAlreadyUndone =
    "Nada a desfazer: os valores gravados pelo último cálculo já tinham voltado ao que eram antes.";

std::string hourOf(const platform::DateTime& t) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return b;
}

// The message of a right the undo lacks.
const char* withoutPermission(UndoRight right) {
  switch (right) {
    case UndoRight::Calculation: return kWithoutPermissionCalculation;
    case UndoRight::Table50000: return kWithoutPermission50000;
    case UndoRight::Promotions: return kWithoutPermissionPromotion;
  }
  // Reached only by a value outside the cases above.
  return "";
}

// Why the undo cannot run on the window as it is now ("" when it can).
std::string outsideOfPlace(const TFormPrincipal& w, const UndoHeader& h) {
  // The undo runs on whatever database the window's connection is on, so both names must match the
  // record. The store alone is not enough, since the same store may by now be on another database.
  if (w.eLojas->text() != h.store)
    return "O último cálculo foi gravado na loja " + h.store + " e a janela está na loja " + w.eLojas->text() +
           ". Escolha a loja " + h.store + " para desfazê-lo.";
  if (w.AIBVOQ.databaseName() != h.database)
    return "O último cálculo foi gravado no banco " + h.database + ", mas a loja " + h.store +
           " está agora no banco " + w.AIBVOQ.databaseName() + "." + kNothingWasUndone;
  return "";
}

// "6 produtos, 6 registros de cálculo e 3 linhas de promoção"
std::string rowsWritten(const UndoOutcome& o) {
  auto quantas = [&](const char* tabela, const char* one, const char* varias) {
    const auto it = o.rowsPutBack.find(tabela);
    // A table with nothing put back has no entry and counts as 0, which takes the plural: "0
    // produtos", but "1 produto".
    const std::size_t n = it == o.rowsPutBack.end() ? 0 : it->second.size();
    return std::to_string(n) + " " + (n == 1 ? one : varias);
  };
  return quantas("PRODUTOS", "produto", "produtos") + ", " +
         quantas("CALCULO", "registro de cálculo", "registros de cálculo") + " e " +
         quantas("TABELA", "linha de promoção", "linhas de promoção");
}

// "Último cálculo desfeito: 6 produtos, 6 registros de cálculo e 3 linhas
// de promoção voltaram ao que eram antes."
std::string textUndone(const UndoOutcome& o) {
  return "Último cálculo desfeito: " + rowsWritten(o) + " voltaram ao que eram antes.";
}

// Beside the values left: "Desfeitos os outros 40 valores: 6 produtos, 6
// registros de cálculo e 4 linhas de promoção."
std::string textUndoneBesides(const UndoOutcome& o) {
  // putBackCount counts values while rowsWritten counts rows, so the figures differ: 40 values may
  // lie in 6 + 6 + 4 = 16 rows.
  if (o.putBackCount == 0) return "Nenhum outro valor foi desfeito.";
  return (o.putBackCount == 1 ? std::string("Desfeito o outro valor: ")
                               : "Desfeitos os outros " + std::to_string(o.putBackCount) + " valores: ") +
         rowsWritten(o) + ".";
}

// The product as typing its code would load it.
void recarregar(TFormPrincipal& w, long long code) {
  // The order matters: the code is set while eCodigo has the focus, and moving on to eData leaves
  // the field, which is what loads the product. Without a positive code the focus just stays in
  // eCodigo.
  w.eCodigo->setFocus();
  if (code <= 0) return;
  w.eCodigo->setText(std::to_string(code));
  w.eData->setFocus();
}

}  // namespace

SaveRecording::SaveRecording(TFormPrincipal& w, long long code) : w_(w) {
  // Dropped before anything is written, so that an older save can't be undone on top of a newer
  // one that failed halfway.
  w_.lastSave.reset();
  record_ = std::make_unique<LastSave>(
      UndoHeader{w_.eLojas->text(), w_.AIBVOQ.databaseName(), platform::DateTime::now()}, code);
  // The recorder works on record_->changes, so the record has to exist first and outlive it.
  recorder_.emplace(w_.AIBVOQ, record_->changes, RecordedRun::Save);
  recorder_->beforeRow(1, code);
}

void SaveRecording::finish() {
  // Closes the row opened by beforeRow in the constructor. The recorder must go before record_ is
  // handed over, and as it is then empty, finish() can be called only once.
  recorder_->afterRow();
  recorder_.reset();
  w_.lastSave = std::move(record_);
}

void UndoLastCalculation(TFormPrincipal& w) {
  auto& d = ui::dialogs();
  // Null when there is no save and also when lastSave holds another kind of record. This copy
  // keeps the record, and the header h refers to, alive after lastSave is reset below.
  const std::shared_ptr<LastSave> save = std::dynamic_pointer_cast<LastSave>(w.lastSave);
  if (!save) {
    d.information(kNothingForUndo, kTitle);
    return;
  }
  const UndoHeader& h = save->changes.header();
  if (const std::string motivo = outsideOfPlace(w, h); !motivo.empty()) {
    d.information(motivo, kTitle);
    return;
  }
  // The rights a save of the code needs, read now; the connection comes
  // back to the database it is on.
  const UndoRightsCheck rights{
      w, w.AIBVOQ.databaseName(),
      undoTouches50000(save->changes) || stores::inFamily(save->code, stores::Family::T50000),
      [&w]() -> db::Database& { return w.AIBVOQ; }};
  // The 50 000 right counts as needed if the recorded changes touch that table or the typed code
  // itself is of that family.
  if (const std::optional<MissingUndoRight> missing = missingUndoRight(rights, save->changes)) {
    d.information(std::string(withoutPermission(missing->right)) + kNothingWasUndone, kTitle);
    return;
  }
  const std::string question = "Desfazer o último cálculo gravado nesta janela (código " +
                               std::to_string(save->code) + ", loja " + h.store + ", às " + hourOf(h.when) +
                               ")? Os valores que ainda estão como o cálculo os gravou voltam ao que eram antes.";
  if (!d.confirm(question, ui::MsgButton::No)) return;

  d.setWaitCursor(true);
  UndoOutcome result;
  try {
    UndoOptions options;
    options.check = UndoCheck::None;
    options.user = w.UsuarioAtual;
    result = undoRun(w.AIBVOQ, save->changes, options);
  } catch (...) {
    // The error goes on to the caller with lastSave untouched, so the undo can be tried again.
    d.setWaitCursor(false);
    throw;
  }
  d.setWaitCursor(false);
  // Dropped even when conflicts left some values as they were, so the same save is not undone
  // twice. The comparison spares a different record that has taken its place.
  if (w.lastSave == save) w.lastSave.reset();

  // Done before the messages, so the window behind them already shows the values now in the
  // database.
  recarregar(w, save->code);
  if (!result.conflicts.empty()) {
    // Only the conflicts are moved out of result; this text uses its counts.
    const std::string done = textUndoneBesides(result);
    TFormConflitos conflitos(std::move(result.conflicts), done);
    conflitos.showModal();
  } else if (result.putBackCount == 0) {
    d.information(kAlreadyUndone, kTitle);
  } else {
    d.information(textUndone(result), kTitle);
  }
}

}  // namespace persist
