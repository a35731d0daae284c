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
  db::setConfiguredLimits(configuredLimits());
}

void ConectarLoja(const StorePick& choice, const StorePaths& lojas) {
  if (choice.lojas.itemIndex() < 0) return;
  choice.connection.disconnect();
  const int i = storeIndex(choice.lojas.text());
  if (i >= 0) choice.connection.setDatabaseName(lojas[i]);
  ++pickConnects;
  choice.connection.connect();
}

void eLojasClick(const StorePick& choice, const StorePaths& lojas, std::string& storeCurrent) {
  if (choice.lojas.text() != storeCurrent) {
    try {
      ConectarLoja(choice, lojas);
    } catch (...) {
      // The list goes back to the store the window is on: left on the store
      // that failed, it would show that store while the connection returns
      // to the previous one, and a save would write its prices there. Picking
      // the failed store again then retries.
      choice.lojas.setText(storeCurrent);
      throw;
    }
  }
  storeCurrent = choice.lojas.text();
  choice.depois.setFocus();
}

}  // namespace stores
