// The code field's product search: F2 in eCodigo (plugin/MainWindowKeys)
// or the button beside it
// open "Pesquisar produto" on the window's store, and the product chosen
// loads as its code typed in eCodigo and Enter load it. Closed without a
// choice (Esc, "Fechar"), the window stays as it was: the product loaded,
// what was typed and the focus where it was.
#include "stores/DatabaseSwitch.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPesquisa.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

// Puts the window's connection on the database of the store its list shows
// when it is elsewhere: the activation that follows a modal window returns
// the connection to BancoRetorno, which after a store pick without a load
// is still the previous store's database. The search lists, and the load
// after it reads, the store the window shows, never another.
void connectToShownStore(TFormPrincipal& w) {
  const int index = stores::storeIndex(w.eLojas->text());
  if (index < 0) return;
  const std::string& path = state().storePaths[static_cast<std::size_t>(index)];
  if (!w.AIBVOQ.connected() || w.AIBVOQ.databaseName() != path) stores::switchDatabase(w.AIBVOQ, path);
}

}  // namespace

void TFormPrincipal::btPesquisarClick(ui::Control&) { PesquisarProduct(); }

void TFormPrincipal::PesquisarProduct() {
  connectToShownStore(*this);
  long long codigo = 0;
  {
    TFormPesquisa pesquisa(AIBVOQ, eLojas->text());
    if (pesquisa.showModal() == ui::modal::Ok) codigo = pesquisa.chosenCode();
  }
  connectToShownStore(*this);
  if (codigo <= 0) return;
  eCodigo->setFocus();
  // As a person types the code over the field's text and presses Enter.
  eCodigo->setText(std::to_string(codigo));
  char32_t enter = ui::kEnterChar;
  eCodigoKeyPress(*eCodigo, enter);
}

}  // namespace workspace
