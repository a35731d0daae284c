#include "stores/StoreRouting.h"

#include <string_view>
#include <utility>

#include "db/Database.h"
#include "platform/Paths.h"
#include "stores/DatabaseSwitch.h"
#include "stores/DbConfig.h"
#include "stores/StoreRegistry.h"
#include "ui/Controls.h"

namespace stores {

namespace {
std::uint64_t pickConnects = 0;
}

std::uint64_t storePickConnects() { return pickConnects; }

void LerConfiguracao(StorePaths& lojas, std::string& suporte) {
  if (!platform::fileExists(dbConfigFile())) return;
  suporte = configuredSupportPath();
  for (int i = 0; i < kStoreCount; ++i) lojas[i] = configuredStorePath(i);
}

void ConectarLoja(const StorePick& escolha, const StorePaths& lojas) {
  if (escolha.lojas.itemIndex() < 0) return;
  escolha.conexao.disconnect();
  const int i = storeIndex(escolha.lojas.text());
  if (i >= 0) escolha.conexao.setDatabaseName(lojas[i]);
  ++pickConnects;
  escolha.conexao.connect();
}

void eLojasClick(const StorePick& escolha, const StorePaths& lojas, std::string& lojaAtual) {
  if (escolha.lojas.text() != lojaAtual) {
    try {
      ConectarLoja(escolha, lojas);
    } catch (...) {
      // The list goes back to the store the window is on: left on the store
      // that failed, it would show that store while the connection returns
      // to the previous one, and a save would write its prices there. Picking
      // the failed store again then retries.
      escolha.lojas.setText(lojaAtual);
      throw;
    }
  }
  lojaAtual = escolha.lojas.text();
  escolha.depois.setFocus();
}

}  // namespace stores
