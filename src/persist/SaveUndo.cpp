#include "persist/SaveUndo.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "persist/TFormConflitos.h"
#include "persist/UndoRun.h"
#include "stores/AccessRights.h"
#include "stores/ProductFamily.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

namespace {

using workspace::TFormPrincipal;

constexpr const char* kTitulo = "Desfazer último cálculo";
constexpr const char* kNadaParaDesfazer = "Não há cálculo gravado nesta janela para desfazer.";
constexpr const char* kNadaFoiDesfeito = " Nada foi desfeito.";
constexpr const char* kSemPermissaoCalculo = "Usuário não tem permissão para gravar cálculos.";
constexpr const char* kSemPermissao50000 = "Usuário não tem permissão para calcular essa tabela.";
constexpr const char* kJaDesfeito =
    "Nada a desfazer: os valores gravados pelo último cálculo já tinham voltado ao que eram antes.";

std::string horaDe(const platform::DateTime& t) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return b;
}

// The rights a save of `code` needs, read now from the support database as
// every activation reads them; the connection comes back to the database
// it is on.
const char* direitoQueFalta(TFormPrincipal& w, long long code) {
  const std::string retorno = w.AIBVOQ.databaseName();
  const stores::RightsCheck verificacao{w.AIBVOQ, w.Tra_Geral, w.Qry_Geral, w.UsuarioAtual,
                                        workspace::state().supportPath, retorno};
  if (!stores::VerificarPermissao(verificacao, "PERMISSAO_CALCULO")) return kSemPermissaoCalculo;
  if (stores::inFamily(code, stores::Family::T50000) &&
      !stores::VerificarPermissao(verificacao, "PERMISSAO_CALCULO_50000"))
    return kSemPermissao50000;
  return nullptr;
}

// Why the undo cannot run on the window as it is now ("" when it can).
std::string foraDoLugar(const TFormPrincipal& w, const UndoHeader& h) {
  if (w.eLojas->text() != h.store)
    return "O último cálculo foi gravado na loja " + h.store + " e a janela está na loja " + w.eLojas->text() +
           ". Escolha a loja " + h.store + " para desfazê-lo.";
  if (w.AIBVOQ.databaseName() != h.database)
    return "O último cálculo foi gravado no banco " + h.database + ", mas a loja " + h.store +
           " está agora no banco " + w.AIBVOQ.databaseName() + "." + kNadaFoiDesfeito;
  return "";
}

// "Último cálculo desfeito: 6 produtos, 6 registros de cálculo e 3 linhas
// de promoção voltaram ao que eram antes."
std::string textoDesfeito(const std::vector<PutBack>& devolvidos) {
  std::map<std::string, std::set<long long>> linhas;
  for (const PutBack& p : devolvidos) linhas[p.table].insert(p.key);
  auto quantas = [&](const char* tabela, const char* uma, const char* varias) {
    const std::size_t n = linhas[tabela].size();
    return std::to_string(n) + " " + (n == 1 ? uma : varias);
  };
  return "Último cálculo desfeito: " + quantas("PRODUTOS", "produto", "produtos") + ", " +
         quantas("CALCULO", "registro de cálculo", "registros de cálculo") + " e " +
         quantas("TABELA", "linha de promoção", "linhas de promoção") + " voltaram ao que eram antes.";
}

// The product as typing its code would load it.
void recarregar(TFormPrincipal& w, long long code) {
  w.eCodigo->setFocus();
  if (code <= 0) return;
  w.eCodigo->setText(std::to_string(code));
  w.eData->setFocus();
}

}  // namespace

SaveRecording::SaveRecording(TFormPrincipal& w, long long code) : w_(w) {
  w_.lastSave.reset();
  record_ = std::make_unique<LastSave>(
      UndoHeader{w_.eLojas->text(), w_.AIBVOQ.databaseName(), platform::DateTime::now()}, code);
  recorder_.emplace(w_.AIBVOQ.databaseName(), w_.AIBVOQ.params(), record_->changes, RecordedRun::Save);
  recorder_->beforeRow(1, code);
}

void SaveRecording::finish() {
  recorder_->afterRow();
  recorder_.reset();
  w_.lastSave = std::move(record_);
}

void DesfazerUltimoCalculo(TFormPrincipal& w) {
  auto& d = ui::dialogs();
  const std::shared_ptr<LastSave> gravacao = std::dynamic_pointer_cast<LastSave>(w.lastSave);
  if (!gravacao) {
    d.information(kNadaParaDesfazer, kTitulo);
    return;
  }
  const UndoHeader& h = gravacao->changes.header();
  if (const std::string motivo = foraDoLugar(w, h); !motivo.empty()) {
    d.information(motivo, kTitulo);
    return;
  }
  if (const char* falta = direitoQueFalta(w, gravacao->code)) {
    d.information(std::string(falta) + kNadaFoiDesfeito, kTitulo);
    return;
  }
  const std::string pergunta = "Desfazer o último cálculo gravado nesta janela (código " +
                               std::to_string(gravacao->code) + ", loja " + h.store + ", às " + horaDe(h.when) +
                               ")? Os valores que ainda estão como o cálculo os gravou voltam ao que eram antes.";
  if (!d.confirm(pergunta, ui::MsgButton::No)) return;

  d.setWaitCursor(true);
  UndoOutcome resultado;
  try {
    resultado = undoRun(w.AIBVOQ, gravacao->changes, UndoMode::Write, UndoCheck::None);
  } catch (...) {
    d.setWaitCursor(false);
    throw;
  }
  d.setWaitCursor(false);
  if (w.lastSave == gravacao) w.lastSave.reset();

  recarregar(w, gravacao->code);
  if (!resultado.conflicts.empty()) {
    TFormConflitos conflitos(std::move(resultado.conflicts));
    conflitos.showModal();
  } else if (resultado.putBack.empty()) {
    d.information(kJaDesfeito, kTitulo);
  } else {
    d.information(textoDesfeito(resultado.putBack), kTitulo);
  }
}

}  // namespace persist
