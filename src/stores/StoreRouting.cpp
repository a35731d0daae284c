#include "stores/StoreRouting.h"

#include <string_view>
#include <utility>

#include "platform/Paths.h"
#include "plugin/ProcessState.h"
#include "stores/DatabaseSwitch.h"
#include "stores/DbConfig.h"
#include "stores/StoreRegistry.h"
#include "workspace/TFormPrincipal.h"

namespace stores {

namespace {
std::uint64_t pickConnects = 0;
}

std::uint64_t storePickConnects() { return pickConnects; }

void LerConfiguracao() {
  if (!platform::fileExists(dbConfigFile())) return;
  auto& st = plugin::state();
  st.supportPath = configuredSupportPath();
  for (int i = 0; i < kStoreCount; ++i) st.storePaths[i] = configuredStorePath(i);
}

void ConectarLoja(workspace::TFormPrincipal& janela) {
  if (janela.eLojas->itemIndex() < 0) return;
  janela.AIBVOQ.disconnect();
  const std::string& texto = janela.eLojas->text();
  const int i = storeIndex(texto);
  if (i >= 0) janela.AIBVOQ.setDatabaseName(plugin::state().storePaths[i]);
  ++pickConnects;
  janela.AIBVOQ.connect();
}

void eLojasClick(workspace::TFormPrincipal& janela) {
  auto& st = plugin::state();
  if (janela.eLojas->text() != st.LojaAtual) {
    try {
      ConectarLoja(janela);
    } catch (...) {
      // The list goes back to the store the window is on: left on the store
      // that failed, it would show that store while the connection returns
      // to the previous one, and a save would write its prices there. Picking
      // the failed store again then retries.
      janela.eLojas->setText(st.LojaAtual);
      throw;
    }
  }
  st.LojaAtual = janela.eLojas->text();
  janela.eCodigo->setFocus();
}

}  // namespace stores

namespace workspace {

void TFormPrincipal::LerConfiguracao() { stores::LerConfiguracao(); }
void TFormPrincipal::ConectarLoja() { stores::ConectarLoja(*this); }
void TFormPrincipal::eLojasClick() { stores::eLojasClick(*this); }

}  // namespace workspace
