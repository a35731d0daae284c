#include "plugin/MainWindowKeys.h"

#include "persist/SaveRun.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

namespace {

using workspace::TFormPrincipal;

// F5 and F6 act on what the window shows once the field being typed in is
// finished as leaving it would finish it (its exit handler recalculates,
// and the 30-day price derives the others): a price typed and saved at once
// is saved with the prices that follow from it. The code field is left
// alone: leaving it empties the footer, and nothing is saved from there.
void finishTheEdit(TFormPrincipal& w) {
  if (w.PermiteCalculo && w.focused() != w.eCodigo) w.finishEdit();
}

// The same before a save; false when the person, asked about the margin the
// finished edit gave, does not want it saved.
bool finishTheEditForSave(TFormPrincipal& w) {
  if (!w.PermiteCalculo || w.focused() == w.eCodigo) return true;
  return persist::FinishEditForSave(w);
}

void save(TFormPrincipal& w) {
  auto& st = workspace::state();
  st.SemConfirmacao = false;
  if (w.btGravar->visible() && !finishTheEditForSave(w)) return;
  if (w.PermiteCalculo && st.DadosAlterados && w.btGravar->visible()) w.GravarCalculo();
}

void repeat(TFormPrincipal& w) {
  finishTheEdit(w);
  if (w.PermiteCalculo && w.btRepetir->onClick) w.btRepetir->onClick(*w.btRepetir);
}

}  // namespace

std::vector<ui::Shortcut> mainWindowShortcuts(TFormPrincipal& w) {
  using ui::Key;
  TFormPrincipal* const m = &w;
  return {
      {Key::Escape, "Volta ao campo Código, para outro produto", [m](Key&) { m->eCodigo->setFocus(); }},
      {Key::Enter, "Passa ao campo seguinte; no campo Código, carrega o produto", [](Key&) {}},
      ui::Shortcut(Key::F2, "No campo Código: pesquisa o produto pelo nome, fabricante ou código",
                   [m](Key& key) {
                     key = Key::None;
                     m->PesquisarProduct();
                   })
          .in("eCodigo"),
      {Key::F5, "Grava o cálculo (botão \"Gravar (F5)\")", [m](Key&) { save(*m); }},
      {Key::F6, "Aciona o botão \"Repetir (F6)\"", [m](Key&) { repeat(*m); }},
      {Key::F7, "Todas as lojas: a compra calculada em cada loja",
       [m](Key& key) {
         key = Key::None;
         m->CompararStores();
       }},
      {Key::F8, "Vai ao campo Margem desejada %",
       [m](Key& key) {
         m->eMargemDesejada->setFocus();
         m->eMargemDesejada->selectAll();
         key = Key::None;
       }},
      {Key::F9, "Histórico dos cálculos e preços do produto",
       [m](Key& key) {
         m->btHistoricoClick(*m->btHistorico);
         key = Key::None;
       }},
      {Key::F11, "Desfaz o último cálculo gravado nesta janela",
       [m](Key& key) {
         if (m->PermiteCalculo && m->btDesfazer->visible()) m->UndoLastCalculation();
         key = Key::None;
       }},
  };
}

}  // namespace plugin
